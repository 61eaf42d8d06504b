/*
 * Compares the engine's zlib wrappers with the zlib library itself. A reused deflater must give
 * the same bytes as compress2, and inflate must restore streams made by the library or refuse bad
 * ones.
 */
#include "engine/codec/Zlib.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace {

std::string referenceCompress(const std::string& in, int level) {
    // compress2 takes the room available in size and writes the real length back, hence the resize
    // afterwards.
    uLongf size = compressBound(in.size());
    std::string out(size, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(in.data()),
                        in.size(), level),
              Z_OK);
    out.resize(size);
    return out;
}

std::string sample(std::size_t n, unsigned seed) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        // The same seed gives the same text on every run. The higher bits are used because the low
        // bits of such a generator repeat quickly.
        seed = seed * 1103515245u + 12345u;
        s.push_back(static_cast<char>("abcdefgh ,|0123"[(seed >> 16) % 15]));
    }
    return s;
}

TEST(Zlib, ReusedDeflaterMatchesCompress2OnEveryCall) {
    eng::zlib::Deflater deflater(9);
    // Going from 70000 back to 10 would show state left over from the larger call.
    for (std::size_t n : {0u, 1u, 100u, 70000u, 10u}) {
        std::string in = sample(n, static_cast<unsigned>(n));
        std::string out;
        ASSERT_TRUE(deflater.compress(in, out));
        EXPECT_EQ(out, referenceCompress(in, 9)) << n;
        ASSERT_GE(out.size(), 2u);
        EXPECT_EQ(static_cast<unsigned char>(out[0]), 0x78);
        EXPECT_EQ(static_cast<unsigned char>(out[1]), 0xDA);
    }
}

TEST(Zlib, InflatesWhatWasDeflatedAndGrowsItsBuffer) {
    std::string in(1 << 20, 'z');  // compresses a thousandfold: the output buffer must grow
    std::string packed = referenceCompress(in, 9), out, error;
    ASSERT_TRUE(eng::zlib::inflate(packed, out, error)) << error;
    EXPECT_EQ(out, in);
}

TEST(Zlib, RefusesDamagedCutAndOversizedStreams) {
    std::string packed = referenceCompress(sample(5000, 7), 9), out, error;
    EXPECT_FALSE(eng::zlib::inflate("hello", out, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(eng::zlib::inflate("", out, error));
    EXPECT_FALSE(eng::zlib::inflate(packed.substr(0, packed.size() / 2), out, error));
    EXPECT_TRUE(out.empty());
    std::string badSum = packed;
    // The last byte belongs to the checksum at the end, so the compressed data itself is intact
    // and only the sum is wrong.
    badSum.back() = static_cast<char>(badSum.back() ^ 1);
    EXPECT_FALSE(eng::zlib::inflate(badSum, out, error));
    // The limit is inclusive: 5000 bytes pass a limit of 5000 but not 4999.
    EXPECT_FALSE(eng::zlib::inflate(packed, out, error, 4999));
    EXPECT_TRUE(eng::zlib::inflate(packed, out, error, 5000));
    EXPECT_EQ(out.size(), 5000u);
}

}  // namespace
