// The player's quest state: acceptance, deadlines, hand-ins, redo, kill counting and the quests
// save string.
#include "creatureinfo/CreatureDataRestable.h"
#include "events/PlayerEvent.h"
#include "game/player/PlayerTestWorld.h"
#include "quests/Quest.h"
#include "utils/base/Compressor.h"

using namespace playertest;

namespace {

// Takes quests through acceptance, objectives, hand-in, failure and redo on one player record, and
// compares the text it saves. Moving the clock with advance() changes nothing by itself: deadlines
// and redo delays are acted on when TickTimer::onFrame() runs. The save text lists active ids,
// then completed ids, each list closed by a bar, with any further state after them. Two event
// types are logged in order, but only for the record made in SetUp, since reload() replaces it
// without listening again.
class Quests : public PlayerTest {
protected:
    std::shared_ptr<PlayerData> rec;
    std::vector<std::string> events;
    void SetUp() override {
        PlayerTest::SetUp();
        rec = PlayerData::create();
        rec->loadCreaturesFromString("", true, false, 0);
        rec->addCreature(creature(1, 5));
        for (const char* t : {PlayerEvent::QUEST_FAILED, PlayerEvent::QUESTS_CHANGED})
            rec->addEventListener(t, this, "log", [this](const eng::Event& e) { events.push_back(e.type); });
    }
    void TearDown() override {
        // The listeners capture the fixture, so they are removed before the record is released.
        rec->removeListenersOf(this);
        rec.reset();
        PlayerTest::TearDown();
    }
    std::shared_ptr<Quest> q(int aID) { return quests->getQuestByID(aID); }
    // Shows what was last stored, not what the record holds now; questsToText() gives the latter.
    // The difference tells whether an action saved.
    std::string savedText() { return Compressor::UnCompress(store(0).getString("quests")); }
    // A fresh record that reads this one's quests save string (after the bag).
    void reload(const std::string& aPacked) {
        rec->removeListenersOf(this);
        rec->cleanUp();
        rec = PlayerData::create();
        rec->loadCreaturesFromString("", true, false, 0);
        rec->addCreature(creature(1, 5));
        // Comes last, because loading a handed-in quest can put an item into the bag.
        rec->loadQuestsFromString(aPacked);
    }
    // Handing in as the NPC dialog does, at the current time.
    void handIn(int aID) { rec->setQuestComplete(q(aID), now(), true); }
};

}  // namespace

TEST_F(Quests, StatusAndAcceptance) {
    EXPECT_EQ(rec->questStatus(*q(12)), QuestBase::STATUS_AVAILABLE);
    EXPECT_EQ(rec->questStatus(*q(25)), QuestBase::STATUS_INACTIVE);  // needs 12 handed in
    EXPECT_FALSE(rec->addQuest(q(25)));
    ASSERT_TRUE(rec->addQuest(q(12)));
    EXPECT_EQ(rec->questStatus(*q(12)), QuestBase::STATUS_ACTIVE);
    EXPECT_FALSE(rec->addQuest(q(12)));  // a second time
    rec->defeatNPC(4, "Greenway", "Tom", 0);
    // Complete means that the objectives are met but the quest is not yet handed in. After the
    // hand-in the status is inactive again, the same as for a locked quest, and questIsComplete()
    // tells the two apart.
    EXPECT_EQ(rec->questStatus(*q(12)), QuestBase::STATUS_COMPLETE);
    handIn(12);
    EXPECT_EQ(rec->questStatus(*q(12)), QuestBase::STATUS_INACTIVE);
    EXPECT_TRUE(rec->questIsComplete(12));
    EXPECT_TRUE(rec->hasCompletedQuest(0));
    EXPECT_EQ(rec->questStatus(*q(25)), QuestBase::STATUS_AVAILABLE);
    EXPECT_EQ(savedText(), "|12|");  // no redo delay: no "-"
}

