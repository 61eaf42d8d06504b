/*
 * Exercises the four save slots, each kept twice: in a key-value store named after the slot and as
 * a row of the saves table in zmdb5.db. Setters write to the slot chosen by GAME_STATE_INDEX, and
 * loadGameState rebuilds a player record from the store or, in some cases, answers with the
 * table's rows through a callback. Database work runs on a storage thread and its answers return
 * through the main queue, so the tests call settle before looking at rows or callback results. The
 * table is read over a second SQLite connection, which checks what reached the file and not what
 * the game code remembers. Later tests damage the stores or the database and check that the
 * player's data survives.
 */
#include "utils/save/GameStateUtility.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sqlite3.h>

#include <map>

#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"
#include "engine/storage/FileOps.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Storage.h"
#include "support/FakeGameStatePlayer.h"
#include "support/TempDataDir.h"
#include "utils/base/Compressor.h"
#include "utils/save/GameStateHooks.h"

using support::FakeGameStatePlayer;
using Row = std::map<std::string, std::string>;  // column -> text, "NULL" for null

namespace {

// Flushing waits for the storage thread, and draining runs the answers it posted. An answer can
// itself start more storage work, so one round may not be enough; three rounds cover such chains.
void settle() {
    for (int i = 0; i < 3; ++i) {
        eng::Storage::flush();
        eng::MainQueue::instance().drain();
    }
}

class SaveSlots : public ::testing::Test {
protected:
    support::TempDataDir dir;
    // Time moves only when a test changes this value, so two calls of timeNow() without a change
    // in between give the same stamp and can be compared exactly.
    std::int64_t clockMs = 1'700'000'000'000;

    void SetUp() override {
        FakeGameStatePlayer::install();
        GameStateHooks::wallClockMs = [this] { return clockMs; };
        GameStateUtility::GAME_STATE_INDEX = 0;
    }
    void TearDown() override {
        // The database is closed and its outstanding answers are run while the fake player is
        // still installed, since those answers may use it.
        GameStateUtility::closeDB();
        settle();
        FakeGameStatePlayer::uninstall();
        GameStateUtility::GAME_STATE_INDEX = 0;
    }
    void openDB() {
        GameStateUtility::CreateDB();
        settle();
    }
    // Runs SQL on the saves file from a second connection (after the storage thread is idle).
    std::vector<Row> query(const std::string& sql) {
        settle();
        std::vector<Row> rows;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(dir.file("zmdb5.db").c_str(), &db), SQLITE_OK);
        // SQLite takes a plain function pointer, so the lambda captures nothing and gets the
        // vector through the void pointer. It returns 0 because another value would make
        // sqlite3_exec stop after that row.
        sqlite3_exec(
            db, sql.c_str(),
            [](void* out, int n, char** values, char** names) {
                Row r;
                // A null column arrives as a null pointer, from which a std::string must not be
                // built. The text NULL stands in for it, so a stored text of the same spelling
                // would look alike.
                for (int i = 0; i < n; ++i) r[names[i]] = values[i] ? values[i] : "NULL";
                static_cast<std::vector<Row>*>(out)->push_back(r);
                return 0;
            },
            &rows, nullptr);
        sqlite3_close(db);
        return rows;
    }
    std::vector<Row> rowsOf(int slot) {
        // Ordering by id puts the oldest row first, so index 0 is the row to check when a slot is
        // expected to have just one.
        return query("SELECT * FROM saves WHERE savegameindex=" + std::to_string(slot) + " ORDER BY id");
    }
    eng::KeyValueStore& store(int slot) { return *eng::KeyValueStore::open("save" + std::to_string(slot)); }
    // Puts a game into a slot's store as an earlier run left it.
    void plantGame(int slot, const std::string& name, const std::vector<std::string>& creatures,
                   const std::string& money = "250|10") {
        auto& s = store(slot);
        s.set("playerName", eng::Value(name));
        s.set("lastMap", eng::Value("Greenway"));
        s.set("gender", eng::Value("f"));
        // An empty list is planted as an empty string, not as a packed empty roster, because a
        // missing roster is what sends a load down its other paths.
        s.set("creatures", eng::Value(creatures.empty() ? "" : FakeGameStatePlayer::rosterString(creatures)));
        s.set("inventory", eng::Value("INV"));
        s.set("quests", eng::Value("QST"));
        s.set("npcDefeats", eng::Value("NPC"));
        s.set("money", eng::Value(money));
        s.set("playerStats", eng::Value("1,2,"));
        s.set("ruvuroriDone", eng::Value(1));
        // Only the store is filled; the table gets no row, so a test that needs one has to call a
        // setter or loadGameState.
        s.set("lastSaveTime", eng::Value(GameStateUtility::timeNow()));
    }
};

}  // namespace

