#pragma once
// One seedable source of uniform draws. The game draws through Random::global() (or through an
// injected source, such as a battle's getRandom); tests and --seed make runs repeatable.
#include <cstdint>

namespace eng {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x9E3779B97F4A7C15ull) { this->seed(seed); }
    void seed(std::uint64_t seed);
    // Uniform in [0, 1).
    double next();
    // Uniform integer in [0, n) (0 when n <= 0).
    std::int64_t nextInt(std::int64_t n);

    static Random& global();

private:
    std::uint64_t _s[4];
};

}  // namespace eng
