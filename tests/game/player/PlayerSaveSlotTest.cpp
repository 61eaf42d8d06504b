// A save slot written through every setter the player record uses, then loaded back into a new
// record, from the key-value store and from the SQL row.
#include "game/player/PlayerTestWorld.h"

using namespace playertest;

namespace {

// Plays one game in slot 1, freezes its values in a Snapshot and compares them with a record
// loaded afterwards, either from the key-value store or from the SQL row. Snapshot copies what it
// reads, so it outlasts the record that the load replaces. playOneGame moves the values away from
// those of a new game so that a lost one shows, and expected() removes the defeats a load drops.
// The SQL tests call settle() before they look at rows or answers. The last tests alter single
// keys and check what loading leaves untouched.
struct Snapshot {
    std::string name, lastMap, gender, roster, quests;
    std::int32_t ruvurori = 0, soft = 0, hard = 0;
    std::vector<PlayerDataBase::NPCDefeat> defeats;
    std::array<std::int32_t, 24> stats{};
    std::vector<InventoryPair> bag;
    std::map<std::int32_t, std::int32_t> seen;
    std::int32_t repel = 0, liveQuest = 0;
    double xpBoost = 0;
    bool sharing = false;

    // A new member has to be filled here as well: left at its default it would be equal on both
    // sides, and the comparison would check nothing.
    static Snapshot of(PlayerData& r) {
        Snapshot s;
        s.name = r.name(), s.lastMap = r.lastMap(), s.gender = r.gender(), s.roster = r.creaturesToString();
        s.quests = r.questsToText(), s.ruvurori = r.ruvuroriDone, s.soft = r.softCurrency(), s.hard = r.hardCurrency();
        s.defeats = r.npcDefeats(), s.stats = r.statValues(), s.bag = r.myInventory()->allItems(), s.seen = r.seenTable();
        s.repel = r.repellant(), s.xpBoost = r.getXPBoost(), s.sharing = r.sharingXP(), s.liveQuest = r.liveQuestIndex;
        return s;
    }
    bool operator==(const Snapshot&) const = default;
};

// GoogleTest finds this by argument type and uses it in failure messages. It prints three of the
// members, so two snapshots that differ elsewhere can look alike there.
void PrintTo(const Snapshot& s, std::ostream* os) { *os << s.name << "/" << s.lastMap << "/" << s.quests; }

class SaveSlot : public PlayerTest {
protected:
    // A new game in slot 1, then every setter the record uses.
    std::shared_ptr<PlayerData> playOneGame() {
        // The slot is still empty, so this starts a new game, recognised by its first map.
        GameStateUtility::loadGameState(1);
        auto rec = PlayerData::ref;
        EXPECT_TRUE(rec);
        EXPECT_EQ(rec->lastMap(), "Tutorial");
        rec->setName("Ana");
        rec->setGender("f");
        // Takes no argument, so the gender has to be set before it is called.
        GameStateUtility::saveGender();
        rec->setLastMap("Dittisham");
        rec->addCreature(creature(1, 12), true);
        rec->addCreature(creature(3, 8));
        rec->addWildCreature(creature(4, 5));
        // Moves the third creature to index 5, giving [1, 3, _, _, _, 4]: six slots with a gap
        // that must survive the load.
        rec->reOrderCreatures(2, 5);
        rec->seenCreature(10);
        rec->creatureRepel(30, 600);
        rec->xpBoost(10, 3600);
        rec->shareXP(7200);
        rec->setSoftCurrency(250);
        rec->setHardCurrency(12);
        rec->defeatNPC(4, "Greenway", "Tom", 0);
        // Repeatable, so it is in the record but is removed from the expected snapshot.
        rec->defeatNPC(9, "Greenway", "Rep", 1);
        rec->addToWildBattlesEntered();
        rec->addToWildBattlesWon();
        rec->addToWildBattlesWonInARow();
        rec->addToNPCBattlesEntered();
        rec->addToNPCBattlesWon();
        rec->addToNPCBattlesWonInARow();
        rec->myInventory()->addItem(POTION, 3);
        rec->myInventory()->addItem(PARCEL);
        EXPECT_TRUE(rec->addQuest(quests->getQuestByID(12)));
        // Finished before quest 25 is added, which leaves one finished and one active quest to be
        // stored.
        rec->setQuestComplete(quests->getQuestByID(12), now(), true);
        EXPECT_TRUE(rec->addQuest(quests->getQuestByID(25)));
        rec->addWildCreatureDefeat(3);
        // A plain field, so assigning it stores nothing; the call after it does the storing. The
        // snapshot needs the first and the load the second.
        rec->ruvuroriDone = 1;
        GameStateUtility::ruvuroriDone(1);
        // Loading from a row ends rest too, so the roster text must be written in that state to
        // compare equal.
        rec->unrestRestedCreatures();
        rec->saveCreatures();
        settle();
        return rec;
    }
    // What the loader makes of a game: the repeatable defeat is not kept, resting ends.
    static Snapshot expected(PlayerData& aRecord) {
        Snapshot s = Snapshot::of(aRecord);
        std::erase_if(s.defeats, [](auto& d) { return d.wasRepeatable == 1; });
        return s;
    }
    // The record rebuilt from a row of the saves table, in the order the save-slot window uses.
    void loadFromRow(const eng::ValueMap& aRow) {
        // A missing column and one that holds no text both read as empty, so the loaders below get
        // a string in either case.
        auto text = [&](const char* c) {
            auto it = aRow.find(c);
            return it == aRow.end() || !it->second.isString() ? std::string() : it->second.asString();
        };
        // Creating a record throws while another one is registered.
        if (PlayerData::ref) PlayerData::ref->cleanUp();
        auto rec = PlayerData::create();
        rec->setName(text("playername"));
        rec->setLastMap(text("lastMap"));
        rec->setGender(text("gender"));
        // The roster comes before the bag, quests, defeats and money, because those are read only
        // when it holds a creature.
        rec->loadCreaturesFromString(text("creatures"), true, false, 0);
        // Unlike the text columns, this one must be present: at() throws when it is missing.
        rec->setRuvuroriDone(static_cast<std::int32_t>(aRow.at("ruvuroriDone").asNumber()));
        rec->unpackStatsFromString(text("playerStats"));
        if (rec->creatureCount() > 0) {
            rec->loadInventoryFromString(text("inventory"));
            rec->loadQuestsFromString(text("quests"));
            rec->loadNPCVictories(text("npcvictories"));
            // Text that cannot be read as money leaves both balances as they are.
            if (auto money = GameStateUtility::readMoneyString(text("currency"))) {
                rec->setSoftCurrency(money->first);
                rec->setHardCurrency(money->second);
            }
            rec->unrestRestedCreatures();
        }
    }
};

}  // namespace

