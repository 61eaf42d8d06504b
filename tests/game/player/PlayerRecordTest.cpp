// The record's root (currencies, NPC defeats), the roster and seen table, the factory and the
// clean-up.
#include "events/CreatureEvent.h"
#include "events/PlayerEvent.h"
#include "game/player/PlayerTestWorld.h"
#include "utils/base/Compressor.h"

using namespace playertest;

namespace {

// Puts one player record through its money, name, defeat, roster, seen-table and lifetime calls,
// and judges the result by slot layout, by the text stored for save slot 2 and by the events
// raised. SetUp chooses the slot, creates the record and loads an empty roster before it starts
// listening, so the log holds what the tests themselves cause. Creation throws while
// PlayerData::ref is set, so tests that need a second record empty ref first, clean the second one
// up and then put rec back. Planted marker texts in the store show whether a call wrote or left
// the key alone.
class Record : public PlayerTest {
protected:
    // Owns the record independently of PlayerData::ref, so it stays alive while a test empties ref
    // to make a second one.
    std::shared_ptr<PlayerData> rec;
    // Grows in step with params: the same index in both describes one event.
    std::vector<std::string> events;
    std::vector<eng::ValueMap> params;

    void SetUp() override {
        PlayerTest::SetUp();
        // Must agree with slot(), which reads store 2; with another index the record's saves would
        // not be where the tests look.
        GameStateUtility::GAME_STATE_INDEX = 2;
        rec = PlayerData::create();
        rec->loadCreaturesFromString("", true, false, 0);
        for (const char* t : {PlayerEvent::SOFT_CURRENCY_CHANGE, PlayerEvent::PREMIUM_CURRENCY_CHANGE,
                              PlayerEvent::CREATURES_REORDERED, PlayerEvent::DATA_CHANGED,
                              PlayerEvent::PLAYER_STAT_CREATURES_CAUGHT_CHANGE,
                              PlayerEvent::PLAYER_STAT_CREATURES_CAUGHT_CHANGE_FIRE})
            rec->addEventListener(t, this, "log", [this](const eng::Event& e) {
                events.push_back(e.type);
                params.push_back(e.params);
            });
    }
    void TearDown() override {
        // The listeners capture this fixture, so they have to go before it does. The check covers
        // a set-up that stopped before the record was made.
        if (rec) rec->removeListenersOf(this);
        rec.reset();
        PlayerTest::TearDown();
    }
    eng::KeyValueStore& slot() { return store(2); }
    std::string stored(const char* aKey) { return slot().getString(aKey); }
    // The slots as species ids, 0 for an empty slot.
    std::vector<int> layout() {
        std::vector<int> out;
        for (auto& c : rec->slots()) out.push_back(c ? c->breed() : 0);
        return out;
    }
};

}  // namespace

// ---- root

TEST_F(Record, EveryCurrencyAssignmentStoresAndAnnouncesThePreviousBalance) {
    rec->setSoftCurrency(100);
    // The marker would survive if assigning an unchanged balance were skipped; finding "100|0"
    // again proves a second write.
    slot().set("money", eng::Value("x"));
    rec->setSoftCurrency(100);
    EXPECT_EQ(stored("money"), "100|0");
    // Both balances share one key, soft first. The hard balance starts at 0, so adding 7 rewrites
    // the text as "100|7" with the soft part intact.
    rec->setHardCurrency(rec->hardCurrency() + 7);
    EXPECT_EQ(stored("money"), "100|7");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1], PlayerEvent::SOFT_CURRENCY_CHANGE);
    // The second assignment went from 100 to 100, so its old value is 100 and the event is raised
    // without any real change.
    EXPECT_EQ(params[1].at("old").asNumber(), 100);
    EXPECT_EQ(events[2], PlayerEvent::PREMIUM_CURRENCY_CHANGE);
    EXPECT_EQ(params[2].at("old").asNumber(), 0);
}

TEST_F(Record, AnEmptyNameStaysInTheRecordOnly) {
    rec->setName("Ana");
    rec->setName("");
    EXPECT_EQ(rec->name(), "");
    EXPECT_EQ(stored("playerName"), "Ana");
}

