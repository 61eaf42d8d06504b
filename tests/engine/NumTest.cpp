/*
 * Pins down how numbers and text turn into each other: wrapping and clamping to integers, lenient
 * parsing, base 36 and the shortest decimal form. The cases sit at the edges, where a plain C++
 * cast would be undefined or a digit would be lost.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Num.h"

using namespace eng::num;

TEST(Num, ToInt32TruncatesAndWraps) {
    // Wrapping is modulo 2^32: 4294967297 is 2^32 + 1 and gives 1, while -2147483649 is one below
    // the range and comes round to its top.
    struct Case { double in; std::int32_t out; } cases[] = {
        {1.9, 1}, {-1.9, -1}, {2147483648.0, -2147483648}, {4294967297.0, 1},
        {std::numeric_limits<double>::quiet_NaN(), 0}, {INFINITY, 0}, {-INFINITY, 0}, {-2147483649.0, 2147483647},
    };
    for (auto& c : cases) EXPECT_EQ(toInt32(c.in), c.out) << c.in;
}

TEST(Num, NumberFromText) {
    EXPECT_EQ(numberFromText(""), 0);
    EXPECT_EQ(numberFromText("  "), 0);
    EXPECT_TRUE(std::isnan(numberFromText(std::optional<std::string>{})));
    EXPECT_EQ(numberFromText("abc"), 0);
    EXPECT_EQ(numberFromText(" 12.5 "), 12.5);
    EXPECT_EQ(numberFromText("-3e2"), -300);
    EXPECT_EQ(numberFromText("0x1F"), 31);
    EXPECT_EQ(numberFromText("12abc"), 0);
}

TEST(Num, Radix36) {
    EXPECT_EQ(toBase36(0), "0");
    EXPECT_EQ(toBase36(35), "z");
    EXPECT_EQ(toBase36(36), "10");
    EXPECT_EQ(toBase36(-71), "-1z");
    EXPECT_EQ(parseInt("-1z", 36), -71);
    // Parsing stops at the first character that is no digit: zz is 35 * 36 + 35 = 1295.
    // numberFromText differs, giving 0 for 12abc.
    EXPECT_EQ(parseInt("zz!", 36), 1295);
    EXPECT_TRUE(std::isnan(parseInt("", 36)));
    EXPECT_EQ(parseIntOr("!", 36, 7), 7);
}

TEST(Num, OutsideNumbersPastTheRangeAreHeldAtItsEnds) {
    const std::string huge(400, 'z');  // past every integer type, and past the doubles
    EXPECT_EQ(parseIntOr(huge, 36, 0), INT64_MAX);
    EXPECT_EQ(parseIntOr("-" + huge, 36, 0), INT64_MIN);
    EXPECT_EQ(parseIntOr("zzzzzzzzzzzzzzz", 36, 0), INT64_MAX);
    EXPECT_EQ(toInt32Clamped(1e12), INT32_MAX);
    EXPECT_EQ(toInt32Clamped(-1e12), INT32_MIN);
    EXPECT_EQ(toInt32Clamped(std::nan(""), 5), 5);
    EXPECT_EQ(toInt32Clamped(-7.9), -7);
    // The literal is 2^53 + 1, which no double can hold; it is already rounded to 2^53 before the
    // call.
    EXPECT_EQ(toInt64Clamped(9007199254740993.0), 9007199254740992);
}

TEST(Num, ShortestForm) {
    // Plain digits are kept below 1e21 and down to 0.000001; beyond either end the exponent form
    // takes over. Negative zero loses its sign.
    struct Case { double in; const char* out; } cases[] = {
        {0, "0"}, {-0.0, "0"}, {3, "3"}, {0.1, "0.1"}, {1.0 / 3, "0.3333333333333333"}, {1e21, "1e+21"},
        {123456789012345680000.0, "123456789012345680000"}, {1e-7, "1e-7"}, {0.000001, "0.000001"},
        {-2.5, "-2.5"}, {std::numeric_limits<double>::quiet_NaN(), "NaN"}, {INFINITY, "Infinity"},
    };
    for (auto& c : cases) EXPECT_EQ(toShortest(c.in), c.out);
}