// Ids listed more than once, ids no record has, and completion times given twice: what a long
// or repeated save string reads as.
TEST_F(Quests, RepeatedAndUnknownIDsReadAsOnce) {
    const std::int32_t t = now() - 60;
    // A completed id may carry its time after a dash, in base 36. Quest 25 comes first with t - 5
    // and then with t, and 777 has no record in the table.
    reload(Compressor::Compress("12,12,31,777|25-" + eng::num::toBase36(t - 5) + ",777,25-" + eng::num::toBase36(t) +
                                ",777|"));
    EXPECT_TRUE(rec->questIsActive(12));
    EXPECT_TRUE(rec->questIsActive(31));
    EXPECT_TRUE(rec->questIsComplete(25));
    EXPECT_TRUE(rec->questIsComplete(777));  // known complete, though the table lacks it
    EXPECT_EQ(rec->completionTimeOf(25), t);  // the later entry wins
    EXPECT_EQ(rec->definatelyCompleted(), (std::vector<std::int32_t>{25, 777}));
    EXPECT_EQ(savedText(), "");  // reading stores nothing
    rec->saveQuests();
    // The doubled 12 was dropped from the active list, but the doubled 25 is kept among the
    // completed ones; definatelyCompleted() lists each id once.
    EXPECT_EQ(savedText(), "12,31|25,25,777|");  // a quest listed twice is held twice, as it was read
}

TEST_F(Quests, ADeliveryIsGivenOnlyWhenMissing) {
    ASSERT_TRUE(rec->addQuest(q(31)));
    EXPECT_EQ(rec->hasItem(PARCEL), 1);
    reload(Compressor::Compress(""));
    // The bag already holds the parcel before the quest is accepted, so acceptance adds none and
    // the count stays at 1 instead of 2.
    rec->myInventory()->addItem(PARCEL);
    ASSERT_TRUE(rec->addQuest(q(31)));
    EXPECT_EQ(rec->hasItem(PARCEL), 1);
}

TEST_F(Quests, ATimedQuestFailsAfterItsDeadline) {
    handIn(12);
    const std::int32_t t = now();
    ASSERT_TRUE(rec->addQuest(q(25)));
    EXPECT_EQ(q(25)->completionTime, t + 600);
    rec->defeatNPC(4, "Greenway", "Tom", 0);
    advance(600);
    // At exactly 600 seconds the quest is still active; the deadline has to be passed, so it fails
    // on the tick one second later.
    TickTimer::onFrame(1001);
    EXPECT_TRUE(rec->questIsActive(25));
    advance(1);
    // Drops what acceptance and the defeat may have logged, so the comparison below sees the
    // failure alone, in its order.
    events.clear();
    TickTimer::onFrame(1001);
    EXPECT_FALSE(rec->questIsActive(25));
    EXPECT_EQ(events, (std::vector<std::string>{PlayerEvent::QUEST_FAILED, PlayerEvent::QUESTS_CHANGED}));
    EXPECT_EQ(CreatureDataRestable::shownMessage(), "HURRY FAILED");
    EXPECT_EQ(savedText(), "|12|");
    // Accepting it again gives a new deadline.
    ASSERT_TRUE(rec->addQuest(q(25)));
    EXPECT_EQ(q(25)->completionTime, now() + 600);
}

TEST_F(Quests, AFailedQuestsNPCsMustBeBeatenAgain) {
    ASSERT_TRUE(rec->addQuest(q(12)));
    rec->defeatNPC(4, "Greenway", "Tom", 0);
    q(12)->completionTime = now() - 1;  // a passed deadline, as a saved one can be
    TickTimer::onFrame(1001);
    // Failing also forgets the defeat that counted for the quest, otherwise the objective would be
    // met as soon as the quest was accepted again.
    EXPECT_FALSE(rec->hasDefeated(4, "Greenway"));
}

TEST_F(Quests, KillsCountForActiveQuestsAndStore) {
    handIn(12);
    ASSERT_TRUE(rec->addQuest(q(25)));
    // A marker that any save would overwrite: it survives the defeat of species 5, which no active
    // quest asks for, and is gone after species 3.
    store(0).set("quests", eng::Value("x"));
    rec->addWildCreatureDefeat(5);  // not asked for
    EXPECT_EQ(store(0).getString("quests"), "x");
    rec->addWildCreatureDefeat(3);
    EXPECT_NE(store(0).getString("quests"), "x");
    EXPECT_EQ(q(25)->questCreaturesKilled(3), 1);
}