TEST_F(Record, NPCDefeatsListWriteAndRead) {
    // A defeat is identified by its number and map together; the last figure is 1 for a repeatable
    // one.
    rec->defeatNPC(4, "Greenway", "Tom", 0);
    rec->defeatNPC(4, "Greenway", "Other", 1);  // already listed: nothing changes
    rec->defeatNPC(7, "Greenway", "Rep", 1);
    // The name contains the separator, so this entry has five comma-separated pieces when read
    // back instead of four.
    rec->defeatNPC(8, "Greenway", "Smith, Jr", 0);
    // With false as the last argument the defeat joins the list but is not written: four entries
    // in memory, three in the stored text.
    rec->defeatNPC(0, "Greenway", "Nobody", 0, false);
    ASSERT_EQ(rec->npcDefeats().size(), 4u);
    EXPECT_EQ(Compressor::UnCompress(stored("npcDefeats")), "4,Greenway,Tom,0|7,Greenway,Rep,1|8,Greenway,Smith, Jr,0|");

    PlayerData::ref.reset();  // a second record of its own, without `ref`
    auto other = std::shared_ptr<PlayerData>(PlayerData::create());
    other->loadNPCVictories(stored("npcDefeats"));
    ASSERT_EQ(other->npcDefeats().size(), 1u);  // the repeatable one and the one with a "," are dropped
    EXPECT_EQ(other->npcDefeats()[0], (PlayerDataBase::NPCDefeat{4, "Greenway", "Tom", 0}));
    // Text that cannot be unpacked leaves the list as it was.
    other->loadNPCVictories("not packed text");
    EXPECT_EQ(other->npcDefeats().size(), 1u);
    // Pairs listed already, or twice in the string, are read once; the list is not emptied first.
    other->loadNPCVictories(Compressor::Compress("4,Greenway,Again,0|5,Bowden,Ann,0|5,Bowden,Ann,0|4,Bowden,Bo,0|"));
    // Four entries go in and two are added. Number 4 with Bowden is new because its map differs,
    // while 4 with Greenway keeps the name Tom.
    EXPECT_EQ(other->npcDefeats(), (std::vector<PlayerDataBase::NPCDefeat>{{4, "Greenway", "Tom", 0},
                                                                          {5, "Bowden", "Ann", 0},
                                                                          {4, "Bowden", "Bo", 0}}));
    // Cleaning up leaves ref empty, so rec must be put back after this call.
    other->cleanUp();
    PlayerData::ref = rec;
}

TEST_F(Record, RepeatableDefeatsGoWithTheMapAndRemovalAlwaysStores) {
    rec->setLastMap("Greenway");
    rec->defeatNPC(7, "Greenway", "Rep", 1);
    // Stands in for the stored list, so that the next steps reveal which of them write it.
    slot().set("npcDefeats", eng::Value("kept"));
    rec->setLastMap("Greenway");  // same map: stored again, defeats kept
    EXPECT_TRUE(rec->hasDefeated(7, "Greenway"));
    rec->setLastMap("Dittisham");
    EXPECT_FALSE(rec->hasDefeated(7, "Greenway"));
    EXPECT_EQ(stored("npcDefeats"), "kept");  // emptied list: not stored
    EXPECT_EQ(stored("lastMap"), "Dittisham");
    // Nothing matches, yet the list is written: the marker gives way to a packed empty text.
    rec->removeDefeatNPC(3, "Nowhere");
    EXPECT_EQ(Compressor::UnCompress(stored("npcDefeats")), "");
}

// ---- roster

TEST_F(Record, CatchesFillTheFirstGapRewardsAppend) {
    rec->addCreature(creature(1, 5));
    rec->addCreature(creature(3, 5));
    // Moving index 1 to 3 lengthens the list and leaves slots 1 and 2 empty, giving the catch a
    // gap to fill.
    rec->reOrderCreatures(1, 3);  // [A, _, _, B]: gaps close only behind a creature
    EXPECT_EQ(layout(), (std::vector<int>{1, 0, 0, 3}));
    events.clear();
    // The catch takes slot 1, the first of the two gaps.
    rec->addWildCreature(creature(4, 5));
    EXPECT_EQ(layout(), (std::vector<int>{1, 4, 0, 3}));
    // The record's own listener stores the roster and raises "pe_data_changed" inside the dispatch.
    EXPECT_EQ(events, (std::vector<std::string>{PlayerEvent::DATA_CHANGED, PlayerEvent::CREATURES_REORDERED,
                                                PlayerEvent::PLAYER_STAT_CREATURES_CAUGHT_CHANGE,
                                                PlayerEvent::PLAYER_STAT_CREATURES_CAUGHT_CHANGE_FIRE}));
    // Unlike a catch, this goes to the end, index 4, although slot 2 is still empty.
    rec->addCreature(creature(5, 5));
    EXPECT_EQ(layout(), (std::vector<int>{1, 4, 0, 3, 5}));
    // Every creature rests on the ranch clock, caught ones too.
    EXPECT_EQ(TickTimer::tenSecondTickerCount(), 4u);
}