TEST_F(SaveSlot, AGameWrittenThroughEverySetterLoadsBackFromTheStore) {
    auto rec = playOneGame();
    ASSERT_EQ(rec->creatureCount(), 3);
    // Taken before the reload, which puts another record in place of this one.
    const Snapshot before = expected(*rec);
    EXPECT_EQ(before.defeats.size(), 1u);
    EXPECT_EQ(before.bag.size(), 2u);
    // The active quest 25 comes first in the text, then the finished quest 12.
    EXPECT_EQ(before.quests.substr(0, 6), "25|12|");
    rec.reset();

    GameStateUtility::loadGameState(1);
    ASSERT_TRUE(PlayerData::ref);
    EXPECT_EQ(Snapshot::of(*PlayerData::ref), before);
    EXPECT_EQ(PlayerData::ref->slots().size(), 6u);  // the gaps survive
    EXPECT_EQ(GameStateUtility::lastGame(), 1);
}

TEST_F(SaveSlot, TheSqlRowMirrorsTheStoreAndRebuildsAnEqualRecord) {
    auto rec = playOneGame();
    const Snapshot before = expected(*rec);
    auto rows = rowsOf(1);
    ASSERT_EQ(rows.size(), 1u);
    auto& kv = store(1);
    // Column name, then store key. They can differ, as with "npcvictories" and "npcDefeats" or
    // "currency" and "money".
    const std::vector<std::pair<const char*, const char*>> mirrored = {
        {"playername", "playerName"}, {"lastMap", "lastMap"},        {"gender", "gender"},
        {"creatures", "creatures"},   {"inventory", "inventory"},    {"quests", "quests"},
        {"npcvictories", "npcDefeats"}, {"currency", "money"},       {"playerStats", "playerStats"}};
    for (auto [column, key] : mirrored) EXPECT_EQ(rows[0][column], kv.getString(key)) << column;
    EXPECT_EQ(rows[0]["ruvuroriDone"], "1");
    EXPECT_EQ(rows[0]["currency"], "250|12");

    // The store is lost: the slot is rebuilt from its row.
    rec.reset();
    // The old record goes first, so its tickers are gone by the time the store is emptied.
    PlayerData::ref->cleanUp();
    kv.clear();
    // Closing and reopening the database shows that the row outlives the connection that wrote it.
    GameStateUtility::closeDB();
    GameStateUtility::CreateDB();
    settle();
    bool answered = false;
    GameStateUtility::loadGameState(1, [&](const eng::SqlResult& r) {
        // Set before the assertion, which would leave only this callback. The test checks the flag
        // outside, so an answer that did not come is a failure too.
        answered = true;
        ASSERT_EQ(r.rows.size(), 1u);
        loadFromRow(r.rows[0].asMap());
    });
    settle();
    ASSERT_TRUE(answered);
    ASSERT_TRUE(PlayerData::ref);
    EXPECT_EQ(Snapshot::of(*PlayerData::ref), before);
}

TEST_F(SaveSlot, LoadingStoresNoBagButTheNextBagChangeDoes) {
    playOneGame();
    const std::string bag = store(1).getString("inventory");
    store(1).set("inventory", eng::Value("planted"));  // a bag store during loading would replace it
    GameStateUtility::loadGameState(1);
    settle();
    EXPECT_EQ(store(1).getString("inventory"), "planted");
    EXPECT_EQ(PlayerData::ref->hasItem(POTION), 0);  // "planted" is no bag
    // The first change after loading writes the bag, replacing the planted text.
    PlayerData::ref->myInventory()->addItem(POTION);
    EXPECT_NE(store(1).getString("inventory"), "planted");
    (void)bag;
}

TEST_F(SaveSlot, ASlotWithoutCreaturesLoadsItsQuestsButNoBagOrMoney) {
    playOneGame();
    auto& kv = store(1);
    // An empty roster text is enough to make the load skip the bag and the money, although both
    // are still stored.
    kv.set("creatures", eng::Value(""));
    GameStateUtility::loadGameState(1);
    ASSERT_TRUE(PlayerData::ref);
    EXPECT_EQ(PlayerData::ref->creatureCount(), 0);
    EXPECT_EQ(PlayerData::ref->softCurrency(), 0);
    EXPECT_EQ(PlayerData::ref->hardCurrency(), 0);
    EXPECT_TRUE(PlayerData::ref->myInventory()->allItems().empty());
    // The quests are read for every slot with a row, with or without creatures.
    EXPECT_FALSE(PlayerData::ref->activeQuests().empty());
    // The record shows zero balances, but these are not written back over the stored ones.
    EXPECT_EQ(kv.getString("money"), "250|12");  // nothing saved is lost
}
