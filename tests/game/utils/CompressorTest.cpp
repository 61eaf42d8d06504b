#include "utils/base/Compressor.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

// --- an independent packer, written from the format description ------------------------------

std::string refBase64(const std::string& bytes) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned bitBuffer = 0;
    int bitCount = 0;
    for (unsigned char c : bytes) {
        bitBuffer = (bitBuffer << 8) | c;
        bitCount += 8;
        while (bitCount >= 6) {
            bitCount -= 6;
            out += alphabet[(bitBuffer >> bitCount) & 0x3F];
        }
    }
    if (bitCount > 0) out += alphabet[(bitBuffer << (6 - bitCount)) & 0x3F];
    while (out.size() % 4 != 0) out += '=';
    return out;
}

// AMF3 29-bit integer: 7 bits per byte, most significant first, the fourth byte carrying 8.
std::string refU29(unsigned v) {
    std::vector<unsigned char> bytes;
    if (v <= 0x1FFFFF) {
        do {
            bytes.insert(bytes.begin(), static_cast<unsigned char>(v & 0x7F));
            v >>= 7;
        } while (v != 0);
        for (std::size_t i = 0; i + 1 < bytes.size(); ++i) bytes[i] |= 0x80;
    } else {
        bytes = {static_cast<unsigned char>(((v >> 22) & 0x7F) | 0x80),
                 static_cast<unsigned char>(((v >> 15) & 0x7F) | 0x80),
                 static_cast<unsigned char>(((v >> 8) & 0x7F) | 0x80), static_cast<unsigned char>(v & 0xFF)};
    }
    return std::string(bytes.begin(), bytes.end());
}

std::string refZlib(const std::string& in) {
    uLongf size = compressBound(in.size());
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(in.data()), in.size(), 9);
    out.resize(size);
    return out;
}

std::string refInflate(const std::string& in) {
    std::string out(in.size() * 20 + 4096, '\0');
    uLongf size = out.size();
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(in.data()),
                         in.size()),
              Z_OK);
    out.resize(size);
    return out;
}

std::string refDecode64(const std::string& text) {
    std::string out;
    unsigned buf = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=') break;
        std::size_t v = std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/").find(c);
        buf = (buf << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buf >> bits) & 0xFF);
        }
    }
    return out;
}

// The packing of raw payload bytes (marker included).
std::string refPackPayload(const std::string& payload) {
    return refBase64(refZlib("\x06" + refU29(static_cast<unsigned>(payload.size()) * 2 + 1) + payload));
}

std::string filler(std::size_t n) {
    std::string s;
    s.reserve(n);
    unsigned seed = static_cast<unsigned>(n) + 1;
    for (std::size_t i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        s += "abcdefghijklmnopqrstuvwxyz0123456789,|"[(seed >> 24) % 38];
    }
    return s;
}

// --- the vectors of the format ----------------------------------------------------------------

TEST(Compressor, KnownVectors) {
    EXPECT_EQ(Compressor::Compress(""), "");
    EXPECT_EQ(Compressor::UnCompress(""), "");
    EXPECT_EQ(Compressor::Compress("abc"), "eNpj47axS0xKBgAE4QGy");
    EXPECT_EQ(Compressor::UnCompress("eNpj47axS0xKBgAE4QGy"), "abc");
    EXPECT_EQ(Compressor::LegacyCompress("abc"), "eNpj47bXSkxKBgAEoAGh");
    EXPECT_EQ(Compressor::LegacyCompress(""), "eNpjY7XXAgAA0wB1");
    EXPECT_EQ(Compressor::LegacyUnCompress("eNpj47bXSkxKBgAEoAGh"), "abc");
    EXPECT_EQ(Compressor::LegacyUnCompress("eNpjY7XXAgAA0wB1"), "");
    // The full encoding of the empty payload still reads back as the empty text.
    EXPECT_EQ(Compressor::UnCompress("eNpjY7WxAwAA4QCG"), "");
}