TEST_F(SaveSlots, AFreshInstallReadsTheDefaults) {
    openDB();
    EXPECT_EQ(GameStateUtility::lastGame(), -1);
    EXPECT_TRUE(GameStateUtility::music());
    EXPECT_TRUE(GameStateUtility::sounds());
    EXPECT_TRUE(GameStateUtility::powerwheel());
    EXPECT_TRUE(GameStateUtility::crystalAdviceGiven());
    EXPECT_EQ(GameStateUtility::stats(), "");
    EXPECT_EQ(GameStateUtility::ruvuroriDone(), 0);
    EXPECT_EQ(GameStateUtility::seenRanch(), 0);
    EXPECT_EQ(GameStateUtility::liveQuest(), 0);
    EXPECT_EQ(GameStateUtility::GAME_STATE_INDEX, 0);
}

TEST_F(SaveSlots, EverySetterWritesItsKeyItsColumnAndItsStamp) {
    openDB();
    FakeGameStatePlayer::current();  // none yet
    GameStateHooks::createRecord();
    auto* rec = FakeGameStatePlayer::current();
    rec->_gender = "m";
    rec->_soft = 250;
    rec->_hard = 10;
    GameStateUtility::GAME_STATE_INDEX = 2;
    // The loop reads row 0 before each setter runs, and at(0) would throw if slot 2 had no row
    // yet.
    GameStateUtility::playerName("Ana");  // makes the row
    struct Case {
        const char* what;
        std::function<void()> set;
        const char* key;
        eng::Value stored;
        const char* column;  // "" for none
        const char* columnValue;
        // Tells whether the setter also moves lastSaveTime in the store. The row has a stamp of
        // its own, which moves with each column written: playerName leaves the store's stamp alone
        // but still updates the row's.
        bool stamps;
    };
    const Case cases[] = {
        {"playerName", [] { GameStateUtility::playerName("Bo"); }, "playerName", eng::Value("Bo"), "playername", "Bo", false},
        {"lastMap", [] { GameStateUtility::lastMap("Greenway"); }, "lastMap", eng::Value("Greenway"), "lastMap", "Greenway", true},
        {"saveGender", [] { GameStateUtility::saveGender(); }, "gender", eng::Value("m"), "gender", "m", false},
        {"saveCreatures", [] { GameStateUtility::saveCreatures("ROS"); }, "creatures", eng::Value("ROS"), "creatures", "ROS", true},
        {"inventory", [] { GameStateUtility::inventory("INV"); }, "inventory", eng::Value("INV"), "inventory", "INV", true},
        {"saveQuests", [] { GameStateUtility::saveQuests("QST"); }, "quests", eng::Value("QST"), "quests", "QST", true},
        {"npcDefeats", [] { GameStateUtility::npcDefeats("NPC"); }, "npcDefeats", eng::Value("NPC"), "npcvictories", "NPC", true},
        {"saveMoney", [] { GameStateUtility::saveMoney(); }, "money", eng::Value("250|10"), "currency", "250|10", true},
        {"stats", [] { GameStateUtility::stats("a,b,"); }, "playerStats", eng::Value("a,b,"), "playerStats", "a,b,", false},
        {"ruvuroriDone", [] { GameStateUtility::ruvuroriDone(1); }, "ruvuroriDone", eng::Value(1), "ruvuroriDone", "1", true},
        {"seenRanch", [] { GameStateUtility::seenRanch(1); }, "seenRanch", eng::Value(1), "", "", true},
        {"crystalAdviceGiven", [] { GameStateUtility::crystalAdviceGiven(false); }, "crystalAdviceHidden", eng::Value(false), "", "", false},
        {"liveQuest", [] { GameStateUtility::liveQuest(1014); }, "liveQuest", eng::Value(1014), "", "", false},
    };
    for (auto& c : cases) {
        // The stamp 5 is one the clock does not give here, so it shows whether the setter touched
        // the store's stamp. Moving the clock by a second makes a fresh row stamp differ from the
        // one the previous case wrote.
        store(2).set("lastSaveTime", eng::Value(5));
        clockMs += 1000;
        auto rowBefore = rowsOf(2).at(0);
        c.set();
        auto rows = rowsOf(2);
        ASSERT_EQ(rows.size(), 1u) << c.what;
        EXPECT_EQ(store(2).get(c.key).asString(), c.stored.asString()) << c.what;
        EXPECT_EQ(store(2).get(c.key).asNumber(), c.stored.asNumber()) << c.what;
        EXPECT_EQ(store(2).getInt("lastSaveTime"), c.stamps ? GameStateUtility::timeNow() : 5) << c.what;
        if (*c.column) {
            EXPECT_EQ(rows[0][c.column], c.columnValue) << c.what;
            EXPECT_EQ(rows[0]["lastSaveTime"], std::to_string(GameStateUtility::timeNow())) << c.what;
        } else {
            // A setting without a column must leave the whole row as it was, its lastSaveTime
            // included.
            EXPECT_EQ(rows[0], rowBefore) << c.what;
        }
    }
    EXPECT_EQ(GameStateUtility::seenRanch(), 1);
    EXPECT_FALSE(GameStateUtility::crystalAdviceGiven());
    EXPECT_EQ(GameStateUtility::liveQuest(), 1014);
    EXPECT_EQ(GameStateUtility::stats(), "a,b,");
    EXPECT_EQ(GameStateUtility::lastMap(), "Greenway");
    EXPECT_TRUE(store(0).keys().empty());  // other slots untouched
}

