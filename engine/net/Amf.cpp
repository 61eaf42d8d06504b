/*
 * Writes values as AMF3 inside AMF0 packets and reads both formats back. Writer appends big-endian
 * bytes to a string and puts every value inline, without back references. Reader walks the input
 * once by recursive descent, keeps the reference tables of the current message and charges what it
 * reads against the limits. Failures inside Reader are thrown as Bad; decodePacket and decodeAmf3
 * turn them, and failed allocations, into false with an error text and an emptied result.
 */
#include "engine/net/Amf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>

namespace eng::amf {
namespace {

// ---------------------------------------------------------------- writing

struct Writer {
    std::string out;
    void u8(unsigned v) { out.push_back(static_cast<char>(v & 0xff)); }
    void u16(unsigned v) {
        u8(v >> 8);
        u8(v);
    }
    void u32(std::uint32_t v) {
        u8(v >> 24);
        u8(v >> 16);
        u8(v >> 8);
        u8(v);
    }
    void f64(double d) {
        std::uint64_t bits;
        std::memcpy(&bits, &d, 8);
        // Highest byte first, whatever the machine's own order: 1.0 is written as 3F F0 and six
        // zero bytes.
        for (int s = 56; s >= 0; s -= 8) u8(static_cast<unsigned>(bits >> s));
    }
    // Variable length, 1 to 4 bytes: seven bits per byte with the high bit meaning "more follows",
    // but a fourth byte carries eight full bits. 300 becomes 82 2C, as 300 = 2 * 128 + 44. The
    // mask drops the upper three bits, which is what lets negative integers through as 29-bit
    // two's complement.
    void u29(std::uint32_t v) {
        v &= 0x1fffffff;
        if (v < 0x80) {
            u8(v);
        } else if (v < 0x4000) {
            u8((v >> 7) | 0x80);
            u8(v & 0x7f);
        } else if (v < 0x200000) {
            u8((v >> 14) | 0x80);
            u8(((v >> 7) & 0x7f) | 0x80);
            u8(v & 0x7f);
        } else {
            u8((v >> 22) | 0x80);
            u8(((v >> 15) & 0x7f) | 0x80);
            u8(((v >> 8) & 0x7f) | 0x80);
            u8(v & 0xff);
        }
    }
    void utf8_16(const std::string& s) {
        // The length field has 16 bits, so longer text is cut to keep the length and the bytes in
        // agreement.
        std::size_t n = std::min<std::size_t>(s.size(), 0xffff);
        u16(static_cast<unsigned>(n));
        out.append(s.data(), n);
    }
    void amf3String(const std::string& s) {
        std::size_t n = std::min<std::size_t>(s.size(), 0x0fffffff);
        // The low bit set marks inline text and the rest is the length in bytes, so "abc" starts
        // with 07. An empty string is the single byte 01, which also serves as the end mark of
        // member lists.
        u29(static_cast<std::uint32_t>((n << 1) | 1));
        out.append(s.data(), n);
    }
    void amf3(const Value& v, int depth) {
        switch (v.kind()) {
            case Value::Kind::Bool:
                u8(v.asBool() ? 0x03 : 0x02);
                return;
            case Value::Kind::Number: {
                double d = v.asNumber();
                // The compact integer form holds -2^28 to 2^28 - 1. Fractions, larger numbers,
                // infinities, NaN and negative zero go out as doubles, since the integer form
                // would lose them.
                if (std::isfinite(d) && d == std::floor(d) && d >= -268435456.0 && d <= 268435455.0 &&
                    !(d == 0 && std::signbit(d))) {
                    u8(0x04);
                    u29(static_cast<std::uint32_t>(static_cast<std::int32_t>(d)));
                } else {
                    u8(0x05);
                    f64(d);
                }
                return;
            }
            case Value::Kind::String:
                u8(0x06);
                amf3String(v.asString());
                return;
            case Value::Kind::List: {
                // Deeper nesting is cut off: the break leads to the null at the end, so the output
                // stays well formed.
                if (depth > 64) break;
                const auto& l = v.asList();
                u8(0x09);
                u29(static_cast<std::uint32_t>((l.size() << 1) | 1));
                u8(0x01);  // no associative part
                for (auto& e : l) amf3(e, depth + 1);
                return;
            }
            case Value::Kind::Map: {
                if (depth > 64) break;
                u8(0x0a);
                u29(0x0b);  // inline object, inline traits, dynamic, no sealed members
                u8(0x01);   // anonymous class
                for (auto& [k, e] : v.asMap()) {
                    // An empty name would be read as the end of the object, so such a member is
                    // left out.
                    if (k.empty()) continue;
                    amf3String(k);
                    amf3(e, depth + 1);
                }
                // The empty name that closes the dynamic members.
                u8(0x01);
                return;
            }
            default:
                break;
        }
        u8(0x01);  // null (also for opaque objects)
    }
};

// ---------------------------------------------------------------- reading

struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Room set aside ahead for a list: a count from the input is only a claim, so lists grow with
// the elements actually read beyond this.
constexpr std::size_t kMaxReserve = 1024;

// One slot of a reference table. While done is false the value is still being read, and a
// reference to it is refused, so no value can contain itself. The weight is what reading the value
// cost, charged again at each reference.
struct Entry {
    Value value;
    std::size_t weight = 1;
    bool done = false;
};

// The shape of an AMF3 object: its fixed member names in order, and whether named members may
// follow them.
struct Traits {
    bool dynamic = false;
    std::vector<std::string> sealed;
};

struct Reader {
    std::string_view data;
    std::size_t pos = 0;
    const Limits& limits;
    std::size_t depth = 0;
    // Running cost of all that was read. resetTables leaves it alone, so maxValues holds for the
    // whole packet and not for each message.
    std::size_t values = 0;
    // AMF0 reference table (per message)
    std::vector<Entry> amf0Objects;
    // AMF3 tables (per message)
    std::vector<std::string> strings;
    std::vector<Entry> objects;
    std::vector<Traits> traits;