TEST_F(Quests, ARepeatableQuestComesBackAfterItsDelay) {
    ASSERT_TRUE(rec->addQuest(q(30)));
    rec->defeatNPC(7, "Dittisham", "Ann", 0);
    const std::int32_t t = now();
    handIn(30);
    // This quest can be repeated, so its hand-in time is saved with the id, unlike that of quest
    // 12.
    EXPECT_EQ(savedText(), "|30-" + eng::num::toBase36(t) + "|");
    EXPECT_EQ(rec->getTimeTillReAttemptQuest(30), "24 hours till you can reattempt the quest");
    // One tick falls a second before the delay is over and one exactly at 24 hours. The second
    // brings the quest back, forgets its beaten NPC and saves two empty lists.
    advance(24 * 3600 - 1);
    TickTimer::onFrame(1001);
    advance(1);
    TickTimer::onFrame(1001);
    EXPECT_FALSE(rec->questIsComplete(30));
    EXPECT_FALSE(rec->hasDefeated(7, "Dittisham"));
    EXPECT_EQ(rec->questStatus(*q(30)), QuestBase::STATUS_AVAILABLE);
    EXPECT_EQ(savedText(), "||");
}

TEST_F(Quests, ARepeatableQuestAtLoad) {
    // Loading is more lenient than the tick. With the 10 extra seconds, 25 hours back is dropped
    // at load, while 24 hours back (86410 seconds) survives the load and goes at the first tick.
    // Two hours back stays through both.
    const std::vector<std::pair<int, bool>> hoursBack = {{25, false}, {24, true}, {2, true}};
    for (auto [hours, stays] : hoursBack) {
        const std::string save = Compressor::Compress("|30-" + eng::num::toBase36(now() - hours * 3600 - 10) + "|");
        reload(save);
        EXPECT_EQ(rec->questIsComplete(30), stays) << hours;
        TickTimer::onFrame(1001);
        EXPECT_EQ(rec->questIsComplete(30), hours < 24) << hours;
    }
}

TEST_F(Quests, TheSaveStringWritesAndReadsBack) {
    handIn(12);
    ASSERT_TRUE(rec->addQuest(q(25)));
    ASSERT_TRUE(rec->addQuest(q(31)));
    rec->addWildCreatureDefeat(3);
    rec->setQuestComplete(nullptr, now(), true);  // no such quest: nothing
    const std::string text = rec->questsToText();
    // The first nine characters hold the two id lists; what follows is checked by reading it back
    // and writing it again.
    EXPECT_EQ(text.substr(0, 9), "25,31|12|");
    // Copied before the reload, so the comparison has a value from before the text was read.
    const std::int32_t deadline = q(25)->completionTime;
    reload(Compressor::Compress(text));
    EXPECT_EQ(rec->questsToText(), text);
    EXPECT_EQ(rec->getQuestByID(25)->completionTime, deadline);
    EXPECT_EQ(rec->getQuestByID(25)->questCreaturesKilled(3), 1);
}

TEST_F(Quests, UnknownCompletedIdsStayAndAnEmptyTextReadsQuest55) {
    reload(Compressor::Compress("12,31|999,143|"));
    // Completed ids are written in ascending order, not as they were read, and 999 is kept
    // although nothing more is known about it.
    EXPECT_EQ(rec->questsToText(), "12,31|143,999|");
    EXPECT_TRUE(rec->questIsComplete(999));
    reload("");
    EXPECT_TRUE(rec->activeQuests().empty());  // 55 needs 53 handed in
    // Id 0 counts as completed even when nothing has been handed in.
    EXPECT_TRUE(rec->hasCompletedQuest(0));
    EXPECT_TRUE(rec->questIsComplete(0));
}

TEST_F(Quests, LoadingAHandedInKeyQuestGivesTheKeyBack) {
    reload(Compressor::Compress("|143|"));
    EXPECT_EQ(rec->hasItem(KEY_ITEM), 1);
    // The doubled id is held twice, but the key is given once: loading adds it only when the bag
    // lacks it.
    reload(Compressor::Compress("|143,143|"));
    EXPECT_EQ(rec->completedQuests().size(), 2u);
    EXPECT_EQ(rec->hasItem(KEY_ITEM), 1);
}

TEST_F(Quests, AnActiveIdThatIsAlsoCompletedStaysCompletedOnly) {
    // The same id stands in both lists; the completed one wins, so a finished quest does not
    // become active again.
    reload(Compressor::Compress("12|12|"));
    EXPECT_FALSE(rec->questIsActive(12));
    EXPECT_TRUE(rec->questIsComplete(12));
}

TEST_F(Quests, TheStoredLiveQuestPicksTheIndex) {
    // Has to be stored before the reload, which looks it up while reading. Quest 31 is second in
    // the active list, hence index 1.
    GameStateUtility::liveQuest(31);
    reload(Compressor::Compress("12,31||"));
    EXPECT_EQ(rec->liveQuestIndex, 1);
    EXPECT_EQ(rec->getActiveQuest()->questID, 31);
}
