/*
 * Generates repeatable uniform draws from four 64-bit state words. Seeding fills them through
 * splitmix, next advances them, and nextInt scales one draw of next, so both kinds of draw move
 * the same sequence.
 */
#include "engine/core/Random.h"

namespace eng {

namespace {
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    // splitmix gives four different words, so the state cannot be all zeros, where the generator
    // would stay stuck.
    for (auto& s : _s) s = splitmix(x);
}

double Random::next() {
    // xoshiro256**
    std::uint64_t result = rotl(_s[1] * 5, 7) * 9;
    std::uint64_t t = _s[1] << 17;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = rotl(_s[3], 45);
    // Keeps the top 53 bits, which a double holds exactly, and divides by 2^53, so the result
    // stays below 1.
    return static_cast<double>(result >> 11) * (1.0 / 9007199254740992.0);
}

std::int64_t Random::nextInt(std::int64_t n) {
    if (n <= 0) return 0;
    return static_cast<std::int64_t>(next() * static_cast<double>(n));
}

Random& Random::global() {
    static Random r;
    return r;
}

}  // namespace eng
