#pragma once
// The AMF codec of the server link: AMF0 remoting packets whose values are AMF3 values behind the
// 0x11 switch marker, decoded into eng::Value.
//
// Decoding treats the bytes as hostile: every length and count must fit in the bytes left, every
// reference must name an already finished entry of its table, nesting is limited, and the number
// of values an answer expands to (references, member names and reference-table entries included)
// is limited. Room is never set aside on a count's word alone, and running out of memory refuses
// the answer like any other bad input. Typed objects decode as plain
// records (the class name is dropped; no class is looked up); externalizable objects and
// dictionaries are refused. Dates decode as their milliseconds, XML and byte arrays as text.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"

namespace eng::amf {

struct Limits {
    std::size_t maxDepth = 32;          // nested lists and records
    std::size_t maxValues = 1u << 19;   // values after expanding references, texts as 1 per 32 bytes
    std::size_t maxMessages = 16;
    std::size_t maxHeaders = 16;
};

struct Message {
    std::string target;    // "service.method" in a request, "/1/onResult" or "/1/onStatus" in an answer
    std::string response;  // "/1" in a request
    Value body;
};

// A request packet: version 3, no headers, one message to `target` with response "/1"; the body is
// an AMF0 strict array whose elements are AMF3 values.
std::string encodeRequest(const std::string& target, const ValueList& arguments, const std::string& response = "/1");
// An answer packet with one message (the gateway side; used by the loopback test gateway).
std::string encodePacket(const std::vector<Message>& messages);
// One AMF3 value, without the switch marker.
std::string encodeAmf3(const Value& value);

// Decodes a whole packet; headers are read and dropped. False with `error` set on bad input.
bool decodePacket(std::string_view bytes, std::vector<Message>& messages, std::string& error,
                  const Limits& limits = {});
// Decodes one AMF3 value that must fill `bytes` exactly.
bool decodeAmf3(std::string_view bytes, Value& out, std::string& error, const Limits& limits = {});

}  // namespace eng::amf