TEST(Compressor, MatchesAnIndependentPackerAtEveryHeaderSize) {
    // Payload sizes (text + 2 marker bytes) on both sides of each header-size step.
    struct Case {
        std::size_t textBytes;
        std::size_t headerBytes;
    };
    const Case cases[] = {{1, 1},       {61, 1},       {62, 2},       {63, 2},      {64, 2},
                          {8189, 2},    {8190, 3},     {8191, 3},     {8192, 3},    {1048573, 3},
                          {1048574, 4}, {1048575, 4},  {1048576, 4}};
    for (const Case& c : cases) {
        std::string text = filler(c.textBytes);
        std::string packed = Compressor::Compress(text);
        ASSERT_EQ(packed, refPackPayload("<>" + text)) << c.textBytes;
        std::string raw = refInflate(refDecode64(packed));
        ASSERT_EQ(raw.size(), 1 + c.headerBytes + 2 + c.textBytes) << c.textBytes;
        EXPECT_EQ(static_cast<unsigned char>(raw[0]), 0x06);
        EXPECT_EQ(raw.compare(1 + c.headerBytes, 2, "<>"), 0) << c.textBytes;
        EXPECT_EQ(Compressor::UnCompress(packed), text) << c.textBytes;
        EXPECT_EQ(Compressor::LegacyCompress(text), refPackPayload("?*" + text)) << c.textBytes;
        EXPECT_EQ(Compressor::LegacyUnCompress(Compressor::LegacyCompress(text)), text) << c.textBytes;
    }
}

TEST(Compressor, StreamStartsWithTheBestCompressionHeader) {
    std::string raw = refDecode64(Compressor::Compress(filler(3000)));
    ASSERT_GE(raw.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(raw[0]), 0x78);
    EXPECT_EQ(static_cast<unsigned char>(raw[1]), 0xDA);
}

TEST(Compressor, RoundTripsTextsAsTheyWere) {
    const std::string texts[] = {
        "a",
        "<>",
        "x<>y<>z",
        "<",
        ">",
        "?*abc",
        "a*b",
        "Grüße, Zenthi — 世界 🐉|1,2,3",
        std::string("nul\0inside", 10),
        std::string(100, 'e') + "é",  // two-byte header with a non-ASCII payload
    };
    for (const std::string& t : texts) {
        EXPECT_EQ(Compressor::Compress(t), refPackPayload("<>" + t)) << t;
        EXPECT_EQ(Compressor::UnCompress(Compressor::Compress(t)), t) << t;
        EXPECT_EQ(Compressor::LegacyUnCompress(Compressor::LegacyCompress(t)), t) << t;
    }
}

TEST(Compressor, LeadingStarsAreDropped) {
    EXPECT_EQ(Compressor::UnCompress(Compressor::Compress("***abc*")), "abc*");
    EXPECT_EQ(Compressor::UnCompress(Compressor::Compress("*")), "");
    EXPECT_EQ(Compressor::LegacyUnCompress(Compressor::LegacyCompress("**x")), "x");
}

TEST(Compressor, LegacyHeaderByteThatLooksLikeTheMarker) {
    // A 31-byte payload has the header byte 0x3F, which is "?".
    std::string text = filler(29);
    std::string raw = refInflate(refDecode64(Compressor::LegacyCompress(text)));
    ASSERT_EQ(raw[1], '?');
    EXPECT_EQ(Compressor::LegacyUnCompress(Compressor::LegacyCompress(text)), text);
}