TEST_F(Record, AddedCreaturesGetUniqueIdsAndTheRanch) {
    auto a = creature(1, 5), b = creature(3, 5), c = creature(4, 5);
    // Two creatures share the id 8 on purpose. The clash is settled when the second of them is
    // added, which moves it to 9.
    a->setId(7), b->setId(8), c->setId(8);
    rec->addCreature(a);
    rec->addCreature(b);
    rec->addCreature(c);
    EXPECT_EQ(c->id(), 9);
    EXPECT_EQ(c->ownerID(), 1);
    EXPECT_EQ(c->homeRanch(), 1);
}

TEST_F(Record, ReleasingAndReordering) {
    auto a = creature(1, 5), b = creature(3, 5), c = creature(4, 5);
    // A creature that is not in the roster cannot be removed, and the call reports false.
    EXPECT_FALSE(rec->removeCreature(a));
    rec->addCreature(a);
    EXPECT_FALSE(rec->removeCreature(a));  // the last creature stays
    rec->addCreature(b);
    rec->addCreature(c);
    EXPECT_TRUE(rec->removeCreature(b));
    EXPECT_EQ(layout(), (std::vector<int>{1, 4}));
    // A released creature loses its ranch but remains usable by its holder, so it can be added
    // again below.
    EXPECT_EQ(b->homeRanch(), -1);
    rec->addCreature(b);
    // The move first gives [_, C, B, _, A]; the first three slots then close up, while the gap
    // before A stays.
    rec->reOrderCreatures(0, 4);  // [A, C, B] -> [C, B, _, _, A]
    EXPECT_EQ(layout(), (std::vector<int>{4, 3, 0, 0, 1}));
    // Slot 2 is empty as well but is passed over, because the search starts at index 3. A leaves
    // slot 4 empty behind it.
    rec->reOrderCreatures(4, -1);  // to the first empty slot from 3 on
    EXPECT_EQ(layout(), (std::vector<int>{4, 3, 0, 1, 0}));
    auto& slots = rec->getCreaturesAndSlots();
    EXPECT_EQ(slots.size(), 5u);
}

TEST_F(Record, TheTeamKeepsNoGaps) {
    rec->addCreature(creature(1, 5));
    rec->reOrderCreatures(0, 2);  // the only creature to the third place comes back to the first
    EXPECT_EQ(layout(), (std::vector<int>{1, 0, 0}));
    rec->addWildCreature(creature(3, 5));
    EXPECT_EQ(layout(), (std::vector<int>{1, 3, 0}));
    rec->reOrderCreatures(0, 2);  // [_, 3, 1] closes up
    EXPECT_EQ(layout(), (std::vector<int>{3, 1, 0}));
}

TEST_F(Record, NormalisedSlotsAndTheBattleTeam) {
    auto a = creature(1, 20), b = creature(3, 7), c = creature(4, 30);
    rec->addCreature(a);
    rec->addCreature(b);
    rec->addCreature(c);
    // Called for its effect: the list of three is extended with empty slots to five.
    rec->getCreaturesAndSlots();
    EXPECT_EQ(layout(), (std::vector<int>{1, 3, 4, 0, 0}));
    b->setResting(1);
    auto team = rec->getCreaturesForBattle(true);
    // The resting creature is left out, the others move up in roster order and the team is filled
    // to three with null. The count below therefore says 2, not 3.
    EXPECT_EQ(team, (std::vector<std::shared_ptr<CreatureData>>{a, c, nullptr}));
    EXPECT_EQ(rec->getCreaturesCountForBattle(true), 2);
    EXPECT_EQ(rec->highCreatureLevel(), 30);
    EXPECT_TRUE(rec->hasCreatureOfAtLeastLevel(30));
    EXPECT_FALSE(rec->hasCreatureOfAtLeastLevel(31));
    // Neighbours wrap round: after the last creature comes the first, and before the first comes
    // the last.
    EXPECT_EQ(rec->getNextCreature(c), a);
    EXPECT_EQ(rec->getPreviousCreature(a), c);
    EXPECT_EQ(rec->getNextCreature(creature(1, 1)), a);
    // A stranger stands just before slot 0: the one before it is the last.
    EXPECT_EQ(rec->getPreviousCreature(creature(1, 1)), c);
}