TEST_F(SaveSlots, TheFirstWriteInsertsARowAndLaterOnesUpdateIt) {
    openDB();
    GameStateUtility::GAME_STATE_INDEX = 1;
    EXPECT_FALSE(GameStateUtility::hasSQLRow(1));
    GameStateUtility::inventory("INV");
    EXPECT_TRUE(GameStateUtility::hasSQLRow(1));  // at once, before the statement ran
    auto rows = rowsOf(1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["inventory"], "INV");
    EXPECT_EQ(rows[0]["savegameindex"], "1");
    EXPECT_EQ(rows[0]["lastSaveTime"], std::to_string(GameStateUtility::timeNow()));
    // The insert fills just the written column, the slot number and the stamp; the columns not yet
    // saved stay null.
    EXPECT_EQ(rows[0]["playername"], "NULL");
    EXPECT_EQ(rows[0]["deleted"], "NULL");
    GameStateUtility::saveQuests("Q");
    rows = rowsOf(1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["inventory"], "INV");
    EXPECT_EQ(rows[0]["quests"], "Q");
}

TEST_F(SaveSlots, TheTutorialMapReplacesTheSlotsRowsAndShortNamesAreIgnored) {
    openDB();
    GameStateUtility::GAME_STATE_INDEX = 3;
    GameStateUtility::playerName("Ana");
    GameStateUtility::inventory("INV");
    // Entering the tutorial map marks a new game, so the slot's row is replaced instead of
    // updated, and the name and inventory written above must be gone from it.
    GameStateUtility::lastMap("Tutorial");
    auto rows = rowsOf(3);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["lastMap"], "Tutorial");
    EXPECT_EQ(rows[0]["playername"], "NULL");
    EXPECT_EQ(rows[0]["inventory"], "NULL");

    // The planted stamp and the moved clock would reveal a write even if it stored the same map
    // again.
    store(3).set("lastSaveTime", eng::Value(77));
    clockMs += 5000;
    auto before = rowsOf(3);
    GameStateUtility::lastMap("X");
    GameStateUtility::lastMap("");
    EXPECT_EQ(rowsOf(3), before);
    EXPECT_EQ(GameStateUtility::lastMap(), "Tutorial");
    EXPECT_EQ(store(3).getInt("lastSaveTime"), 77);
}

TEST_F(SaveSlots, TheSlotScanCountsEveryRowWhateverItsMap) {
    openDB();
    // The first openDB creates the table. The slots are counted when the database is opened, so it
    // is closed here, filled by hand and opened again to make the scan meet these rows.
    GameStateUtility::closeDB();
    settle();
    // Slots 0 to 3 get one row each, with a normal, tutorial, empty or null map, and each must
    // count. The null, text, out-of-range and fractional slot numbers must not stop the scan from
    // reaching the good rows.
    query("INSERT INTO saves (savegameindex, lastMap) VALUES (1, 'Greenway'), (2, 'Tutorial'), (3, ''), (0, NULL),"
          " (NULL, 'Greenway'), ('x', 'Greenway'), (9, 'Greenway'), (2.5, 'Greenway')");
    eng::TraceCapture trace;
    openDB();
    for (int slot = 0; slot < GameStateUtility::SLOT_COUNT; ++slot) EXPECT_TRUE(GameStateUtility::hasSQLRow(slot)) << slot;
    EXPECT_TRUE(trace.contains("bad slot number"));
}

// A row whose map is NULL was not counted, so the slot got a second row and a restore read the
// older, damaged one.
TEST_F(SaveSlots, ASlotWithADamagedRowIsUpdatedAndTheRestoreReadsItsNewestRow) {
    openDB();
    GameStateUtility::closeDB();
    settle();
    query("INSERT INTO saves (savegameindex, playername, lastMap) VALUES (0, 'Old', NULL)");
    openDB();
    GameStateUtility::playerName("Ana");
    // Still one row: the scan counted the damaged one, so the setter updated it and did not insert
    // a second.
    ASSERT_EQ(rowsOf(0).size(), 1u);
    EXPECT_EQ(rowsOf(0)[0]["playername"], "Ana");
    // Two rows left by an earlier run: the newer one is restored, and captioned.
    query("INSERT INTO saves (savegameindex, playername, lastMap) VALUES (0, 'New', 'Greenway')");
    std::string restored, captioned;
    // Both callbacks take the first row they are given, so the newest row has to come first in the
    // answer.
    GameStateUtility::loadGameState(0, [&](const eng::SqlResult& r) { restored = r.rows.at(0)["playername"].asString(); });
    GameStateUtility::dataShort(0, [&](const eng::SqlResult& r) { captioned = r.rows.at(0)["playername"].asString(); });
    settle();
    EXPECT_EQ(restored, "New");
    EXPECT_EQ(captioned, "New");
}

