#include "utils/base/Compressor.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>

#include "engine/codec/Base64.h"
#include "engine/codec/Zlib.h"
#include "engine/core/Log.h"

namespace {

// What "<>" + "" packs to; the packing of the empty text is "" instead.
constexpr const char* kEmptyPacked = "eNpjY7WxAwAA4QCG";
// The longest payload an AMF3 string header (a 29-bit integer, one bit taken by the inline flag)
// can announce.
constexpr std::size_t kMaxPayloadBytes = 0x0FFFFFFF;
// The most that one packed text may unpack to. The game's largest packed texts are a full roster
// save string (well under 1 MiB with hundreds of creatures) and a map text (under 64 KiB); 4 MiB
// leaves room for both and keeps a damaged or hostile text from taking memory without bound.
constexpr std::size_t kMaxUnpackedBytes = std::size_t(4) << 20;
// How much of a bad input a trace line shows.
constexpr std::size_t kTracedInputChars = 64;

// The start of a bad input and its length, for a trace line.
std::string describeInput(const std::string& input) {
    if (input.size() <= kTracedInputChars) return input;
    return input.substr(0, kTracedInputChars) + "... (" + std::to_string(input.size()) + " characters)";
}

// Length of the valid UTF-8 sequence (RFC 3629) at p, or 0 when the byte at p does not start one.
int utf8SequenceLength(const unsigned char* p, std::size_t n) {
    unsigned char b = p[0];
    if (b < 0x80) return 1;
    auto cont = [&](std::size_t i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        return i < n && p[i] >= lo && p[i] <= hi;
    };
    if (b >= 0xC2 && b <= 0xDF) return cont(1) ? 2 : 0;
    if (b == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
    if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) return cont(1) && cont(2) ? 3 : 0;
    if (b == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
    if (b == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
    if (b >= 0xF1 && b <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
    if (b == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
    return 0;
}

// Length in bytes of the character at p: a valid sequence, or one stray byte.
std::size_t charLength(const unsigned char* p, std::size_t n) {
    int len = utf8SequenceLength(p, n);
    return len > 0 ? static_cast<std::size_t>(len) : 1;
}

// Length of the leading run of [p, p + n) that is valid UTF-8.
std::size_t validPrefix(const unsigned char* p, std::size_t n) {
    std::size_t i = 0;
    for (;;) {
        // Plain ASCII eight bytes at a time.
        while (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            if (word & 0x8080808080808080ull) break;
            i += 8;
        }
        if (i >= n) return n;
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        int len = utf8SequenceLength(p + i, n - i);
        if (len == 0) return i;
        i += static_cast<std::size_t>(len);
    }
}

// Appends [p, p + n) as UTF-8, each stray byte written as the character of its own value.
void appendAsUtf8(std::string& out, const unsigned char* p, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        std::size_t run = validPrefix(p + i, n - i);
        out.append(reinterpret_cast<const char*>(p + i), run);
        i += run;
        if (i < n) {
            unsigned char b = p[i++];
            out.push_back(static_cast<char>(0xC0 | (b >> 6)));
            out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        }
    }
}

// The length of [p, p + n) once written by appendAsUtf8.
std::size_t utf8Size(const unsigned char* p, std::size_t n) {
    std::size_t size = 0, i = 0;
    while (i < n) {
        std::size_t run = validPrefix(p + i, n - i);
        size += run;
        i += run;
        if (i < n) {
            size += 2;
            ++i;
        }
    }
    return size;
}

void appendU29(std::string& out, std::uint32_t v) {
    if (v < 0x80) {
        out.push_back(static_cast<char>(v));
    } else if (v < 0x4000) {
        out.push_back(static_cast<char>(0x80 | (v >> 7)));
        out.push_back(static_cast<char>(v & 0x7F));
    } else if (v < 0x200000) {
        out.push_back(static_cast<char>(0x80 | (v >> 14)));
        out.push_back(static_cast<char>(0x80 | ((v >> 7) & 0x7F)));
        out.push_back(static_cast<char>(v & 0x7F));
    } else {
        out.push_back(static_cast<char>(0x80 | (v >> 22)));
        out.push_back(static_cast<char>(0x80 | ((v >> 15) & 0x7F)));
        out.push_back(static_cast<char>(0x80 | ((v >> 8) & 0x7F)));
        out.push_back(static_cast<char>(v & 0xFF));
    }
}

std::string pack(const std::string& text, const char* marker) {
    try {
        const auto* p = reinterpret_cast<const unsigned char*>(text.data());
        std::size_t payload = 2 + utf8Size(p, text.size());
        if (payload > kMaxPayloadBytes) {
            eng::trace("Text too long to pack (" + std::to_string(payload) + " bytes)");
            return "";
        }
        std::string amf;
        amf.reserve(payload + 5);
        amf.push_back('\x06');
        appendU29(amf, static_cast<std::uint32_t>(payload << 1 | 1));
        amf.append(marker, 2);
        appendAsUtf8(amf, p, text.size());

        thread_local eng::zlib::Deflater deflater(9);
        thread_local std::string compressed;
        if (!deflater.compress(amf, compressed)) {
            eng::trace("Packing failed: the compressor gave no data");
            return "";
        }
        return eng::base64::encode(compressed);
    } catch (const std::exception& e) {
        eng::trace(std::string("Packing failed: ") + e.what());
        return "";
    }
}

// Unpacks with at most aMaxBytes of inflated data. Quiet readers trace nothing; aTooLong, when
// given, tells a text that passes the limit from a damaged one (both answer "").
std::string unpack(const std::string& input, char first, char second, std::size_t aMaxBytes = kMaxUnpackedBytes,
                   bool aQuiet = false, bool* aTooLong = nullptr) {
    if (input.empty()) return "";
    try {
        std::string compressed;
        if (!eng::base64::decode(input, compressed)) {
            if (!aQuiet) eng::trace("Not valid Base64 text - Data to be uncompressed was " + describeInput(input));
            return "";
        }
        std::string bytes, error;
        if (!eng::zlib::inflate(compressed, bytes, error, aMaxBytes)) {
            if (aTooLong && error.rfind("decompressed data exceeds", 0) == 0) *aTooLong = true;
            if (!aQuiet)
                eng::trace("Cannot decompress: " + error + " - Data to be uncompressed was " + describeInput(input));
            return "";
        }
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
        std::size_t n = bytes.size();
        // Skip characters up to the marker: stop when the first is the marker's first character,
        // the second is the marker's second character, or only one character is left.
        std::size_t pos = 0;
        while (pos < n) {
            std::size_t next = pos + charLength(p + pos, n - pos);
            if (next >= n) break;
            if (p[pos] == static_cast<unsigned char>(first) || p[next] == static_cast<unsigned char>(second))
                break;
            pos = next;
        }
        // Drop the marker's two characters.
        for (int k = 0; k < 2 && pos < n; ++k) pos += charLength(p + pos, n - pos);
        while (pos < n && p[pos] == '*') ++pos;
        std::string out;
        out.reserve(n - pos);
        appendAsUtf8(out, p + pos, n - pos);
        return out;
    } catch (const std::exception& e) {
        if (!aQuiet) eng::trace(std::string(e.what()) + " - Data to be uncompressed was " + describeInput(input));
        return "";
    }
}

}  // namespace

std::string Compressor::Compress(const std::string& aString) {
    std::string packed = pack(aString, "<>");
    if (packed == kEmptyPacked) return "";
    return packed;
}

std::string Compressor::UnCompress(const std::string& aString) { return unpack(aString, '<', '>'); }

std::string Compressor::LegacyCompress(const std::string& aString) { return pack(aString, "?*"); }

std::string Compressor::LegacyUnCompress(const std::string& aString) { return unpack(aString, '?', '*'); }

std::size_t Compressor::unpackedSize(const std::string& aString, std::size_t aLimit) {
    // The AMF header and the marker come before the text: a little more than the limit is read.
    const std::size_t inflateLimit = std::min(aLimit + 16, kMaxUnpackedBytes);
    bool tooLong = false;
    const std::size_t size = unpack(aString, '<', '>', inflateLimit, true, &tooLong).size();
    return tooLong || size > aLimit ? aLimit + 1 : size;
}
