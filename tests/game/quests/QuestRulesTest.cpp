/*
 * Runs quests built from short text records against a fake player and checks completion, wording,
 * rewards and timing. An objective or reward list is split at "|" into entries and at "," into
 * fields, the first field choosing the kind. A test usually asks a quest, edits the player's
 * public state and asks the same quest again, so answers have to come from the current state and
 * not from an earlier call. Tests that need item or species names keep a Catalogue alive while
 * they query.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/quests/QuestTestSupport.h"
#include "quests/QuestLanguageConstants.h"

using namespace questtest;

namespace {
// Fields not set here keep RecordSpec's defaults, so the quest has id 12 and reads as active until
// a test sets statuses[12]. The summary matters because kinds without wording of their own show it
// as their line.
std::shared_ptr<Quest> withObjectives(const std::string& aObjectives, const std::string& aSummary = "Do the thing") {
    RecordSpec s;
    s.objectives = aObjectives;
    s.summary = aSummary;
    return quest(s);
}
using Texts = std::vector<std::string>;
}  // namespace

TEST(QuestRules, QuestWithoutObjectivesIsMetAtOnce) {
    Catalogue cat;
    FakePlayer p;
    auto q = withObjectives("");
    EXPECT_TRUE(q->objectivesComplete(&p));
    EXPECT_TRUE(q->uncompletedObjectivesAsArray(&p).empty());
    // With no entries the summary is still returned as one line, and without the "(Complete)" mark
    // although the quest is met.
    EXPECT_EQ(q->objectiveCompletionAsArray(&p), Texts{"Do the thing"});
}

TEST(QuestRules, CatchObjectiveWordingFollowsAcceptance) {
    Catalogue cat;
    FakePlayer p;
    // Kind 1 asks for owned creatures: species 18, amount 1. The fake's owned map starts empty,
    // hence 0/1 below.
    auto q = withObjectives("1,18,1,0,0,0,39,31,Dittisham");
    EXPECT_FALSE(q->objectivesComplete(&p));
    ASSERT_EQ(q->uncompletedObjectivesAsArray(&p).size(), 1u);
    EXPECT_EQ(q->objectiveCompletionAsArray(&p), Texts{"Caught 0/1 Moxtail"});
    // The key is the record's default id. An available quest reads as an order with no progress
    // count; an active one counts what is owned.
    p.statuses[12] = QuestBase::STATUS_AVAILABLE;
    EXPECT_EQ(q->objectiveCompletionAsArray(&p), Texts{"Catch 1 Moxtail"});
    // Removing the entry makes the quest active again, since the fake answers active for an id it
    // has no status for.
    p.statuses.clear();
    p.owned[18] = 1;
    EXPECT_TRUE(q->objectivesComplete(&p));
    EXPECT_TRUE(q->uncompletedObjectivesAsArray(&p).empty());
    EXPECT_EQ(q->objectiveCompletionAsArray(&p), Texts{"Caught 1/1 Moxtail"});
}

TEST(QuestRules, EqualTextsAreMergedUnlessDuplicatesAreAllowed) {
    Catalogue cat;
    FakePlayer p;
    auto q = withObjectives("3,1,Jamestown|3,2,Jamestown|3,3,Jamestown|3,4,Jamestown|3,5,Jamestown", "Beat them");
    p.defeats = {{2, "Jamestown"}, {4, "Jamestown"}};
    // All five entries fall back on the summary. NPCs 1, 3 and 5 are open and give "Beat them"
    // three times, 2 and 4 give "(Complete)" twice, and equal lines collapse into one with a
    // count.
    EXPECT_EQ(q->objectiveCompletionAsArray(&p), (Texts{"Beat them x 3", "(Complete) x 2"}));
    // The third argument switches the merging off, leaving one line per objective: 3 open + 2
    // complete = 5.
    EXPECT_EQ(q->objectiveCompletionAsArray(&p, false, true).size(), 5u);
    EXPECT_EQ(q->uncompletedObjectivesAsArray(&p).size(), 3u);
    // This list ignores progress: NPCs 2 and 4 are already beaten and still appear, in the order
    // of the record.
    auto npcs = q->getNPCSToDefeat();
    ASSERT_EQ(npcs.size(), 5u);
    EXPECT_EQ(npcs[4].id, 5);
    EXPECT_EQ(npcs[4].map, "Jamestown");
}

TEST(QuestRules, FindItemAfterDefeatsIsNeitherShownNorListed) {
    Catalogue cat;
    FakePlayer p;
    auto q = withObjectives("3,9,Dittisham|3,10,Dittisham|3,11,Dittisham|4,85,3,0,0,0,1,1,Small Map", "Garden");
    EXPECT_EQ(q->objectiveCompletionAsArray(&p), Texts{"Garden x 3"});
    auto open = q->uncompletedObjectivesAsArray(&p);
    ASSERT_EQ(open.size(), 3u);
    for (const auto& o : open) EXPECT_EQ(o.type, QuestBase::QUEST_DEFEATNPC);
    // Hiding the find-item entry affects texts and the open list alone; the item is still required
    // and still blocks completion.
    EXPECT_TRUE(q->requiresItemToComplete(85, &p));
    p.defeats = {{9, "Dittisham"}, {10, "Dittisham"}, {11, "Dittisham"}};
    EXPECT_FALSE(q->objectivesComplete(&p));  // the items are still needed
    p.bag[85] = 3;
    EXPECT_TRUE(q->objectivesComplete(&p));
    EXPECT_FALSE(q->requiresItemToComplete(85, &p));

    // Without a defeat before it, a find-item objective reads and lists normally.
    auto alone = withObjectives("4,85,3", "Seeds");
    // The bag still holds 3 from above, which would meet this objective. One of three leaves it
    // open and reads 1/3.
    p.bag[85] = 1;
    EXPECT_EQ(alone->objectiveCompletionAsArray(&p), Texts{"Seeds - 1/3"});
    EXPECT_EQ(alone->uncompletedObjectivesAsArray(&p).size(), 1u);
}

TEST(QuestRules, OtherKindsTable) {
    Catalogue cat;
    FakePlayer p;
    eng::TraceCapture trace;
    auto arena = withObjectives("5,0,1");
    EXPECT_FALSE(arena->objectivesComplete(&p));
    // An arena objective is unmet yet not listed as open, so an empty open list must not be taken
    // as proof that the quest is complete.
    EXPECT_TRUE(arena->uncompletedObjectivesAsArray(&p).empty());
    EXPECT_EQ(arena->objectiveCompletionAsArray(&p), Texts{"Arena Battle Objectives - Under development"});
    EXPECT_TRUE(trace.contains("Objective for arena battles not included"));

    auto train = withObjectives("6,20,1", "Train hard");
    EXPECT_FALSE(train->objectivesComplete(&p));
    EXPECT_TRUE(train->uncompletedObjectivesAsArray(&p).empty());
    EXPECT_EQ(train->objectiveCompletionAsArray(&p), Texts{"Train hard"});
    p.bestLevel = 20;
    EXPECT_EQ(train->objectiveCompletionAsArray(&p), Texts{"(Complete)"});

    // Neither kind 11, kind 2 nor the unknown kind 77 holds up completion. Kind 11 is still listed
    // as open until the pair of NPC 4 and Greenway is among the defeats.
    auto dummy = withObjectives("11,4,Greenway|2,0,0|77,1,1", "Talk");
    EXPECT_TRUE(dummy->objectivesComplete(&p));
    EXPECT_EQ(dummy->uncompletedObjectivesAsArray(&p).size(), 1u);  // until NPC 4 is defeated
    EXPECT_EQ(dummy->objectiveCompletionAsArray(&p), Texts{"Talk"});  // all texts empty
    p.defeats = {{4, "Greenway"}};
    EXPECT_TRUE(dummy->uncompletedObjectivesAsArray(&p).empty());

    // Delivery entries count as met even with an empty bag. The quest items come one per entry,
    // not per unit: amounts 1 and 2 give two items, not three.
    auto deliver = withObjectives("10,80,1|10,81,2", "Deliver it");
    EXPECT_TRUE(deliver->objectivesComplete(&p));
    auto items = deliver->getQuestItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->name, "Parcel");
}

TEST(QuestRules, KillCountingStopsAtTheAmount) {
    Catalogue cat;
    FakePlayer p;
    auto q = withObjectives("8,74,5,0,0,0,28,34,Greenway");
    EXPECT_EQ(q->objectiveCompletionAsArray(&p), Texts{"Defeated 0/5 Lothea"});
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(q->addDefeatedCreature(74));
    // Calls one to five raise the count and answer true; the sixth is refused at 5/5. Species 18
    // is refused because no objective names it. The count lives in the quest, as the player is not
    // touched here.
    EXPECT_FALSE(q->addDefeatedCreature(74));
    EXPECT_FALSE(q->addDefeatedCreature(18));
    EXPECT_EQ(q->getQuestCreaturesKilled(74), 5);
    EXPECT_TRUE(q->objectivesComplete(&p));
    EXPECT_EQ(q->objectiveCompletionAsArray(&p), Texts{"Defeated 5/5 Lothea"});
    // Two kill objectives on one species share the quest's count, the first taking it first.
    auto two = withObjectives("8,74,1|8,74,2");
    // The amounts are not added up. A shared count of 2 meets both the 1 and the 2, so the third
    // kill is refused.
    EXPECT_TRUE(two->addDefeatedCreature(74));
    EXPECT_TRUE(two->addDefeatedCreature(74));
    EXPECT_FALSE(two->addDefeatedCreature(74));
}

TEST(QuestRules, DropsRollOncePerObjectiveAndCreature) {
    Catalogue cat;
    FakePlayer p;
    auto bagHolds = [&](std::int32_t id) { return p.hasItem(id); };
    // The fixed seed makes the rolls repeatable. One generator serves the whole test, so adding or
    // moving rolls shifts the sequence seen by the later loop.
    eng::Random rng(7);
    auto sure = withObjectives("9,82,3,100,45,0,20,14,Dittisham Peak");
    // Every Chicklit drops while the bag lacks items; the drops of one call are not counted.
    p.bag[82] = 2;
    // Two of three are held and both creatures of species 45 drop, so the bag could end at 4.
    // Species 18 gives nothing.
    EXPECT_EQ(sure->getQuestDropItems({45, 18, 45}, bagHolds, &rng), (std::vector<std::int32_t>{82, 82}));
    p.bag[82] = 3;
    EXPECT_TRUE(sure->getQuestDropItems({45}, bagHolds, &rng).empty());
    auto never = withObjectives("9,82,3");  // no chance and no species given: never drops
    p.bag.clear();
    // Species 0 is passed as well, so a missing species field that reads as 0 must not match it
    // and drop.
    EXPECT_TRUE(never->getQuestDropItems({45, 0}, bagHolds, &rng).empty());
    // A 50 % chance drops about half the time.
    auto half = withObjectives("9,89,1,50,34");
    int drops = 0;
    // The drops are not put in the bag, so it stays empty and each of the 1000 calls rolls again.
    // About 500 are expected, and the bounds leave 100 on either side.
    for (int i = 0; i < 1000; ++i) drops += static_cast<int>(half->getQuestDropItems({34}, bagHolds, &rng).size());
    EXPECT_GT(drops, 400);
    EXPECT_LT(drops, 600);
    // Details name the species and the chance.
    EXPECT_EQ(sure->objectiveCompletionAsArray(&p, true), Texts{"Found 0/3 Feather - From Chicklit100 % drop chance"});
}

TEST(QuestRules, HandInTakesObjectiveItemsAndStoresTheBag) {
    Catalogue cat;
    FakePlayer p;
    auto q = withObjectives("4,81,2|10,80,1|9,82,3,100,45|1,18,1");
    p.bag = {{81, 5}, {80, 1}, {82, 1}};
    q->removeObjectiveItemsFromPlayer(&p);
    EXPECT_EQ(p.hasItem(81), 3);
    EXPECT_EQ(p.hasItem(80), 0);
    EXPECT_EQ(p.hasItem(82), 1);  // fewer than asked: nothing taken
    // The bag is stored once per hand-in, not once per item taken.
    EXPECT_EQ(p.bagSaves, 1);
}

TEST(QuestRules, Rewards) {
    Catalogue cat;
    FakePlayer p;
    RecordSpec s;
    // The second field is the item or the coin amount, the third the item count. A count of 0
    // still gives one item, so the two entries for 46 add two, and 35 with count 2 is added twice.
    s.rewards = "3,46,0,0,0|3,46,0,0,0|3,35,2,0,0|2,50,0,0,0|5,0,0,0,0|3,999,1,0,0|1,7,1,0,0";
    auto q = quest(s);
    auto shown = q->rewards();
    ASSERT_EQ(shown.size(), 4u);  // 46, 46, 35, coins; the unknown item 999 and kinds 1 and 5 show nothing
    EXPECT_EQ(shown[2]->name, "Crystal");
    EXPECT_EQ(shown[3]->name, "");
    // Coins are shown as an item without a name whose softPrice carries the amount.
    EXPECT_EQ(shown[3]->softPrice, 50);
    p.coins = 10;
    EXPECT_TRUE(q->applyRewards(&p));
    EXPECT_EQ(p.coins, 60);
    EXPECT_EQ(p.added, (std::vector<std::int32_t>{46, 46, 35, 35}));
    EXPECT_EQ(p.endSequences, 1);

    // A full bag refuses the items; the coins stay given.
    FakePlayer full;
    full.bagRefuses = true;
    // False tells that the items were refused, not that nothing was given.
    EXPECT_FALSE(q->applyRewards(&full));
    EXPECT_EQ(full.coins, 50);
    // No items at all answers true; coins never overflow the 32-bit balance.
    RecordSpec c;
    c.rewards = "2,1000,0,0,0";
    FakePlayer rich;
    rich.coins = 2147483000;
    EXPECT_TRUE(quest(c)->applyRewards(&rich));
    // 2147483000 + 1000 would be 353 above the largest 32-bit value, so the balance stops at
    // 2147483647.
    EXPECT_EQ(rich.coins, 2147483647);
}

TEST(QuestRules, RequirementsAndNPCTexts) {
    FakePlayer p;
    RecordSpec s;
    s.requirements = "3,105,0,0,0";
    auto never = quest(s);
    EXPECT_EQ(never->preceedingQuest(), 105);
    EXPECT_EQ(never->canStart(&p), 0);
    // Every listed quest must be completed. The fake counts quest 0 as completed, so 12 alone
    // decides. canStart answers a number, with 0 meaning no.
    s.requirements = "3,12,0,0,0|3,0,0,0,0";
    auto after12 = quest(s);
    EXPECT_EQ(after12->canStart(&p), 0);
    p.completed.insert(12);
    EXPECT_EQ(after12->canStart(&p), 3);
    s.requirements = "";
    EXPECT_EQ(quest(s)->preceedingQuest(), 0);

    s.pre = "Offer one^Offer two";
    s.post = "Thanks one^Thanks two|0";
    auto q = quest(s);  // assigned by Dittisham 6, handed in to Greenway 2
    p.statuses[12] = QuestBase::STATUS_COMPLETE;
    // Speaker and state choose the text: the finishing NPC of a complete quest gives the closing
    // lines, split at "^" and without the "|0" tail, while the assigning NPC still gives the
    // middle text.
    EXPECT_EQ(*q->getTexts(&p, 2, "Greenway"), (Texts{"Thanks one", "Thanks two"}));
    EXPECT_EQ(*q->getTexts(&p, 6, "Dittisham"), Texts{"Busy"});
    EXPECT_EQ(q->getQuestStatusForNPC(&p, 2, "Greenway"), 2);
    // The id alone does not identify an NPC; number 2 in Dittisham is not the one in Greenway.
    EXPECT_EQ(q->getQuestStatusForNPC(&p, 2, "Dittisham"), 1);
    p.statuses[12] = QuestBase::STATUS_AVAILABLE;
    EXPECT_EQ(*q->getTexts(&p, 6, "Dittisham"), (Texts{"Offer one", "Offer two"}));
    EXPECT_TRUE(q->textsForQuestStatus(&p).empty());
    p.statuses[12] = QuestBase::STATUS_INACTIVE;
    EXPECT_FALSE(q->getTexts(&p, 2, "Greenway").has_value());
    // An inactive quest lists closing, offer and middle text in that order, with the "^" left
    // unsplit.
    EXPECT_EQ(q->textsForQuestStatus(&p), (Texts{"Thanks one^Thanks two", "Offer one^Offer two", "Busy"}));
}

TEST(QuestRules, TimedQuestFailsOnTheClock) {
    // A ten-minute quest accepted at T: its deadline is T + 600 on the game's clock.
    FakePlayer p;
    RecordSpec s;
    s.minutes = 10;
    s.objectives = "1,51,1,0,0,0,24,60,Bowden";
    auto q = quest(s);
    std::int64_t now = 1'700'000'000;
    q->completionTime = static_cast<std::int32_t>(now + q->timeToComplete * 60);
    int failed = 0;
    q->addEventListener("pe_on_quest_failed", &failed, "t", [&](const eng::Event&) { ++failed; });
    eng::TraceCapture trace;
    // The clock is passed in, so ten minutes run without waiting. Second 600 is the deadline
    // itself and still in time; at 601 the remainder is 600 - 601 = -1 and the quest fails.
    for (int second = 0; second <= 600; ++second) q->updateTime(now + second);
    EXPECT_EQ(failed, 0);
    q->updateTime(now + 601);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(q->timeRemaining(now + 601), -1);
}