    Reader(std::string_view d, const Limits& l) : data(d), limits(l) {}

    void resetTables() {
        amf0Objects.clear();
        strings.clear();
        objects.clear();
        traits.clear();
    }

    std::size_t left() const { return data.size() - pos; }
    void need(std::size_t n) const {
        // Compares with what is left instead of adding n to pos, so a huge n cannot wrap around.
        if (n > left()) throw Bad("truncated packet");
    }
    void count(std::size_t weight) {
        values += weight;
        if (values > limits.maxValues) throw Bad("answer holds too many values");
    }
    // Counts one level of nesting for as long as it lives. The AMF0 and AMF3 readers share the
    // counter, so a switch of format inside a value does not start again at zero.
    struct Nest {
        Reader& r;
        explicit Nest(Reader& rr) : r(rr) {
            if (++r.depth > r.limits.maxDepth) throw Bad("answer nested too deeply");
        }
        ~Nest() { --r.depth; }
    };

    unsigned u8() {
        need(1);
        return static_cast<unsigned char>(data[pos++]);
    }
    unsigned u16() {
        // The high byte is read in a statement of its own, because the order of two u8() calls in
        // one expression is not fixed.
        unsigned a = u8();
        return (a << 8) | u8();
    }
    std::uint32_t u32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | u8();
        return v;
    }
    double f64() {
        need(8);
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits = (bits << 8) | u8();
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
    }
    std::string bytes(std::size_t n) {
        need(n);
        std::string s(data.substr(pos, n));
        pos += n;
        return s;
    }
    // A count of elements that each take at least `minBytes` bytes.
    std::size_t checkedCount(std::uint64_t n, std::size_t minBytes = 1) {
        // Refuses a count that the remaining bytes cannot hold: with 20 bytes left and 8 per
        // element at most 2 pass. Dividing avoids the overflow a multiplication could have.
        if (n > left() / minBytes) throw Bad("count larger than the packet");
        return static_cast<std::size_t>(n);
    }

