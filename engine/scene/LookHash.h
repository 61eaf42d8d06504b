#pragma once
// A running 64-bit hash of what a scene shows: every node's drawn fields and its kind's content.
// Two frames whose hashes are equal show the same picture (up to a hash collision), so the loop
// need not draw the second. Kinds add what their draw hook reads beyond the node's fields.
#include <cstdint>
#include <cstring>
#include <string>

namespace eng {

class LookHash {
public:
    void add(std::uint64_t v) {
        _h ^= v + 0x9E3779B97F4A7C15ull + (_h << 6) + (_h >> 2);
        _h *= 0x100000001B3ull;
    }
    void add(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        add(bits);
    }
    void add(const void* p) { add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))); }
    void add(const std::string& s) {
        add(static_cast<std::uint64_t>(s.size()));
        for (unsigned char c : s) add(static_cast<std::uint64_t>(c));
    }
    std::uint64_t value() const { return _h; }

private:
    std::uint64_t _h = 0xCBF29CE484222325ull;
};

}  // namespace eng