// A database that opens and passes its check, but whose table has other columns, took no save
// ever again; it is set aside like a damaged file.
TEST_F(SaveSlots, ADatabaseWhoseTableHasOtherColumnsIsSetAside) {
    // The first table lacks columns the setters write, such as playername and lastMap. The second
    // has those columns but adds one that is NOT NULL without a default, so an insert that does
    // not name it fails. Looking only for missing columns would let the second pass.
    const char* tables[] = {"CREATE TABLE saves (id INTEGER PRIMARY KEY, savegameindex INTEGER, name TEXT)",
                            "CREATE TABLE saves (id INTEGER PRIMARY KEY AUTOINCREMENT, savegameindex INTEGER, "
                            "playername TEXT, lastMap TEXT, gender TEXT, creatures TEXT, ruvuroriDone INTEGER, "
                            "playerStats TEXT, inventory TEXT, quests TEXT, npcvictories TEXT, currency TEXT, "
                            "deleted INTEGER, lastSaveTime INTEGER, extra TEXT NOT NULL)"};
    for (const char* table : tables) {
        SCOPED_TRACE(table);
        GameStateUtility::closeDB();
        settle();
        // Both files go before each round. A copy left from the first round would take the plain
        // .damaged name, and the check for that name would then say nothing about the second
        // round.
        std::filesystem::remove(dir.file("zmdb5.db.damaged"));
        std::filesystem::remove(dir.file("zmdb5.db"));
        {
            sqlite3* db = nullptr;
            sqlite3_open(dir.file("zmdb5.db").c_str(), &db);
            sqlite3_exec(db, table, nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
        eng::TraceCapture trace;
        openDB();
        EXPECT_TRUE(trace.contains("has other columns")) << "traced";
        EXPECT_TRUE(std::filesystem::exists(dir.file("zmdb5.db.damaged")));
        GameStateUtility::playerName("Ana");
        ASSERT_EQ(rowsOf(0).size(), 1u);
        EXPECT_EQ(rowsOf(0)[0]["playername"], "Ana");
    }
}

TEST_F(SaveSlots, LoadingAnEmptySlotWritesTheNewGameSave) {
    openDB();
    GameStateUtility::loadGameState(2, nullptr);
    auto* rec = FakeGameStatePlayer::current();
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->lastMap(), "Tutorial");
    EXPECT_EQ(rec->creatureCount(), 0);
    EXPECT_EQ(FakeGameStatePlayer::worldsEntered, 0);
    EXPECT_EQ(GameStateUtility::GAME_STATE_INDEX, 2);
    // A slot without creatures does not become the last game, so the pointer stays unset after
    // this load.
    EXPECT_FALSE(eng::KeyValueStore::open("lastsave")->has("lastGame"));
    auto& s = store(2);
    EXPECT_EQ(s.getString("lastMap"), "Tutorial");
    EXPECT_EQ(s.getString("money"), "0|0");
    // The fallbacks here and on the next check differ from the expected values, so a key that was
    // not written fails the test.
    EXPECT_FALSE(s.getBool("crystalAdviceHidden", true));
    EXPECT_EQ(s.getInt("seenRanch", -1), 0);
    auto rows = rowsOf(2);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["lastMap"], "Tutorial");
    EXPECT_EQ(rows[0]["gender"], "");
    EXPECT_EQ(rows[0]["inventory"], "");
    EXPECT_EQ(rows[0]["quests"], "");
    EXPECT_EQ(rows[0]["npcvictories"], "");
    EXPECT_EQ(rows[0]["currency"], "0|0");
    EXPECT_EQ(rows[0]["ruvuroriDone"], "0");
    EXPECT_EQ(rows[0]["creatures"], "NULL");    // an empty roster is not stored
    EXPECT_EQ(rows[0]["playerStats"], "NULL");  // the new-game save has no statistics
}