    // ---- AMF3
    std::uint32_t u29() {
        std::uint32_t v = 0;
        for (int i = 0; i < 3; ++i) {
            unsigned b = u8();
            v = (v << 7) | (b & 0x7f);
            if (!(b & 0x80)) return v;
        }
        // The fourth byte gives all eight bits, with no continuation bit: 3 * 7 + 8 = 29.
        return (v << 8) | u8();
    }

    std::string amf3String() {
        std::uint32_t h = u29();
        if (!(h & 1)) {
            std::size_t idx = h >> 1;
            if (idx >= strings.size()) throw Bad("string reference out of range");
            // Text costs one unit per 32 bytes, here and wherever it is read, so 100 bytes cost 3.
            // Charging references too keeps a short packet from repeating one long string without
            // limit.
            count(strings[idx].size() / 32);
            return strings[idx];
        }
        std::size_t n = h >> 1;
        std::string s = bytes(n);
        count(s.size() / 32);
        // Empty strings get no table entry. Storing one would shift the index of each later
        // string.
        if (!s.empty()) {
            count(1);  // the reference-table entry
            strings.push_back(s);
        }
        return s;
    }

    // An object reference, or -1 with the inline header's remaining bits in `rest`.
    const Entry* objectRef(std::uint32_t h) {
        // The low bit of the header is clear here, so the rest is a table index: header 6 means
        // entry 3. The pointer holds only until the next beginObject, which may move the table;
        // callers take the value at once.
        std::size_t idx = h >> 1;
        if (idx >= objects.size()) throw Bad("object reference out of range");
        if (!objects[idx].done) throw Bad("object refers to itself");
        count(objects[idx].weight);
        return &objects[idx];
    }

    // Reserves the table slot before the contents are read, since indices follow the order in
    // which objects start. It returns an index and not a pointer because nested objects can make
    // the vector move.
    std::size_t beginObject() {
        objects.push_back(Entry{});
        return objects.size() - 1;
    }
    Value finishObject(std::size_t slot, Value v, std::size_t weight) {
        objects[slot].value = v;
        objects[slot].weight = weight;
        objects[slot].done = true;
        return v;
    }

    Value amf3(std::size_t& weight) {
        std::size_t before = values;
        count(1);
        Value v = amf3Inner();
        weight = values - before;
        return v;
    }

    Value amf3Value() {
        std::size_t w;
        return amf3(w);
    }

    Value amf3Inner() {
        unsigned marker = u8();
        switch (marker) {
            case 0x00:  // undefined
            case 0x01:  // null
                return Value();
            case 0x02:
                return Value(false);
            case 0x03:
                return Value(true);
            case 0x04: {
                std::uint32_t v = u29();
                // Bit 28 is the sign. 0x1FFFFFFF becomes 0xFFFFFFFF, which is -1; without the fill
                // it would read as 536870911.
                std::int32_t s = (v & 0x10000000) ? static_cast<std::int32_t>(v | 0xe0000000u) : static_cast<std::int32_t>(v);
                return Value(static_cast<double>(s));
            }
            case 0x05:
                return Value(f64());
            case 0x06:
                return Value(amf3String());
            case 0x07:  // XML document
            case 0x0b:  // XML
            case 0x0c:  // byte array
            {
                std::uint32_t h = u29();
                if (!(h & 1)) return objectRef(h)->value;
                // XML and byte arrays take a slot in the object table like arrays do, though they
                // decode to plain strings.
                std::size_t slot = beginObject();
                std::size_t before = values;
                std::string s = bytes(h >> 1);
                count(s.size() / 32);
                return finishObject(slot, Value(std::move(s)), values - before + 1);
            }
            case 0x08: {  // date
                std::uint32_t h = u29();
                if (!(h & 1)) return objectRef(h)->value;
                std::size_t slot = beginObject();
                // A date decodes to its bare number. It takes an object slot too, or later
                // references would be off by one.
                return finishObject(slot, Value(f64()), 1);
            }
            case 0x09:
                return amf3Array();
            case 0x0a:
                return amf3Object();
            case 0x0d:
            case 0x0e:
            case 0x0f:
            case 0x10:
                return amf3Vector(marker);
            case 0x11:
                throw Bad("dictionaries are not decoded");
            default:
                throw Bad("unknown AMF3 marker " + std::to_string(marker));
        }
    }

