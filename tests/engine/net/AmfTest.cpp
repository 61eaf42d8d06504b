/*
 * Pins the AMF encoder and decoder to exact bytes and checks that values survive the trip through
 * a packet. Well-formed and malformed input is written out by hand and given to decodePacket or
 * decodeAmf3. A refusal is judged by the false return and, in most cases, by a fragment of the
 * error text, which shows which check fired. ASSERT checks guard the decoding steps whose results
 * are indexed afterwards.
 */
#include <gtest/gtest.h>

#include "engine/net/Amf.h"

namespace amf = eng::amf;
using eng::Value;
using eng::ValueList;
using eng::ValueMap;

namespace {
// Takes ints because a value such as 0xff would be a narrowing error in a braced list of signed
// chars. Zero bytes are kept, where a C string would end at the first one.
std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b) s.push_back(static_cast<char>(c));
    return s;
}
}  // namespace

TEST(Amf, RequestPacketHasTheRemotingShape) {
    // The body is 16 bytes: 0x0a with a four-byte count of 1, 0x11 to switch to AMF3, 0x06 for a
    // string, a length byte and eight letters. That length byte is 8 << 1 | 1 = 0x11, the low bit
    // marking text written inline.
    std::string p = amf::encodeRequest("maps.loadMap", {Value("Greenway")});
    std::string expected = bytes({0, 3, 0, 0, 0, 1, 0, 12}) + "maps.loadMap" + bytes({0, 2}) + "/1" +
                           bytes({0, 0, 0, 16, 0x0a, 0, 0, 0, 1, 0x11, 0x06, 0x11}) + "Greenway";
    EXPECT_EQ(p, expected);
}

TEST(Amf, ValuesRoundTripThroughAPacket) {
    ValueMap rec;
    rec["faultString"] = Value("no");
    rec["n"] = Value(-5);
    // AMF3 integers have 29 signed bits, so 268435455 and -268435456 are the ends of the range and
    // 268435456 has to travel as a double.
    const ValueList args = {Value(),           Value(true),         Value(false),       Value(0),
                            Value(268435455),  Value(-268435456),   Value(268435456),   Value(1.5),
                            Value(-1e300),     Value(""),           Value("é|,x"),     Value(ValueList{Value(1), Value("a")}),
                            Value(rec)};
    std::vector<amf::Message> msgs;
    std::string error;
    ASSERT_TRUE(amf::decodePacket(amf::encodeRequest("a.b", args), msgs, error)) << error;
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].target, "a.b");
    EXPECT_EQ(msgs[0].response, "/1");
    const auto& got = msgs[0].body.asList();
    ASSERT_EQ(got.size(), args.size());
    EXPECT_TRUE(got[0].isNull());
    EXPECT_TRUE(got[1].asBool());
    EXPECT_FALSE(got[2].asBool());
    EXPECT_EQ(got[4].asNumber(), 268435455);
    EXPECT_EQ(got[5].asNumber(), -268435456);
    EXPECT_EQ(got[6].asNumber(), 268435456);
    EXPECT_EQ(got[7].asNumber(), 1.5);
    EXPECT_EQ(got[8].asNumber(), -1e300);
    EXPECT_EQ(got[9].asString(), "");
    EXPECT_EQ(got[10].asString(), "é|,x");
    EXPECT_EQ(got[11].asList()[1].asString(), "a");
    EXPECT_EQ(got[12]["faultString"].asString(), "no");
    EXPECT_EQ(got[12]["n"].asNumber(), -5);
}

TEST(Amf, DecodesForeignFormsAsPlainValues) {
    // AMF3: a typed object with sealed members, a string reference, a date, an object reference,
    // an array with an associative part and an int vector.
    std::string v = bytes({0x09, 0x0b,                           // array, 5 dense
                           0x01,                                 // no associative part
                           0x0a, 0x13, 0x07}) + "Foo" +          // typed object, 1 sealed member, class "Foo"
                    bytes({0x03}) + "a" + bytes({0x06, 0x05}) + "hi" +  // member "a" = "hi"
                    bytes({0x06, 0x02}) +                        // string reference 1 ("hi")
                    bytes({0x08, 0x01, 0x40, 0x59, 0, 0, 0, 0, 0, 0}) +  // date 100 ms
                    bytes({0x0a, 0x02}) +                        // object reference 1 (the typed object)
                    bytes({0x0d, 0x05, 0x00, 0xff, 0xff, 0xff, 0xfe, 0, 0, 0, 3});  // int vector [-2, 3]
    Value out;
    std::string error;
    // A set low bit means inline, with the count above it: 0x0b is 5 elements. The traits byte
    // 0x13 is binary 10011: inline object, inline traits, not dynamic, and 19 >> 4 = 1 sealed
    // member.
    ASSERT_TRUE(amf::decodeAmf3(v, out, error)) << error;
    const auto& l = out.asList();
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[0]["a"].asString(), "hi");
    // The low bit of 0x02 is clear, so it is a reference with index 2 >> 1 = 1. Class and member
    // names enter the same table as string values.
    EXPECT_EQ(l[1].asString(), "a");  // string table: "Foo", "a", "hi"
    EXPECT_EQ(l[2].asNumber(), 100);
    // The outer array takes object index 0 before its elements are read, which leaves index 1 for
    // the typed object.
    EXPECT_EQ(l[3]["a"].asString(), "hi");
    EXPECT_EQ(l[4].asList()[0].asNumber(), -2);

    // AMF0 object, ECMA array, strict array, typed object and a reference.
    std::string p = bytes({0, 3, 0, 0, 0, 1, 0, 11}) + "/1/onResult" + bytes({0, 4}) + "null" + bytes({0xff, 0xff, 0xff, 0xff}) +
                    bytes({0x0a, 0, 0, 0, 3}) +
                    bytes({0x03, 0, 1}) + "x" + bytes({0x00, 0x3f, 0xf0, 0, 0, 0, 0, 0, 0}) + bytes({0, 0, 0x09}) +
                    bytes({0x10, 0, 3}) + "Bar" + bytes({0, 1}) + "y" + bytes({0x02, 0, 1}) + "z" + bytes({0, 0, 0x09}) +
                    bytes({0x07, 0, 1});
    std::vector<amf::Message> msgs;
    // The body length 0xffffffff means unknown, so the end has to be found from the values
    // themselves.
    ASSERT_TRUE(amf::decodePacket(p, msgs, error)) << error;
    const auto& body = msgs[0].body.asList();
    ASSERT_EQ(body.size(), 3u);
    EXPECT_EQ(body[0]["x"].asNumber(), 1);
    EXPECT_EQ(body[1]["y"].asString(), "z");
    EXPECT_EQ(body[2]["x"].asNumber(), 1);  // reference 1 is the first object (0 is the strict array)
}