TEST_F(SaveSlots, LoadingAFullStoreBuildsTheRecordInOrderAndEntersTheWorld) {
    openDB();
    plantGame(1, "Ana", {"c1", "c2"});
    // Saved 1000 ms before the 32-bit millisecond count wrapped; loaded just after.
    clockMs = (std::int64_t{1} << 32) * 400 - 1000;
    store(1).set("lastSaveTime", eng::Value(GameStateUtility::timeNow()));
    clockMs += 2000;
    // Modulo 2^32 the two stamps are -1000 and 1000, so the difference has to be taken with
    // wraparound: 1000 - (-1000) = 2000. Comparing the unsigned counts directly would give a huge
    // negative time away.
    EXPECT_EQ(GameStateUtility::stampDifference(GameStateUtility::timeNow(), store(1).getInt("lastSaveTime")), 2000);
    GameStateUtility::loadGameState(1, nullptr);
    auto* rec = FakeGameStatePlayer::current();
    ASSERT_NE(rec, nullptr);
    // The order is part of what is checked, not only the values. The money text 250|10 arrives as
    // two calls, soft then hard, and the roster is saved again only after the other fields have
    // been restored.
    const std::vector<std::string> expected = {
        "name:Ana", "lastMap:Greenway", "gender:f",
        "creatures:timer," + FakeGameStatePlayer::rosterString({"c1", "c2"}), "ruvuroriDone:1", "stats:1,2,",
        "inventory:INV", "quests:QST", "npcDefeats:NPC", "soft:250", "hard:10", "unrest", "saveCreatures"};
    EXPECT_EQ(rec->log, expected);
    EXPECT_EQ(rec->timeAway, 2000);
    EXPECT_EQ(FakeGameStatePlayer::worldsEntered, 1);
    EXPECT_EQ(eng::KeyValueStore::open("lastsave")->getInt("lastGame", -9), 1);
    // The slot had no row: it is copied into the table.
    auto rows = rowsOf(1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["playername"], "Ana");
    EXPECT_EQ(rows[0]["creatures"], FakeGameStatePlayer::rosterString({"c1", "c2"}));
    EXPECT_EQ(rows[0]["currency"], "250|10");
    EXPECT_EQ(rows[0]["playerStats"], "1,2,");
    EXPECT_EQ(rows[0]["npcvictories"], "NPC");

    // Loading again cleans the old record up first and copies nothing more.
    GameStateUtility::loadGameState(1, nullptr);
    // The second load replaces the first record: two were made and one was cleaned up, so one is
    // left alive.
    EXPECT_EQ(FakeGameStatePlayer::cleanedUp, 1);
    EXPECT_EQ(FakeGameStatePlayer::made, 2);
}

TEST_F(SaveSlots, MoneyStrings) {
    struct Case {
        const char* text;
        bool applies;
        int soft, hard;
    };
    // The text needs exactly two parts, so 250 and 1|2|3 give no result. Within a part, text that
    // is no number counts as 0 and fractions are cut, so 3.9 becomes 3. 4294967297 is 2^32 + 1 and
    // would turn into 1 if it wrapped; it must stop at 2147483647. Negative amounts end at 0.
    const Case cases[] = {{"250|10", true, 250, 10}, {"250", false, 0, 0}, {"1|2|3", false, 0, 0},
                          {"abc|5", true, 0, 5},     {"|", true, 0, 0},    {"3.9|-2.9", true, 3, 0},
                          // a damaged string reaches no balance below 0 or past the 32-bit maximum
                          {"4294967297|1", true, 2147483647, 1}, {"-7|-2147483649", true, 0, 0}};
    for (auto& c : cases) {
        auto m = GameStateUtility::readMoneyString(c.text);
        ASSERT_EQ(m.has_value(), c.applies) << c.text;
        if (m) {
            EXPECT_EQ(m->first, c.soft) << c.text;
            EXPECT_EQ(m->second, c.hard) << c.text;
        }
    }
    openDB();
    // The same rule seen through a whole load: money that cannot be read leaves both balances at 0
    // and does not stop the load.
    plantGame(0, "Ana", {"c1"}, "1|2|3");
    GameStateUtility::loadGameState(0, nullptr);
    EXPECT_EQ(FakeGameStatePlayer::current()->softCurrency(), 0);
    EXPECT_EQ(FakeGameStatePlayer::current()->hardCurrency(), 0);
}

TEST_F(SaveSlots, AStoreWithAMapButNoRosterTakesTheSqlFallback) {
    openDB();
    GameStateUtility::GAME_STATE_INDEX = 1;
    // The row gets a map but no name, while the store planted next does have a name. The null
    // playername in the answer therefore proves that it came from the table.
    GameStateUtility::lastMap("Greenway");  // makes the row
    plantGame(1, "Ana", {});
    std::vector<eng::Value> got;
    GameStateUtility::loadGameState(1, [&](const eng::SqlResult& r) { got = r.rows; });
    // No record is built on this path; the caller gets the rows later, once the storage thread has
    // answered.
    EXPECT_EQ(FakeGameStatePlayer::made, 0);
    settle();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]["lastMap"].asString(), "Greenway");
    EXPECT_TRUE(got[0]["playername"].isNull());
}

TEST_F(SaveSlots, AGameBeforeItsFirstCreatureWithoutARowIsLoadedNotOverwritten) {
    openDB();
    plantGame(3, "Ana", {});
    // The roster is missing as in the test before, but the slot has no row to fall back on. The
    // game is therefore built from the store at once, before settle, and must not be mistaken for
    // an empty slot and reset to the tutorial.
    GameStateUtility::loadGameState(3, [](const eng::SqlResult&) {});
    auto* rec = FakeGameStatePlayer::current();
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->lastMap(), "Greenway");
    EXPECT_EQ(store(3).getString("playerName"), "Ana");
    EXPECT_EQ(store(3).getString("quests"), "QST");
    EXPECT_EQ(store(3).getString("money"), "250|10");
    EXPECT_EQ(rowsOf(3).at(0)["currency"], "250|10");
}