    Value amf3Array() {
        std::uint32_t h = u29();
        if (!(h & 1)) return objectRef(h)->value;
        Nest nest(*this);
        std::size_t dense = checkedCount(h >> 1);
        std::size_t slot = beginObject();
        std::size_t before = values;
        ValueMap assoc;
        // The named part comes first and ends at an empty name; the dense elements follow it.
        for (;;) {
            std::string key = amf3String();
            if (key.empty()) break;
            count(1);  // the member's name
            assoc[key] = amf3Value();
        }
        ValueList list;
        list.reserve(std::min(dense, kMaxReserve));
        for (std::size_t i = 0; i < dense; ++i) list.push_back(amf3Value());
        Value v;
        if (assoc.empty()) {
            v = Value(std::move(list));
        } else {
            // One named member turns the whole array into a map. Named a = 1 with dense 5, 6 gives
            // a, "0" = 5 and "1" = 6; a dense element replaces a named one with the same key.
            for (std::size_t i = 0; i < list.size(); ++i) assoc[std::to_string(i)] = std::move(list[i]);
            v = Value(std::move(assoc));
        }
        // The caller charged the array itself before "before" was taken, hence the + 1. Three
        // integers give 3 + 1 = 4, so a later reference costs 4 on top of its own unit.
        return finishObject(slot, std::move(v), values - before + 1);
    }

    Value amf3Object() {
        std::uint32_t h = u29();
        if (!(h & 1)) return objectRef(h)->value;
        Nest nest(*this);
        Traits t;
        // Low bits 01 mean an inline object whose traits were sent earlier; the index is in the
        // bits above, so header 5 is traits entry 1.
        if ((h & 3) == 1) {
            std::size_t idx = h >> 2;
            if (idx >= traits.size()) throw Bad("traits reference out of range");
            // Copied, because nested objects may add to the table and move it while the members
            // are read.
            t = traits[idx];
        } else if ((h & 7) == 7) {
            throw Bad("externalizable objects are not decoded");
        } else {
            // Bit 3 is the dynamic flag and the bits above it count the sealed names. Header 0x23
            // is two sealed names and no dynamic members.
            t.dynamic = (h & 8) != 0;
            std::size_t sealedCount = checkedCount(h >> 4);
            amf3String();  // class name: dropped, never looked up
            count(1 + sealedCount);  // the traits-table entry and its names
            for (std::size_t i = 0; i < sealedCount; ++i) t.sealed.push_back(amf3String());
            // Stored before the members are read, because a nested object may already refer to
            // these traits.
            traits.push_back(t);
        }
        std::size_t slot = beginObject();
        std::size_t before = values;
        ValueMap m;
        count(t.sealed.size());  // the members' names
        // Sealed values come without names, in the order the traits list them. A dynamic member of
        // the same name read later replaces the value.
        for (auto& name : t.sealed) m[name] = amf3Value();
        if (t.dynamic) {
            for (;;) {
                std::string key = amf3String();
                if (key.empty()) break;
                count(1);
                m[key] = amf3Value();
            }
        }
        return finishObject(slot, Value(std::move(m)), values - before + 1);
    }