TEST(Amf, HostileAnswersAreRefused) {
    struct Case {
        const char* what;
        std::string amf3;
        const char* error;
    };
    std::string deep;
    // 0x03 is 1 << 1 | 1, a list of one element, so the loop nests 100 lists around a final null.
    for (int i = 0; i < 100; ++i) deep += bytes({0x09, 0x03, 0x01});
    deep += bytes({0x01});
    // The huge count decodes to 268435455 >> 1 = 134217727 elements with one byte left to read. In
    // the self reference, index 0 is the list that is still being read.
    const Case cases[] = {
        {"truncated string", bytes({0x06, 0x21}) + "abc", "truncated"},
        {"huge count", bytes({0x09, 0xbf, 0xff, 0xff, 0xff, 0x01}), "count larger"},
        {"string reference", bytes({0x06, 0x04}), "string reference out of range"},
        {"object reference", bytes({0x09, 0x03, 0x01, 0x09, 0x08}), "object reference out of range"},
        {"self reference", bytes({0x09, 0x03, 0x01, 0x09, 0x00}), "refers to itself"},
        {"traits reference", bytes({0x0a, 0x05}), "traits reference out of range"},
        {"externalizable", bytes({0x0a, 0x07, 0x03}) + "E", "externalizable"},
        {"dictionary", bytes({0x11, 0x01, 0x00}), "dictionaries"},
        {"unknown marker", bytes({0x42}), "unknown AMF3 marker"},
        {"too deep", deep, "nested too deeply"},
        {"trailing bytes", bytes({0x01, 0x01}), "bytes after"},
    };
    for (auto& c : cases) {
        Value out;
        std::string error;
        EXPECT_FALSE(amf::decodeAmf3(c.amf3, out, error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

TEST(Amf, ReferenceExpansionIsBounded) {
    // Each list holds two references to the list before it: 40 levels would expand to 2^40 values.
    int lists = 40;
    // list0 = []; list k = [list k-1 written inline, a reference to list k-1].
    std::string inner = bytes({0x09, 0x01, 0x01});  // []
    for (int k = 1; k <= lists; ++k) {
        // object table index of list k-1 when decoding from the outside: outer lists come first,
        // so list k-1 has index (lists - (k - 1)).
        int refIndex = lists - (k - 1);
        // refIndex is at most 40, so the shifted value is at most 80 and fits the one-byte integer
        // form, which ends at 127. The whole input is 3 + 40 * 5 = 203 bytes.
        inner = bytes({0x09, 0x05, 0x01}) + inner + bytes({0x09, refIndex << 1});
    }
    amf::Limits limits;
    // The 41 nested lists stay under 64, so the count of values has to stop the decoding, not the
    // depth.
    limits.maxDepth = 64;
    Value out;
    std::string error;
    EXPECT_FALSE(amf::decodeAmf3(inner, out, error, limits));
    EXPECT_NE(error.find("too many values"), std::string::npos) << error;
}

TEST(Amf, PacketLevelDamage) {
    std::string good = amf::encodePacket({{"/1/onResult", "null", Value(ValueList{Value("a"), Value(2)})}});
    std::vector<amf::Message> msgs;
    std::string error;
    ASSERT_TRUE(amf::decodePacket(good, msgs, error));
    // At the first cut msgs still holds the good message, so the check for emptiness also shows
    // that a refused packet clears the caller's list.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        EXPECT_FALSE(amf::decodePacket(good.substr(0, cut), msgs, error)) << cut;
        EXPECT_TRUE(msgs.empty());
    }
    EXPECT_FALSE(amf::decodePacket(bytes({0, 9, 0, 0, 0, 0}), msgs, error));
    EXPECT_NE(error.find("version"), std::string::npos);
    EXPECT_FALSE(amf::decodePacket(bytes({0, 3, 0, 0, 0xff, 0xff}), msgs, error));
    EXPECT_NE(error.find("too many messages"), std::string::npos);
}