TEST_F(Record, SeenTableCountsSpecies) {
    rec->addCreature(creature(1, 5));
    rec->addCreature(creature(1, 6));
    // Marking an owned species as seen must not take away its owned state, which is checked next.
    rec->seenCreature(1);
    rec->seenCreature(10);
    EXPECT_TRUE(rec->hasOwnedCreature(1));
    EXPECT_FALSE(rec->hasOwnedCreature(10));
    EXPECT_TRUE(rec->hasSeenCreature(10));
    EXPECT_FALSE(rec->hasSeenCreature(12));
    // Counts species, so two creatures of species 1 give 1, where ownsCreature gives 2.
    EXPECT_EQ(rec->caughtCreatures(), 1);
    EXPECT_EQ(rec->ownsCreature(1), 2);
    EXPECT_EQ(rec->getCreaturesOfType(-1).size(), 1u);
}

TEST_F(Record, TheRosterIsStoredOnChangeOnlyAndNeverEmpty) {
    // Saving an empty roster leaves the key absent, so no empty text can replace a stored roster.
    rec->saveCreatures();
    EXPECT_FALSE(slot().has("creatures"));
    auto a = creature(1, 5);
    rec->addCreature(a);
    const std::string first = stored("creatures");
    ASSERT_FALSE(first.empty());
    slot().set("creatures", eng::Value("marker"));
    rec->saveCreatures();
    EXPECT_EQ(stored("creatures"), "marker");  // unchanged: not stored again
    a->setName("Bud");                         // a change notice stores at once
    EXPECT_NE(stored("creatures"), "marker");
    // The text must differ from the first one too, which shows that the new name is part of what
    // is stored.
    EXPECT_NE(stored("creatures"), first);
}

TEST_F(Record, TheFreeInstaHealFlagDependsOnTheFieldCount) {
    // Builds a packed roster whose first two parts are empty and whose third has the given number
    // of zeros: 4 gives "||0,0,0,0".
    auto p2 = [](int aFields) {
        std::string t;
        for (int i = 0; i < aFields; ++i) t += (i ? "," : "") + std::string("0");
        return Compressor::Compress("|" + std::string() + "|" + t);
    };
    // Field count and expected flag. The fields are all zero, so the flag can come from their
    // number alone.
    const std::vector<std::pair<int, int>> cases = {{4, 0}, {11, 1}, {13, 1}};
    for (auto [fields, flag] : cases) {
        PlayerData::ref.reset();
        auto r = PlayerData::create();
        r->loadCreaturesFromString(p2(fields), false, false, 0);
        EXPECT_EQ(r->freeInstaHeal, flag) << fields;
        r->cleanUp();
    }
    PlayerData::ref = rec;
}

TEST_F(Record, DroppedRosterEntriesAndTheDelayedStore) {
    auto a = creature(1, 5);
    auto noSpecies = std::make_shared<CreatureData>();
    // The creature list has three entries: a real one, an empty one that becomes a gap, and one
    // without a species.
    const std::string roster = Compressor::Compress(a->toString() + ",," + noSpecies->toString() + "||");
    PlayerData::ref.reset();
    auto r = PlayerData::create();
    r->loadCreaturesFromString(roster, true, false, 0);
    ASSERT_EQ(r->slots().size(), 2u);  // A and the empty slot; the entry of no species takes none
    EXPECT_EQ(r->slots()[0]->breed(), 1);
    EXPECT_FALSE(slot().has("creatures"));  // reading stores nothing ...
    ASSERT_FALSE(delayed.empty());
    EXPECT_EQ(delayed.back().first, 5);
    runDelayed();  // ... the planned store 5 s later does
    EXPECT_TRUE(slot().has("creatures"));
    r->cleanUp();
    PlayerData::ref = rec;
}