    Value amf3Vector(unsigned marker) {
        std::uint32_t h = u29();
        if (!(h & 1)) return objectRef(h)->value;
        Nest nest(*this);
        // Smallest size of one element: 8 for doubles, 1 for typed objects (at least a marker), 4
        // for the two integer kinds.
        std::size_t minBytes = marker == 0x0f ? 8 : marker == 0x10 ? 1 : 4;
        u8();  // fixed-length flag
        std::size_t n = checkedCount(h >> 1, minBytes);
        std::size_t slot = beginObject();
        std::size_t before = values;
        ValueList list;
        list.reserve(std::min(n, kMaxReserve));
        if (marker == 0x10) amf3String();  // element type name: dropped
        for (std::size_t i = 0; i < n; ++i) {
            if (marker == 0x10) {
                list.push_back(amf3Value());
                continue;
            }
            // Raw numbers bypass amf3Value, so they are charged here.
            count(1);
            if (marker == 0x0d)
                list.emplace_back(static_cast<double>(static_cast<std::int32_t>(u32())));
            else if (marker == 0x0e)
                list.emplace_back(static_cast<double>(u32()));
            else
                list.emplace_back(f64());
        }
        return finishObject(slot, Value(std::move(list)), values - before + 1);
    }

    // ---- AMF0
    std::string amf0Utf8() { return bytes(u16()); }
    std::string amf0Text(std::size_t n) {
        std::string s = bytes(n);
        count(s.size() / 32);
        return s;
    }

    Value amf0Value() {
        count(1);
        unsigned marker = u8();
        switch (marker) {
            case 0x00:
                return Value(f64());
            case 0x01:
                return Value(u8() != 0);
            case 0x02:
                return Value(amf0Text(u16()));
            case 0x03:
                return amf0Properties();
            case 0x05:
            case 0x06:
            case 0x0d:
                return Value();
            case 0x07: {
                std::size_t idx = u16();
                // AMF0 has its own table, holding records and arrays in the order they start. The
                // same rule applies as for AMF3: a value still being read cannot be referred to.
                if (idx >= amf0Objects.size()) throw Bad("reference out of range");
                if (!amf0Objects[idx].done) throw Bad("object refers to itself");
                count(amf0Objects[idx].weight);
                return amf0Objects[idx].value;
            }
            case 0x08:
                u32();  // advisory count
                return amf0Properties();
            case 0x0a: {
                Nest nest(*this);
                std::size_t n = checkedCount(u32());
                amf0Objects.push_back(Entry{});
                std::size_t slot = amf0Objects.size() - 1;
                std::size_t before = values;
                ValueList list;
                list.reserve(std::min(n, kMaxReserve));
                for (std::size_t i = 0; i < n; ++i) list.push_back(amf0Value());
                Value v(std::move(list));
                amf0Objects[slot] = Entry{v, values - before + 1, true};
                return v;
            }
            case 0x0b: {
                double ms = f64();
                u16();  // time zone, unused
                return Value(ms);
            }
            case 0x0c:
            case 0x0f:
                return Value(amf0Text(u32()));
            case 0x10:
                amf0Utf8();  // class name: dropped, never looked up
                return amf0Properties();
            // Switches to AMF3 for this one value; what follows it is AMF0 again.
            case 0x11:
                return amf3Value();
            default:
                throw Bad("unknown AMF0 marker " + std::to_string(marker));
        }
    }

    // Reads name and value pairs for plain records, arrays with named keys and typed records
    // alike. The list ends with an empty name followed by the byte 09; a repeated name keeps the
    // last value.
    Value amf0Properties() {
        Nest nest(*this);
        amf0Objects.push_back(Entry{});
        std::size_t slot = amf0Objects.size() - 1;
        std::size_t before = values;
        ValueMap m;
        for (;;) {
            std::string key = amf0Utf8();
            if (key.empty()) {
                if (u8() != 0x09) throw Bad("record without its end marker");
                break;
            }
            count(1);  // the member's name
            m[key] = amf0Value();
        }
        Value v(std::move(m));
        amf0Objects[slot] = Entry{v, values - before + 1, true};
        return v;
    }
};

}  // namespace