TEST_F(SaveSlots, ARosterThatDoesNotUnpackLosesNothing) {
    openDB();
    plantGame(2, "Ana", {"c1"});
    // GAME_STATE_INDEX is still 0 when slot 2 is loaded, so a save sent to the wrong slot would
    // land in this neighbour and show up in the last two checks.
    plantGame(0, "Other", {"c9"});
    store(2).set("creatures", eng::Value("%%% not packed text %%%"));
    eng::TraceCapture trace;
    GameStateUtility::loadGameState(2, nullptr);
    EXPECT_FALSE(trace.lines().empty());  // the unpacker traced the damage
    auto* rec = FakeGameStatePlayer::current();
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->creatureCount(), 0);
    // The load saves nothing over the text it could not unpack. The record has no creatures at
    // this point, and writing its empty roster back would destroy what may still be recovered.
    EXPECT_EQ(store(2).getString("creatures"), "%%% not packed text %%%");
    EXPECT_EQ(store(2).getString("money"), "250|10");
    EXPECT_EQ(rowsOf(2).at(0)["currency"], "250|10");
    EXPECT_FALSE(eng::KeyValueStore::open("lastsave")->has("lastGame"));
    EXPECT_EQ(store(0).getString("playerName"), "Other");
    EXPECT_TRUE(rowsOf(0).empty());
}

TEST_F(SaveSlots, ASlotWhoseMapIsNullLoadsNothing) {
    openDB();
    plantGame(1, "Ana", {"c1"});
    // This is the four-letter text, not a null value. The slot has a name and a roster, yet
    // neither a record nor a new game may come of it.
    store(1).set("lastMap", eng::Value("null"));
    GameStateUtility::loadGameState(1, nullptr);
    EXPECT_EQ(FakeGameStatePlayer::made, 0);
    EXPECT_EQ(FakeGameStatePlayer::worldsEntered, 0);
}

TEST_F(SaveSlots, CaptionsAndDeletion) {
    openDB();
    plantGame(1, "Ana", {"c1"});
    GameStateUtility::loadGameState(1, nullptr);  // copies the slot into the table, becomes last
    // Moved away from the loaded slot so that the check below can show that asking for slot 1's
    // caption does not change the current slot.
    GameStateUtility::GAME_STATE_INDEX = 0;
    std::vector<eng::Value> answer;
    // The caption is returned at once from the store, as name and map, while the table's row
    // reaches the callback only after settle.
    auto caption = GameStateUtility::dataShort(1, [&](const eng::SqlResult& r) { answer = r.rows; });
    ASSERT_TRUE(caption);
    EXPECT_EQ((*caption)[0], "Ana");
    EXPECT_EQ((*caption)[1], "Greenway");
    EXPECT_EQ(GameStateUtility::GAME_STATE_INDEX, 0);
    settle();
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0]["playername"].asString(), "Ana");
    EXPECT_FALSE(GameStateUtility::dataShort(2, nullptr));

    // Deleting another slot leaves the pointer and makes the pointer's slot current.
    GameStateUtility::deleteGameState(3);
    EXPECT_EQ(GameStateUtility::lastGame(), 1);
    EXPECT_EQ(GameStateUtility::GAME_STATE_INDEX, 1);

    GameStateUtility::deleteGameState(1);
    EXPECT_EQ(GameStateUtility::lastGame(), -1);
    EXPECT_TRUE(store(1).keys().empty());
    EXPECT_FALSE(GameStateUtility::hasSQLRow(1));
    // A dummy entry is put in first. Only a callback that really ran with no rows can empty the
    // list, so a callback that was never called fails the check.
    answer.assign(1, eng::Value());
    EXPECT_FALSE(GameStateUtility::dataShort(1, [&](const eng::SqlResult& r) { answer = r.rows; }));
    settle();
    EXPECT_TRUE(answer.empty());
    // The deleted slot loads like a fresh one and starts again at the tutorial map.
    GameStateUtility::loadGameState(1, nullptr);
    EXPECT_EQ(store(1).getString("lastMap"), "Tutorial");
}

TEST_F(SaveSlots, ANewGameBecomesTheLastGameOnlyOnceItHasACreature) {
    openDB();
    GameStateUtility::loadGameState(0, nullptr);
    auto* rec = FakeGameStatePlayer::current();
    rec->setName("Ana");
    rec->setLastMap("Dittisham");
    EXPECT_EQ(GameStateUtility::lastGame(), -1);
    rec->creatures = {"c1"};
    // Saving the first creature does not move the pointer by itself. The next load finds a roster
    // in the slot, and that load makes it the last game and enters the world.
    rec->saveCreatures();
    EXPECT_EQ(GameStateUtility::lastGame(), -1);
    GameStateUtility::loadGameState(0, nullptr);
    EXPECT_EQ(GameStateUtility::lastGame(), 0);
    EXPECT_EQ(FakeGameStatePlayer::worldsEntered, 1);
}

