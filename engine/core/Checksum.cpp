/*
 * Hashes 32-byte stripes in four independent lanes, folds the lanes together with the size, then
 * adds the remaining words and single bytes before a final mix. Words are read in the machine's
 * own byte order, so values compare only between machines of the same endianness.
 */
#include "engine/core/Checksum.h"

#include <cstring>

namespace eng {

namespace {
constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4FULL;

// r must stay within 1 to 63, as shifting by 64 is undefined.
std::uint64_t rotl(std::uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }
std::uint64_t mixIn(std::uint64_t lane, std::uint64_t word) { return rotl(lane + word * kPrime2, 31) * kPrime1; }
}  // namespace

std::uint64_t checksum64(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    // Four lanes of eight bytes each, so that big blocks (whole pictures) cost little.
    std::uint64_t lane[4] = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        for (int k = 0; k < 4; ++k) {
            std::uint64_t w;
            // Copying allows data at any alignment.
            std::memcpy(&w, p + i + 8 * k, 8);
            lane[k] = mixIn(lane[k], w);
        }
    }
    std::uint64_t h = rotl(lane[0], 1) + rotl(lane[1], 7) + rotl(lane[2], 12) + rotl(lane[3], 18);
    h ^= static_cast<std::uint64_t>(size) * kPrime1;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = rotl(h ^ mixIn(0, w), 27) * kPrime1 + kPrime2;
    }
    // At most seven bytes remain: 45 bytes make one stripe, one word and five single bytes.
    for (; i < size; ++i) h = rotl(h ^ (p[i] * kPrime1), 11) * kPrime2;
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    h *= kPrime1;
    h ^= h >> 32;
    return h;
}

}  // namespace eng