// Gives the bare value without the 0x11 marker, which is the form decodeAmf3 reads.
std::string encodeAmf3(const Value& value) {
    Writer w;
    w.amf3(value, 0);
    return std::move(w.out);
}

std::string encodeRequest(const std::string& target, const ValueList& arguments, const std::string& response) {
    Writer body;
    // The arguments form one AMF0 array, and each element switches to AMF3 with its own 0x11
    // marker.
    body.u8(0x0a);
    body.u32(static_cast<std::uint32_t>(arguments.size()));
    for (auto& a : arguments) {
        body.u8(0x11);
        body.amf3(a, 0);
    }
    // The body is built first in a Writer of its own because its length stands ahead of it.
    Writer w;
    w.u16(3);
    w.u16(0);
    w.u16(1);
    w.utf8_16(target);
    w.utf8_16(response);
    w.u32(static_cast<std::uint32_t>(body.out.size()));
    w.out += body.out;
    return std::move(w.out);
}

// Unlike encodeRequest, each body is a single AMF3 value and not an array of arguments.
// decodePacket reads both shapes.
std::string encodePacket(const std::vector<Message>& messages) {
    Writer w;
    w.u16(3);
    w.u16(0);
    w.u16(static_cast<unsigned>(messages.size()));
    for (auto& m : messages) {
        Writer body;
        body.u8(0x11);
        body.amf3(m.body, 0);
        w.utf8_16(m.target);
        w.utf8_16(m.response);
        w.u32(static_cast<std::uint32_t>(body.out.size()));
        w.out += body.out;
    }
    return std::move(w.out);
}

bool decodePacket(std::string_view bytes, std::vector<Message>& messages, std::string& error, const Limits& limits) {
    messages.clear();
    Reader r(bytes, limits);
    try {
        unsigned version = r.u16();
        if (version != 0 && version != 3) throw Bad("unknown packet version " + std::to_string(version));
        unsigned headers = r.u16();
        if (headers > limits.maxHeaders) throw Bad("too many headers");
        for (unsigned i = 0; i < headers; ++i) {
            // Headers are decoded only to get past them, since the stated length is not used;
            // name, flag and value are dropped. A malformed header still fails the packet.
            r.amf0Utf8();
            r.u8();
            r.u32();
            r.resetTables();
            r.amf0Value();
        }
        unsigned count = r.u16();
        if (count > limits.maxMessages) throw Bad("too many messages");
        for (unsigned i = 0; i < count; ++i) {
            Message m;
            m.target = r.amf0Utf8();
            m.response = r.amf0Utf8();
            r.u32();  // body length; may be unknown (0xffffffff), the body is read as it comes
            // References count from the start of each message, so the tables must be empty before
            // its body is read.
            r.resetTables();
            m.body = r.amf0Value();
            messages.push_back(std::move(m));
        }
        // Left-over bytes make the whole packet fail, and the messages already decoded are dropped
        // with it.
        if (r.left() != 0) throw Bad("bytes after the last message");
        return true;
    } catch (const Bad& e) {
        messages.clear();
        error = e.what();
        return false;
    } catch (const std::bad_alloc&) {
        messages.clear();
        error = "answer too large to decode";
        return false;
    } catch (const std::length_error&) {
        messages.clear();
        error = "answer too large to decode";
        return false;
    }
}

// Reads exactly one AMF3 value. On failure out becomes a default Value; on success error keeps
// what it held before.
bool decodeAmf3(std::string_view bytes, Value& out, std::string& error, const Limits& limits) {
    Reader r(bytes, limits);
    try {
        out = r.amf3Value();
        if (r.left() != 0) throw Bad("bytes after the value");
        return true;
    } catch (const Bad& e) {
        out = Value();
        error = e.what();
        return false;
    } catch (const std::bad_alloc&) {
        out = Value();
        error = "value too large to decode";
        return false;
    } catch (const std::length_error&) {
        out = Value();
        error = "value too large to decode";
        return false;
    }
}

}  // namespace eng::amf