TEST_F(SaveSlots, TheLastGameGetterFollowsThePointer) {
    // The database is not opened in this test, because the getter needs only the stores: the
    // pointer in lastsave and the map of the slot it names.
    auto* last = eng::KeyValueStore::open("lastsave");
    last->set("lastGame", eng::Value(2));
    store(2).set("lastMap", eng::Value("Greenway"));
    EXPECT_EQ(GameStateUtility::lastGame(), 2);
    EXPECT_EQ(GameStateUtility::GAME_STATE_INDEX, 2);
    store(2).set("lastMap", eng::Value("Tutorial"));
    // A slot still in the tutorial does not count as a last game, yet the getter has already made
    // it current, so the index stays at 2.
    EXPECT_EQ(GameStateUtility::lastGame(), -1);
    EXPECT_EQ(GameStateUtility::GAME_STATE_INDEX, 2);
    GameStateUtility::GAME_STATE_INDEX = 0;
    // Numbers outside 0 to 3 are turned down before they reach the index, which would otherwise
    // pick a slot that does not exist.
    for (int bad : {-1, 4, 99}) {
        last->set("lastGame", eng::Value(bad));
        EXPECT_EQ(GameStateUtility::lastGame(), -1) << bad;
        EXPECT_EQ(GameStateUtility::GAME_STATE_INDEX, 0) << bad;
    }
}

TEST_F(SaveSlots, SettingsSwitchTheAudio) {
    int toggles = 0;
    std::vector<int> allowed;
    GameStateHooks::toggleMusic = [&] { ++toggles; };
    GameStateHooks::setSoundsAllowed = [&](std::int32_t v) { allowed.push_back(v); };
    GameStateUtility::music(false);
    EXPECT_FALSE(GameStateUtility::music());
    EXPECT_EQ(toggles, 1);
    GameStateUtility::sounds(false);
    GameStateUtility::sounds(true);
    // The hook receives 1 for off and 2 for on, not 0 and 1.
    EXPECT_EQ(allowed, (std::vector<int>{1, 2}));
    GameStateUtility::powerwheel(false);
    // Closing the stores makes the getters below open them again, so the settings are checked as
    // written to disk and not as held in memory.
    eng::KeyValueStore::closeAll();
    EXPECT_FALSE(GameStateUtility::music());
    EXPECT_TRUE(GameStateUtility::sounds());
    EXPECT_FALSE(GameStateUtility::powerwheel());
}

TEST_F(SaveSlots, ADamagedDatabaseIsSetAsideAndAFreshOneTakesTheSaves) {
    const std::string junk = "this is not an SQLite database, but it is the player's file";
    support::writeFile(dir.file("zmdb5.db"), junk);
    // The plain name is already taken, so the new copy has to go to .damaged.1; both files are
    // compared at the end to show that neither was overwritten.
    support::writeFile(dir.file("zmdb5.db.damaged"), "an older damaged copy");
    eng::TraceCapture trace;
    openDB();
    EXPECT_TRUE(trace.contains("zmdb5.db.damaged.1"));
    GameStateUtility::playerName("Ana");
    std::string name;
    GameStateUtility::dataShort(0, [&](const eng::SqlResult& r) {
        if (!r.rows.empty()) name = r.rows[0]["playername"].asString();
    });
    settle();
    EXPECT_EQ(name, "");  // the row has no map yet
    // With a map the row becomes visible to the caption query, and it still holds the name written
    // before.
    GameStateUtility::lastMap("Greenway");
    GameStateUtility::dataShort(0, [&](const eng::SqlResult& r) {
        if (!r.rows.empty()) name = r.rows[0]["playername"].asString();
    });
    settle();
    EXPECT_EQ(name, "Ana");
    EXPECT_EQ(store(0).getString("playerName"), "Ana");
    EXPECT_EQ(support::readFile(dir.file("zmdb5.db.damaged.1")), junk);
    EXPECT_EQ(support::readFile(dir.file("zmdb5.db.damaged")), "an older damaged copy");
}

TEST_F(SaveSlots, TheDatabaseIsReadableByItsOwnerOnly) {
    openDB();
    GameStateUtility::playerName("Ana");
    settle();
    // In WAL mode recent writes sit in the -wal file, so it holds the same player data and needs
    // the same permissions. The database is still open here because SQLite normally deletes that
    // file when the last connection closes.
    for (const char* name : {"zmdb5.db", "zmdb5.db-wal"}) {
        ASSERT_TRUE(std::filesystem::exists(dir.file(name))) << name;
        auto perms = std::filesystem::status(dir.file(name)).permissions();
        EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
                  std::filesystem::perms::none)
            << name;
    }
}

