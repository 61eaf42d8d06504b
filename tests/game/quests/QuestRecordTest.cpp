/*
 * Tests a single quest record: unpacking its fields, writing them back, counting kills, checking
 * the deadline and saving to the server. Rows come from the record() helper or are written out by
 * hand, and packed fields go through Compressor both ways. Much of what is pinned here is how
 * missing or garbled fields fall back to defaults, since saved and received rows depend on it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "events/PlayerEvent.h"
#include "game/quests/QuestTestSupport.h"

using namespace questtest;

// A missing amount reads as 1, but a written 0 is kept: "3,12" gives 1 and "3,12,0,0,0" gives 0.
// The lists come back by reference, so read them before unpacking into the same quest again.
TEST(QuestRecord, RequirementAndRewardEntries) {
    Quest q;
    EXPECT_TRUE(q.unpackRequirementsFromString("").empty());
    auto& one = q.unpackRequirementsFromString(Compressor::Compress("3,12"));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].type, 3);
    EXPECT_EQ(one[0].value, 12);
    EXPECT_EQ(one[0].amount, 1);
    EXPECT_EQ(q.unpackRequirementsFromString(Compressor::Compress("3,12,0,0,0"))[0].amount, 0);
    // A final "|" adds no entry; a lone non-empty field counts.
    auto& rewards = q.unpackRewardsFromString(Compressor::Compress("2,50,0,0,0|3|"));
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards[1].type, 3);
    EXPECT_EQ(rewards[1].value, 0);
    EXPECT_EQ(rewards[1].amount, 1);
}

// Fields seven to nine are x, y and the target map. The map is not always taken as written: type 3
// with "Greenway" as amount drops "Small Map", and "Areai" turns "Bowden" into "Dittisham". In the
// short "8,74,5" the missing amounts become NaN, which keeps them apart from a written 0, while
// the arrow behaviour becomes 0.
TEST(QuestRecord, ObjectiveFieldsAndTargetMapRules) {
    Quest q;
    auto& objs = q.unpackObjectivesFromString(Compressor::Compress(
        "1,18,1,0,0,0,39,31,Dittisham|3,20,Greenway,0,0,0,1,1,Small Map|4,9,Areai,0,0,0,2,2,Bowden|8,74,5"));
    ASSERT_EQ(objs.size(), 4u);
    EXPECT_EQ(objs[0].type, 1);
    EXPECT_EQ(objs[0].value, 18);
    EXPECT_EQ(objs[0].amount, "1");
    EXPECT_EQ(objs[0].xCoOrd, 39);
    EXPECT_EQ(objs[0].yCoOrd, 31);
    EXPECT_EQ(objs[0].targetMap, "Dittisham");
    EXPECT_EQ(objs[1].amount, "Greenway");
    EXPECT_EQ(objs[1].targetMap, "");
    EXPECT_EQ(objs[2].targetMap, "Dittisham");  // "Areai" in amount wins over the ninth field
    EXPECT_TRUE(std::isnan(objs[3].amount2));
    EXPECT_TRUE(std::isnan(objs[3].amount3));
    EXPECT_EQ(objs[3].arrowBehaviour, 0);
    EXPECT_EQ(objs[3].targetMap, "");
}

TEST(QuestRecord, ThanksRedoDelayAndForcedField) {
    // The text before the first bar is the thanks, the next part is the redo delay, and a further
    // part is ignored: "Thanks|3|9" gives 3. The forced flag may arrive as a number or a text, and
    // an empty text counts as not forced.
    struct Case { std::string post; eng::Value forced; std::int32_t redo; bool isForced; } cases[] = {
        {"Thanks", eng::Value(1), 0, true},       {"Thanks|24", eng::Value("1"), 24, true},
        {"Thanks|3|9", eng::Value(0), 3, false},  {"Thanks", eng::Value("0"), 0, false},
        {"Thanks", eng::Value(""), 0, false},
    };
    for (const auto& c : cases) {
        RecordSpec s;
        s.post = c.post;
        eng::ValueList row = record(s);
        row[QuestBase::DATABASE_QUESTFORCED_INDEX] = c.forced;
        Quest q(row);
        EXPECT_EQ(q.postText(), "Thanks") << c.post;
        EXPECT_EQ(q.redoAfter, c.redo) << c.post;
        EXPECT_EQ(q.forced, c.isForced) << c.post;
    }
}

// With true as second argument only the index fields and requirements are read. The objective list
// is then absent rather than empty, so "not read" can be told from "read, but nothing there",
// which is what the broken row gives.
TEST(QuestRecord, FullLightAndBrokenReads) {
    RecordSpec s;
    s.requirements = "3,1019,0,0,0";
    s.objectives = "10,80,1,0,0,0,1,1,Small Map";
    s.minutes = 10;
    Quest light(record(s), true);
    EXPECT_EQ(light.questID, 12);
    EXPECT_EQ(light.startMap(), "Dittisham");
    EXPECT_EQ(light.finishNPC(), 2);
    EXPECT_EQ(light.requirementList()->size(), 1u);
    EXPECT_FALSE(light.objectiveList().has_value());
    EXPECT_EQ(light.preText(), "");
    EXPECT_EQ(light.timeToComplete, 0);

    Quest full(record(s));
    EXPECT_EQ(full.objectiveList()->size(), 1u);
    EXPECT_EQ(full.midText(), "Busy");
    EXPECT_EQ(full.timeToComplete, 10);

    // Short rows, garbled packed fields and non-numbers read as defaults, not crashes.
    eng::TraceCapture trace;
    // Each bad field falls back alone: "x12" and "abc" read as 0 and the null map as empty text,
    // while the valid 5 after them is still taken.
    Quest broken(eng::ValueList{"x12", "Name", "Map", "abc", eng::Value(), 5, "!!notpacked!!"});
    EXPECT_EQ(broken.questID, 0);
    EXPECT_EQ(broken.startNPC(), 0);
    EXPECT_EQ(broken.finishMap(), "");
    EXPECT_EQ(broken.finishNPC(), 5);
    EXPECT_TRUE(broken.requirementList()->empty());
    EXPECT_TRUE(broken.objectiveList()->empty());
    EXPECT_EQ(broken.postText(), "");
}

TEST(QuestRecord, WritingTheRecordReadsBackTheSameQuest) {
    RecordSpec s;
    s.requirements = "3,1019";
    s.objectives = "1,18,1,0,0,0,39,31,Dittisham|3,20,Greenway,0,0,0,1,1,Small Map|8,74,5";
    s.rewards = "2,50,0,0,0|3,35,2,0,0";
    s.post = "Well done <PlayerName>^Page two|12";
    s.minutes = 60;
    Quest a(record(s));
    eng::ValueList written = a.questToArray();
    ASSERT_EQ(written.size(), 15u);
    Quest b(written);
    EXPECT_EQ(b.questToArray().size(), 15u);
    // Compares the first writing with the second, not with the source, because writing fills in
    // defaults: "3,1019" becomes "3,1019,1,0,0". From then on the text must stay the same.
    for (std::size_t i = 0; i < 15; ++i)
        EXPECT_EQ(QuestBase::valueToText(written[i]), QuestBase::valueToText(b.questToArray()[i])) << "field " << i;
    EXPECT_EQ(b.redoAfter, 12);
    EXPECT_EQ(b.timeToComplete, 60);
    // Objectives with a target map longer than three characters write nine fields, others five.
    EXPECT_EQ(Compressor::UnCompress(written[QuestBase::DATABASE_QUESTOBJECTIVES_INDEX].asString()),
              "1,18,1,0,0,0,39,31,Dittisham|3,20,Greenway,0,0|8,74,5,NaN,NaN");
    EXPECT_EQ(Compressor::UnCompress(written[QuestBase::DATABASE_QUESTREQS_INDEX].asString()), "3,1019,1,0,0");
    EXPECT_TRUE(std::isnan((*b.objectiveList())[2].amount2));
    // An absent list writes as no value.
    EXPECT_TRUE(Quest().questToArray()[QuestBase::DATABASE_QUESTOBJECTIVES_INDEX].isNull());
}

// The unpacked progress is the quest id, one "creature,count" part per species in order of first
// kill, and the completion time: two kills of 81 and one of 5 give "12|81,2|5,1|0".
TEST(QuestRecord, ProgressString) {
    Quest q(record(RecordSpec{}));
    EXPECT_FALSE(q.progressData().has_value());
    q.addQuestCreatureKilled(81);
    ASSERT_TRUE(q.progressData().has_value());
    EXPECT_EQ(Compressor::UnCompress(*q.progressData()), "12|81,1|0");
    q.addQuestCreatureKilled(81);
    q.addQuestCreatureKilled(5);
    EXPECT_EQ(q.getQuestCreaturesKilled(81), 2);
    EXPECT_EQ(q.questCreaturesKilled(5), 1);
    EXPECT_EQ(q.getQuestCreaturesKilled(9), 0);
    EXPECT_EQ(Compressor::UnCompress(*q.progressData()), "12|81,2|5,1|0");

    Quest r(record(RecordSpec{}));
    r.loadProgressText({"0"});
    ASSERT_TRUE(r.progressData().has_value());
    EXPECT_EQ(Compressor::UnCompress(*r.progressData()), "12|0");
    // The parts come without the quest id. Those with a comma are kills and plain numbers are
    // times, wherever they stand, and the last time wins: 1700000500 replaces 1700000000.
    r.loadProgressText({"7,3", "1700000000", "8,1", "1700000500"});
    EXPECT_EQ(r.getQuestCreaturesKilled(7), 3);
    EXPECT_EQ(r.completionTime, 1700000500);
    EXPECT_EQ(Compressor::UnCompress(*r.progressData()), "12|7,3|8,1|1700000500");
}

TEST(QuestRecord, DeadlineOnAHandSteppedClock) {
    Quest q(record(RecordSpec{}));
    int failures = 0;
    q.addEventListener(PlayerEvent::ON_QUEST_FAILED, &failures, "count", [&](const eng::Event&) { ++failures; });
    std::int64_t clock = 1000;
    q.updateTime(clock);
    EXPECT_EQ(failures, 0);  // no deadline
    // A completion time of 0 means no deadline, yet the remainder is still worked out as 0 - 1000.
    // A negative result alone therefore does not mean failure.
    EXPECT_EQ(q.timeRemaining(clock), -1000);
    q.completionTime = 1600;
    clock += 599;
    q.updateTime(clock);
    EXPECT_EQ(q.timeRemaining(clock), 1);
    clock += 1;
    q.updateTime(clock);  // the deadline itself has not passed
    EXPECT_EQ(failures, 0);
    eng::TraceCapture trace;
    // The clock has gone 1000, 1599, 1600 and now 1601, the first value past the deadline of 1600.
    clock += 1;
    q.updateTime(clock);
    q.updateTime(clock + 10);
    EXPECT_EQ(failures, 2);  // raised on every check once passed
    EXPECT_TRUE(trace.contains("Quest is failed!"));
    EXPECT_EQ(q.timeRemaining(clock), -1);
}

// The server's answer becomes the quest's new id, so a text must leave the old id 12 alone.
TEST(QuestRecord, SaveToServerTakesOnlyAWholeNumberAnswer) {
    std::vector<QuestServices::ResultFn> answers;
    eng::ValueList sent;
    QuestServices::doCall = [&](const std::string& s, const std::string& m, QuestServices::ResultFn ok,
                                QuestServices::ResultFn, eng::ValueList args) {
        EXPECT_EQ(s + "." + m, "quests.saveQuest");
        sent = args;
        answers.push_back(ok);
    };
    auto q = quest(RecordSpec{});
    eng::TraceCapture trace;
    q->saveQuestToServer();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].asList().size(), 15u);
    answers.back()(eng::Value("garbage"));
    EXPECT_EQ(q->questID, 12);
    answers.back()(eng::Value(4711));
    EXPECT_EQ(q->questID, 4711);
    EXPECT_TRUE(trace.contains("onQuestSavedSuccess! 4711"));
    // The reply callback can outlive the quest, so it must not rely on the quest still existing.
    q.reset();
    answers.back()(eng::Value(5));  // the quest is gone: nothing to update, no crash
    // The hook captures answers and sent by reference, so it has to be replaced before they go out
    // of scope.
    QuestServices::useGameServices();
}