TEST(Compressor, StrayBytesStandForTheCharacterOfTheirValue) {
    // Unpacking: a payload holding bytes that are not UTF-8 reads them as U+0080..U+00FF.
    std::string packedRaw = refPackPayload(std::string("<>a\xFF" "b\xC3", 6));
    EXPECT_EQ(Compressor::UnCompress(packedRaw), "a\xC3\xBF" "b\xC3\x83");
    // Overlong forms and surrogates are not valid UTF-8 either.
    EXPECT_EQ(Compressor::UnCompress(refPackPayload("<>\xC0\x80\xED\xA0\x80")),
              "\xC3\x80\xC2\x80\xC3\xAD\xC2\xA0\xC2\x80");
    // Packing writes stray bytes the same way, so the header counts the bytes written and the text
    // comes back as the reader would read it.
    EXPECT_EQ(Compressor::Compress("a\xFF"), refPackPayload("<>a\xC3\xBF"));
    EXPECT_EQ(Compressor::UnCompress(Compressor::Compress("a\xFF")), "a\xC3\xBF");
    std::string once = Compressor::UnCompress(Compressor::Compress("\x80\x81 z"));
    EXPECT_EQ(Compressor::UnCompress(Compressor::Compress(once)), once);
}

TEST(Compressor, ScanStopsAtTheFirstMarkerPair) {
    // Legacy data read by the current reader: the scan runs until a "<" or a ">" in second place.
    EXPECT_EQ(Compressor::UnCompress(Compressor::LegacyCompress("abc")), "");
    EXPECT_EQ(Compressor::UnCompress(Compressor::LegacyCompress("ab>cd")), "cd");
    EXPECT_EQ(Compressor::UnCompress(Compressor::LegacyCompress("ab<cd")), "d");
    // A decoded stream without any marker and a single character.
    EXPECT_EQ(Compressor::UnCompress(refBase64(refZlib("x"))), "");
    // Non-ASCII characters before the marker are skipped one character at a time.
    EXPECT_EQ(Compressor::UnCompress(refBase64(refZlib("\xC3\xA9\xE2\x82\xAC<>tail"))), "tail");
    EXPECT_EQ(Compressor::UnCompress(refBase64(refZlib("\xC3\xA9>tail"))), "tail");
}

TEST(Compressor, DamagedInputTracesOneLineAndGivesNothing) {
    std::string good = Compressor::Compress(filler(500));
    const std::string inputs[] = {
        "not base64!",
        "aGVsbG8=",                          // Base64, not a zlib stream
        good.substr(0, good.size() / 2),     // cut short
        refBase64(std::string("\x78\xDA", 2)),  // a header and nothing else
    };
    for (const std::string& in : inputs) {
        eng::TraceCapture capture;
        EXPECT_EQ(Compressor::UnCompress(in), "") << in;
        EXPECT_EQ(Compressor::LegacyUnCompress(in), "") << in;
        ASSERT_EQ(capture.lines().size(), 2u) << in;
        // Long inputs are shown by their start and length.
        const std::string shown =
            in.size() <= 64 ? in : in.substr(0, 64) + "... (" + std::to_string(in.size()) + " characters)";
        const std::string suffix = " - Data to be uncompressed was " + shown;
        for (const std::string& line : capture.lines()) {
            ASSERT_GT(line.size(), suffix.size()) << line;
            EXPECT_EQ(line.substr(line.size() - suffix.size()), suffix);
        }
    }
}

TEST(Compressor, UnpackingIsCappedAndBadInputIsTracedShort) {
    // 5 MiB of one letter packs to a few kilobytes; a packed text inside a save cannot grow so.
    const std::string bomb = Compressor::Compress(std::string(5u << 20, 'a'));
    ASSERT_LT(bomb.size(), 20000u);
    eng::TraceCapture capture;
    EXPECT_EQ(Compressor::UnCompress(bomb), "");
    ASSERT_EQ(capture.lines().size(), 1u);
    const std::string& line = capture.lines()[0];
    EXPECT_LT(line.size(), 300u);
    EXPECT_NE(line.find(bomb.substr(0, 64) + "... (" + std::to_string(bomb.size()) + " characters)"),
              std::string::npos)
        << line;
    // The game's own texts stay well inside the cap.
    const std::string big(1u << 20, 'b');
    EXPECT_EQ(Compressor::UnCompress(Compressor::Compress(big)), big);
}

}  // namespace
