/*
 * Converts between bytes and Base64 text, passing each group of three bytes or four characters
 * through one 24-bit integer. Both directions size the output first and then write through a raw
 * pointer, so the size formulas must agree with what the loops and the tail code write. The
 * reverse table is built from the alphabet at compile time, which keeps the two directions in
 * step.
 */
#include "engine/codec/Base64.h"

#include <array>
#include <cstdint>

namespace eng::base64 {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Bytes outside the alphabet stay -1. A negative value keeps its sign when OR-ed with others, so
// decode can check a whole group with one comparison.
constexpr std::array<std::int8_t, 256> makeReverse() {
    std::array<std::int8_t, 256> table{};
    for (auto& v : table) v = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}
constexpr auto kReverse = makeReverse();

}  // namespace

std::string encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.resize((bytes.size() + 2) / 3 * 4);
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t n = bytes.size();
    std::size_t i = 0;
    char* o = out.data();
    for (; i + 3 <= n; i += 3) {
        std::uint32_t v = (std::uint32_t(in[i]) << 16) | (std::uint32_t(in[i + 1]) << 8) | in[i + 2];
        *o++ = kAlphabet[(v >> 18) & 63];
        *o++ = kAlphabet[(v >> 12) & 63];
        *o++ = kAlphabet[(v >> 6) & 63];
        *o++ = kAlphabet[v & 63];
    }
    // One leftover byte needs two characters, whose 12 bits end in four zeros; two leftover bytes
    // need three, whose 18 bits end in two.
    if (n - i == 1) {
        std::uint32_t v = std::uint32_t(in[i]) << 16;
        *o++ = kAlphabet[(v >> 18) & 63];
        *o++ = kAlphabet[(v >> 12) & 63];
        *o++ = '=';
        *o++ = '=';
    } else if (n - i == 2) {
        std::uint32_t v = (std::uint32_t(in[i]) << 16) | (std::uint32_t(in[i + 1]) << 8);
        *o++ = kAlphabet[(v >> 18) & 63];
        *o++ = kAlphabet[(v >> 12) & 63];
        *o++ = kAlphabet[(v >> 6) & 63];
        *o++ = '=';
    }
    return out;
}

bool decode(std::string_view text, std::string& out) {
    out.clear();
    std::size_t len = text.size();
    // Strip the padding: at most two "=", and only where a full group ends.
    std::size_t pad = 0;
    // Stopping at two leaves a third "=" in the text, where the reverse table rejects it.
    while (len > 0 && text[len - 1] == '=' && pad < 2) {
        --len;
        ++pad;
    }
    if (pad > 0 && text.size() % 4 != 0) return false;
    // One leftover character carries six bits, too few for a byte.
    if (len % 4 == 1) return false;
    // Seven characters without padding give 7 / 4 * 3 + (3 - 1) = 5 bytes.
    out.resize(len / 4 * 3 + (len % 4 == 0 ? 0 : len % 4 - 1));
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    char* o = out.data();
    std::size_t i = 0;
    for (; i + 4 <= len; i += 4) {
        int a = kReverse[in[i]], b = kReverse[in[i + 1]], c = kReverse[in[i + 2]], d = kReverse[in[i + 3]];
        if ((a | b | c | d) < 0) return false;
        std::uint32_t v = (std::uint32_t(a) << 18) | (std::uint32_t(b) << 12) | (std::uint32_t(c) << 6) | std::uint32_t(d);
        *o++ = static_cast<char>(v >> 16);
        *o++ = static_cast<char>(v >> 8);
        *o++ = static_cast<char>(v);
    }
    if (len - i >= 2) {
        int a = kReverse[in[i]], b = kReverse[in[i + 1]];
        int c = len - i == 3 ? kReverse[in[i + 2]] : 0;
        if ((a | b | c) < 0) return false;
        std::uint32_t v = (std::uint32_t(a) << 18) | (std::uint32_t(b) << 12) | (std::uint32_t(c) << 6);
        *o++ = static_cast<char>(v >> 16);
        if (len - i == 3) *o++ = static_cast<char>(v >> 8);
    }
    // Padding must match the length of the last group.
    if (pad > 0 && (4 - len % 4) % 4 != pad) return false;
    return true;
}

}  // namespace eng::base64
