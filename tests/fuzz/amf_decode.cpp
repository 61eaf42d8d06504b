// Fuzzes the decoder of server answers: any bytes must decode or be refused, never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/net/Amf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<eng::amf::Message> messages;
    std::string error;
    eng::amf::decodePacket(bytes, messages, error);
    eng::Value value;
    if (eng::amf::decodeAmf3(bytes, value, error)) {
        // Whatever decodes must encode again.
        std::string again = eng::amf::encodeAmf3(value);
        (void)again;
    }
    return 0;
}