TEST_F(Record, HealingTheRosterStores) {
    auto a = creature(1, 20);
    rec->addCreature(a);
    // Health, status, rest and energy are all moved off their healed values, so each check below
    // depends on the healing.
    a->setHp(1);
    a->setStatusEffects(CreatureDataBase::STATUS_BURNED);
    a->setResting(1);
    a->setEnergy(10);
    rec->healCreatures();
    EXPECT_EQ(a->hp(), a->maxHP());
    EXPECT_EQ(a->statusEffects(), 0);
    EXPECT_EQ(a->resting(), 0);
    EXPECT_EQ(a->energy(), 100);
}

// ---- factory and clean-up

TEST_F(Record, ASecondRecordIsRefusedWithoutTouchingTheFirst) {
    rec->setName("Ana");
    // Caught by hand rather than with a throw macro, so that the message can be compared as well.
    try {
        PlayerData::create();
        FAIL() << "a second record was made";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "PlayerData already created");
    }
    // The refusal happens before shared state changes: ref, the hook and the ticker still belong
    // to the first record.
    EXPECT_EQ(PlayerData::ref, rec);
    EXPECT_EQ(GameStateHooks::record(), rec.get());
    EXPECT_TRUE(TickTimer::hasSecondTicker(rec.get(), "onTimerCreatures"));
    // It is ref that blocks creation, not the life of the old object: rec still exists when the
    // next record is made.
    rec->cleanUp();
    EXPECT_EQ(PlayerData::ref, nullptr);
    auto next = PlayerData::create();
    EXPECT_EQ(PlayerData::ref, next);
    next->cleanUp();
}

TEST_F(Record, CleanUpUnhangsEveryTickerAndListener) {
    auto a = creature(1, 5), b = creature(4, 5);
    rec->addCreature(a);
    rec->addWildCreature(b);
    ASSERT_TRUE(rec->addQuest(quests->getQuestByID(12)));
    // The quest and bag are held here because the record lets go of them, and their listener
    // counts are read afterwards.
    auto quest = rec->activeQuests().front();
    auto bag = rec->myInventory();
    rec->removeListenersOf(this);
    // Without tickers beforehand, the zero counts after the clean-up would prove nothing.
    ASSERT_GT(TickTimer::secondTickerCount(), 0u);

    rec->cleanUp();
    EXPECT_EQ(PlayerData::ref, nullptr);
    EXPECT_EQ(TickTimer::secondTickerCount(), 0u);
    EXPECT_EQ(TickTimer::tenSecondTickerCount(), 0u);
    EXPECT_EQ(rec->listenerCount(), 0u);
    EXPECT_EQ(a->listenerCount(), 0u);
    EXPECT_EQ(quest->listenerCount(), 0u);
    EXPECT_EQ(bag->listenerCount(), 0u);
    EXPECT_EQ(rec->myInventory(), nullptr);
    EXPECT_TRUE(rec->slots().empty());
    EXPECT_TRUE(rec->activeQuests().empty());
    // This hook and the achievement table are class-wide, so they would outlast the record if the
    // clean-up left them filled.
    EXPECT_FALSE(PlayerInventory::addCreatureToRoster);
    EXPECT_TRUE(PlayerDataWithAchievements::achievementsList().empty());
    rec->cleanUp();  // a second clean-up does no harm
    a->setName("After");  // a released creature no longer reaches the record
}

TEST_F(Record, DamagedRosterStringsLoadWhatTheyCan) {
    // One text is not packed, one holds separators alone, and one has entries that are malformed
    // or far too long for a number.
    const std::vector<std::string> damaged = {
        "not packed text", Compressor::Compress("|||"), Compressor::Compress("garbage,|z!q,!,|zzzzzzzzzzzzzzzzzzzz,-zzzzzzzzzzzzzzzz,zzzzzzzzzzzzz,zzzzzzzzzzzzzzzzzz")};
    for (auto& text : damaged) {
        PlayerData::ref.reset();
        auto r = PlayerData::create();
        r->loadCreaturesFromString(text, true, false, 0);
        EXPECT_EQ(r->creatureCount(), 0) << text;
        // A boost and a timer pass run on whatever was read, so the record must still work after a
        // failed load.
        r->xpBoost(10, 60);
        r->onTimerCreatures();
        r->cleanUp();
    }
    PlayerData::ref = rec;
}
