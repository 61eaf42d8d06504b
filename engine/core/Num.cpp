/*
 * Converts between doubles, fixed-width integers and text. The toInt32 and toUint32 pair wraps
 * out-of-range values, while the Clamped pair holds them at the ends. Text goes in by two routes:
 * numberFromText demands that the whole trimmed text be a number, and parseInt takes the leading
 * digits and ignores the rest, so "12abc" gives 0 from the first and 12 from the second.
 */
#include "engine/core/Num.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace eng::num {

std::int32_t toInt32(double v) { return static_cast<std::int32_t>(toUint32(v)); }

std::uint32_t toUint32(double v) {
    if (!std::isfinite(v)) return 0;
    double t = std::trunc(v);
    // fmod keeps the sign of its first argument, so a negative remainder is moved up into
    // 0..2^32-1 before the cast. For -1 the remainder is -1, which becomes 4294967295, and toInt32
    // turns that back into -1.
    double m = std::fmod(t, 4294967296.0);
    if (m < 0) m += 4294967296.0;
    return static_cast<std::uint32_t>(m);
}

namespace {
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}
int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    // Larger than the highest radix, 36, so the callers' range checks also reject characters that
    // are not digits.
    return 99;
}
}  // namespace

double numberFromText(std::string_view text) {
    std::string_view s = trim(text);
    if (s.empty()) return 0;
    bool neg = false;
    std::string_view body = s;
    if (body.front() == '+' || body.front() == '-') {
        neg = body.front() == '-';
        body.remove_prefix(1);
    }
    if (body == "Infinity") return neg ? -INFINITY : INFINITY;
    // The size check leaves a bare "0x" to the decimal path, which stops at the x and gives 0. The
    // sign is already off, so "-0x10" gives -16.
    if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
        double r = 0;
        for (char c : body.substr(2)) {
            int d = digitValue(c);
            if (d >= 16) return 0;
            r = r * 16 + d;
        }
        return neg ? -r : r;
    }
    // Validate the decimal grammar strictly, then convert.
    std::size_t i = 0;
    // Set by digits on either side of the point, so "5." and ".5" pass while "." does not.
    bool digits = false;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, digits = true;
    if (i < body.size() && body[i] == '.') {
        ++i;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, digits = true;
    }
    if (!digits) return 0;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < body.size() && (body[j] == '+' || body[j] == '-')) ++j;
        std::size_t k = j;
        while (k < body.size() && body[k] >= '0' && body[k] <= '9') ++k;
        // An exponent needs at least one digit after its optional sign: "1e" and "1e+" both give
        // 0.
        if (k == j) return 0;
        i = k;
    }
    if (i != body.size()) return 0;
    // strtod needs a terminating null, which a string_view does not promise.
    std::string copy(body);
    double r = std::strtod(copy.c_str(), nullptr);
    return neg ? -r : r;
}

double numberFromText(const std::optional<std::string>& text) {
    if (!text) return std::numeric_limits<double>::quiet_NaN();
    return numberFromText(std::string_view(*text));
}

double parseInt(std::string_view text, int radix) {
    std::string_view s = text;
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    bool neg = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        neg = s.front() == '-';
        s.remove_prefix(1);
    }
    // The prefix is dropped for radix 16 alone: "0x1F" gives 31 there, but 0 in radix 10, where
    // reading stops at the x.
    if (radix == 16 && s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s.remove_prefix(2);
    double r = 0;
    bool any = false;
    for (char c : s) {
        int d = digitValue(c);
        if (d >= radix) break;
        // Summing in a double cannot overflow an integer; long inputs lose low digits past 2^53
        // instead.
        r = r * radix + d;
        any = true;
    }
    if (!any) return std::numeric_limits<double>::quiet_NaN();
    return neg ? -r : r;
}

std::int64_t parseIntOr(std::string_view text, int radix, std::int64_t fallback) {
    return toInt64Clamped(parseInt(text, radix), fallback);
}

std::int64_t toInt64Clamped(double v, std::int64_t fallback) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it, so it
    // is handled first.
    if (std::isnan(v)) return fallback;
    // 2^63 is the first double past the range; everything below it converts exactly.
    if (v >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    if (v <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

std::int32_t toInt32Clamped(double v, std::int32_t fallback) {
    if (std::isnan(v)) return fallback;
    if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

std::string toRadix(std::int64_t value, int radix) {
    if (radix < 2 || radix > 36) radix = 10;
    if (value == 0) return "0";
    bool neg = value < 0;
    // Negated as unsigned because the magnitude of the lowest int64, 2^63, does not fit in a
    // signed 64-bit integer.
    std::uint64_t u = neg ? (0 - static_cast<std::uint64_t>(value)) : static_cast<std::uint64_t>(value);
    std::string out;
    while (u > 0) {
        // Digits come out lowest first, and the sign goes last, so the reversed copy reads
        // correctly: -36 in radix 36 builds "01-" and returns "-10".
        out.push_back("0123456789abcdefghijklmnopqrstuvwxyz"[u % radix]);
        u /= radix;
    }
    if (neg) out.push_back('-');
    return std::string(out.rbegin(), out.rend());
}

std::string toShortest(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    if (v == 0) return "0";
    // Shortest round-trip digits and exponent, then laid out as a JS-style number text.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string sci(buf, res.ptr);
    bool neg = sci[0] == '-';
    if (neg) sci.erase(0, 1);
    auto epos = sci.find('e');
    std::string mant = sci.substr(0, epos);
    int exp = std::atoi(sci.c_str() + epos + 1);
    std::string digits;
    for (char c : mant)
        if (c != '.') digits.push_back(c);
    int k = static_cast<int>(digits.size());
    // For 1234.5 the scientific text is 1.2345e+03, so digits is "12345", k is 5 and n is 4; the
    // second branch puts the point after four digits.
    int n = exp + 1;  // position of the decimal point relative to the digits
    std::string out;
    if (k <= n && n <= 21) {
        // The digits end before the point, so zeros fill the gap: 1500 has digits "15" and n = 4,
        // giving "15" plus "00".
        out = digits + std::string(n - k, '0');
    } else if (0 < n && n <= 21) {
        out = digits.substr(0, n) + "." + digits.substr(n);
    } else if (-6 < n && n <= 0) {
        // For 0.00015, n is -3, so three zeros go between the point and "15".
        out = "0." + std::string(-n, '0') + digits;
    } else {
        out = digits.substr(0, 1);
        if (k > 1) out += "." + digits.substr(1);
        out += "e";
        out += (n - 1 >= 0) ? "+" : "-";
        out += std::to_string(std::abs(n - 1));
    }
    return neg ? "-" + out : out;
}

}  // namespace eng::num
