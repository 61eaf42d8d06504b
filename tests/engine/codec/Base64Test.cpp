/*
 * Checks Base64 coding against known pairs, by round trips of all byte values, and with text the
 * decoder must refuse. Decoding reports success by its return value and gives the bytes through
 * its second argument.
 */
#include "engine/codec/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Base64, EncodesTheStandardVectors) {
    // RFC 4648 section 10.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (auto& [plain, coded] : cases) {
        EXPECT_EQ(eng::base64::encode(plain), coded);
        std::string back;
        ASSERT_TRUE(eng::base64::decode(coded, back)) << coded;
        EXPECT_EQ(back, plain);
    }
}

TEST(Base64, RoundTripsEveryByteValueWithTheFullAlphabet) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    // Lengths 256 down to 253 leave 1, 0, 2 and 1 bytes over after groups of three, covering each
    // kind of padding.
    for (std::size_t cut = 0; cut < 4; ++cut) {
        std::string part = bytes.substr(cut);
        std::string coded = eng::base64::encode(part);
        EXPECT_EQ(coded.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos);
        std::string back;
        ASSERT_TRUE(eng::base64::decode(coded, back));
        EXPECT_EQ(back, part);
    }
    // The bits split into 62, 63 and 60, which reaches the two symbols + and /.
    EXPECT_EQ(eng::base64::encode("\xfb\xff"), "+/8=");
}

TEST(Base64, AcceptsMissingPaddingAndRejectsWhatNoEncoderMakes) {
    std::string out;
    EXPECT_TRUE(eng::base64::decode("Zm9vYg", out));
    EXPECT_EQ(out, "foob");
    // A single left-over character, as in the first case, holds only 6 bits, too few for a byte.
    for (const char* bad : {"Zm9vY", "Zm9v!", "Zm 9v", "Zg=", "Z===", "Zm9vYg==A", "=", "Zm=v", "Zm9v\n"})
        EXPECT_FALSE(eng::base64::decode(bad, out)) << bad;
}

}  // namespace
