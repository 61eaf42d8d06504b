#pragma once
// The game's numeric helpers. Game rules are specified on 64-bit reals and signed 32-bit integers
// with the conversions below; everything goes through these so results match exactly.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng::num {

// To a signed 32-bit integer: truncate toward zero, wrap modulo 2^32; NaN and infinities give 0.
std::int32_t toInt32(double v);
// To an unsigned 32-bit integer by the same rule.
std::uint32_t toUint32(double v);

// Number from text: empty or whitespace-only text is 0, a missing value is NaN, text that is not a
// number is 0. Accepts leading/trailing whitespace, a sign, decimals, exponents, "0x" hex,
// "Infinity".
double numberFromText(std::string_view text);
double numberFromText(const std::optional<std::string>& text);
inline double numberFromText(const char* text) { return numberFromText(std::string_view(text)); }
inline double numberFromText(const std::string& text) { return numberFromText(std::string_view(text)); }

// Integer from text in a radix (2..36), like a parseInt: skips leading whitespace, takes an
// optional sign and as many valid digits as follow; NaN when there are none.
double parseInt(std::string_view text, int radix = 10);
// parseInt with NaN turned into a fallback and values past 64 bits held at the nearest end.
std::int64_t parseIntOr(std::string_view text, int radix, std::int64_t fallback);

// Range-safe conversions of numbers from outside (save strings, server answers): truncate toward
// zero, hold values past the range at its nearest end, NaN gives the fallback.
std::int64_t toInt64Clamped(double v, std::int64_t fallback = 0);
std::int32_t toInt32Clamped(double v, std::int32_t fallback = 0);

// Base 36 (or any radix 2..36) with lower-case digits and a leading "-" for negatives.
std::string toRadix(std::int64_t value, int radix = 36);
inline std::string toBase36(std::int64_t value) { return toRadix(value, 36); }

// The shortest decimal form that reads back to the same double: integers without a point
// ("3", "-0" as "0"), "NaN", "Infinity", "-Infinity", exponent form from 1e21 and below 1e-6.
std::string toShortest(double v);

// Text of a number in the game's usual way (an integer value prints without decimals).
inline std::string str(double v) { return toShortest(v); }

}  // namespace eng::num