TEST_F(SaveSlots, FailingDatabaseWritesAreTracedOnce) {
    openDB();
    // The table disappears behind the back of the open connection, so the five updates below fail
    // on the storage thread, but just one line may be traced for them.
    query("DROP TABLE saves");
    eng::TraceCapture trace;
    for (int i = 0; i < 5; ++i) GameStateUtility::playerName("Ana" + std::to_string(i));
    settle();
    int failures = 0;
    for (auto& line : trace.lines()) failures += line.find("saving to the database failed") != std::string::npos;
    EXPECT_EQ(failures, 1);
}

// Starting a new game in slot 1 replaces its rows. When the slot's file merely looks empty because
// it is cut short or cannot be opened, the rows are the last copy of the game, so they have to be
// found in saves_kept afterwards. One round runs for each of the two causes.
TEST_F(SaveSlots, TheRowsOfADamagedOrUnreadableSlotFileAreKeptBeforeANewGameReplacesThem) {
    for (bool unreadable : {false, true}) {
        openDB();
        GameStateUtility::GAME_STATE_INDEX = 1;
        GameStateUtility::playerName(unreadable ? "Bea" : "Ana");
        GameStateUtility::lastMap("Greenway");
        settle();
        GameStateUtility::closeDB();
        // The stores are closed before the file is tampered with, so that the next load has to
        // read it from disk.
        eng::KeyValueStore::closeAll();
        if (unreadable) {
            eng::FileOps ops = eng::FileOps::system();
            // Only opens of save1.json fail, with the error for too many open files; other paths
            // go on to the real call. The system functions are captured by value, so the
            // replacement does not end up calling itself.
            ops.open = [sys = eng::FileOps::system()](const char* p, int f, mode_t m) {
                if (std::string(p).find("save1.json") != std::string::npos) {
                    errno = EMFILE;
                    return -1;
                }
                return sys.open(p, f, m);
            };
            eng::FileOps::use(ops);
        } else {
            support::writeFile(dir.file("save1.json"), "{\"playerName\":\"An");
        }
        // Loaded before the slot scan has answered: the file reads as an empty slot.
        GameStateUtility::CreateDB();
        GameStateUtility::loadGameState(1, nullptr);
        settle();
        // The real file functions return before the results are read, and the second round's
        // failure does not reach later tests.
        eng::FileOps::reset();
        const std::string name = unreadable ? "Bea" : "Ana";
        // Filtering by name keeps the rounds apart, since the row kept for Ana is still in the
        // table when Bea's is looked up.
        auto kept = query("SELECT lastMap FROM saves_kept WHERE savegameindex = 1 AND playername = '" + name + "'");
        ASSERT_EQ(kept.size(), 1u) << name;
        EXPECT_EQ(kept[0]["lastMap"], "Greenway");
        // The record is released and the slot's file removed, so the next round starts without a
        // current game or a broken file.
        if (FakeGameStatePlayer::current()) GameStateHooks::cleanUpRecord();
        GameStateUtility::closeDB();
        eng::KeyValueStore::closeAll();
        std::filesystem::remove(dir.file("save1.json"));
    }
}

TEST_F(SaveSlots, RowsWithNullOrGarbageFieldsReadAsNothing) {
    openDB();
    GameStateUtility::closeDB();
    settle();
    // The name is null, the roster is a two-byte blob and the stamp is a word. SQLite stores each
    // as given, because a column's type does not by itself reject other values.
    query("INSERT INTO saves (savegameindex, playername, lastMap, creatures, lastSaveTime) "
          "VALUES (2, NULL, 'Greenway', x'00ff', 'soon')");
    openDB();
    std::vector<eng::Value> answer;
    eng::TraceCapture trace;
    GameStateUtility::dataShort(2, [&](const eng::SqlResult& r) { answer = r.rows; });
    settle();
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_TRUE(answer[0]["playername"].isNull());
    // A blob reads as null and is traced, whereas text in the number column comes through
    // unchanged as text.
    EXPECT_TRUE(answer[0]["creatures"].isNull());
    EXPECT_EQ(answer[0]["lastSaveTime"].asString(), "soon");
    EXPECT_TRUE(trace.contains("binary field"));
}

TEST_F(SaveSlots, ADatabaseWithoutTheTableGetsIt) {
    {
        sqlite3* db = nullptr;
        sqlite3_open(dir.file("zmdb5.db").c_str(), &db);
        // This is a valid database that merely lacks the saves table, so the table has to be added
        // in place. The value 7 must still be there afterwards, which it would not be if the file
        // had been set aside.
        sqlite3_exec(db, "CREATE TABLE other (x INTEGER); INSERT INTO other VALUES (7)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    openDB();
    GameStateUtility::playerName("Ana");
    EXPECT_EQ(rowsOf(0).at(0)["playername"], "Ana");
    EXPECT_EQ(query("SELECT x FROM other").at(0)["x"], "7");
    // SQLite records WAL mode in the database file itself, so the second connection can see what
    // the game's connection chose.
    EXPECT_EQ(query("PRAGMA journal_mode").at(0)["journal_mode"], "wal");
}
