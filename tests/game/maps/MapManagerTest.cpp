// Finding map texts: packed maps at once, the fallback map and the server for a missing one, and
// server answers that do not parse or are out of bounds refused while the fallback stays.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"
#include "game/maps/MapTestWorld.h"
#include "support/LoopbackGateway.h"
#include "support/TempDataDir.h"
#include "utils/media/Assets.h"
#include "utils/base/Compressor.h"
#include "maps/MapManager.h"

namespace {

using support::LoopbackGateway;
using support::pumpUntil;

// A server row has eight fields, with the name at index 1 and the map text at index 7; the five
// between are left empty.
eng::Value row(const std::string& aName, const std::string& aText) {
    return eng::Value(eng::ValueList{eng::Value(1), eng::Value(aName), eng::Value(), eng::Value(), eng::Value(),
                                     eng::Value(), eng::Value(), eng::Value(aText)});
}

// A good map text whose NPC field is replaced.
std::string withNPCField(const std::string& aPacked) {
    // The NPC field is the second of the packed fields, between the first and the second bar. Both
    // bars are kept, so the other fields stay in their places.
    std::string text = maptest::mapText("0,0,0|2,2|1,1,1,1|1111");
    const std::size_t first = text.find('|'), second = text.find('|', first + 1);
    return text.substr(0, first + 1) + aPacked + text.substr(second);
}

std::string repeated(const std::string& aPiece, std::size_t aTimes) {
    std::string out;
    for (std::size_t i = 0; i < aTimes; ++i) out += aPiece;
    return out;
}

TEST(MapManager, APackedMapAnswersAtOnceWithItsPair) {
    std::vector<eng::Value> answers;
    // The callback has run by the time the call returns. The name is asked for with its blank,
    // while the asset key has none.
    MapManager::getMapStringByName("Greenway Docks", [&](const eng::Value& v) { answers.push_back(v); });
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].asList()[0].asString(), "Greenway Docks");
    EXPECT_EQ(answers[0].asList()[1].asString(), Assets::getMapByName("GreenwayDocks"));
}

TEST(MapManager, AMissingMapShowsTheFallbackThenTakesAGoodServerRow) {
    support::TempDataDir dir;
    LoopbackGateway gw;
    const std::string good = maptest::mapText(maptest::openBase(12, 9, 3, 3));
    // The gateway's answer is set before the call, because the request goes out while the fallback
    // is being shown.
    gw.setResult("maps.loadMap", row("Secret Garden", good));
    std::vector<eng::Value> answers;
    MapManager::getMapStringByName("Secret Garden", [&](const eng::Value& v) { answers.push_back(v); });
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].asList()[0].asString(), "Secret Garden");
    // The first answer carries the name asked for but the text of Dittisham, so the caller has a
    // map to show while the server is asked.
    EXPECT_EQ(answers[0].asList()[1].asString(), Assets::getMapByName("Dittisham"));
    // The callback runs a second time, and in another shape: the fallback is a pair with its text
    // at index 1, the server's answer is the whole row with its text at index 7.
    ASSERT_TRUE(pumpUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers[1].asList()[7].asString(), good);
    auto calls = gw.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].target, "maps.loadMap");
    EXPECT_EQ(calls[0].arguments[0].asString(), "Secret Garden");
}

TEST(MapManager, ServerAnswersThatDoNotParseOrAreOutOfBoundsAreRefused) {
    support::TempDataDir dir;
    LoopbackGateway gw;
    // Each row pairs an answer with a piece of the trace it must cause, so an answer refused for
    // another reason fails. On a 2 by 2 map, five tile entries are one too many, and a start at
    // (9, 9) is off the map. For the nested text, each piece stays 64 bytes under the single
    // bound, and there is one piece more than the total divided by that bound.
    const std::vector<std::pair<eng::Value, std::string>> bad = {
        {row("Broken", "map text of Broken"), "is refused"},
        {row("Huge", maptest::mapText("0,0,0|999,2||")), "out of bounds"},
        {row("Crowded", maptest::mapText("0,0,0|2,2|1,1,1,1,1,|1111")), "more entries"},
        {row("Lost", maptest::mapText("9,9,0|2,2|1,1,1,1,|1111")), "off the map"},
        {eng::Value(eng::ValueList{eng::Value("short row")}), "not a map row"},
        {eng::Value("just text"), "not a map row"},
        // Packed texts that unpack past their bounds: one NPC text, and NPC pieces that each stay
        // within the bound but together pass the total.
        {row("Bomb", withNPCField(Compressor::Compress(std::string(MapManager::MAX_TEXT_BYTES + 1, 'n')))),
         "unpacks to more than"},
        {row("Nested", withNPCField(Compressor::Compress(repeated(
                           Compressor::Compress(std::string(MapManager::MAX_TEXT_BYTES - 64, 'n')) + "|",
                           MapManager::MAX_TOTAL_BYTES / MapManager::MAX_TEXT_BYTES + 1)))),
         "unpack to more than"},
    };
    for (const auto& [answer, why] : bad) {
        gw.setResult("maps.loadMap", answer);
        eng::TraceCapture trace;
        std::vector<eng::Value> answers;
        // The gateway counts calls over the whole loop, so each row compares with the count just
        // before its own request.
        const std::size_t before = gw.callCount();
        MapManager::getMapStringByName("Nowhere", [&](const eng::Value& v) { answers.push_back(v); });
        // A refusal brings no second answer, so the trace is the only sign to wait for. The reason
        // is captured as why = why because a structured binding cannot be captured directly before
        // C++20.
        ASSERT_TRUE(pumpUntil([&trace, &why = why] { return trace.contains(why); })) << why;
        // Only the fallback was answered; the map shown stays.
        EXPECT_EQ(answers.size(), 1u) << why;
        EXPECT_EQ(gw.callCount(), before + 1);
        EXPECT_TRUE(trace.contains("the current map stays")) << why;
    }
}

TEST(MapManager, AFailedCallLeavesTheFallback) {
    support::TempDataDir dir;
    LoopbackGateway gw;
    // The call itself fails here, so unlike the refused answers above there is nothing to parse.
    gw.setMode("maps.loadMap", LoopbackGateway::Mode::Fault);
    eng::TraceCapture trace;
    std::vector<eng::Value> answers;
    MapManager::getMapStringByName("Nowhere", [&](const eng::Value& v) { answers.push_back(v); });
    // The failure is reported later from the queue. Checking the answers before it has arrived
    // would prove nothing about what it does to the fallback.
    ASSERT_TRUE(pumpUntil([&] { return trace.contains("onFail"); }));
    EXPECT_EQ(answers.size(), 1u);
}

}  // namespace
