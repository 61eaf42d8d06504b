#pragma once
// A world for the player record tests: a fresh data directory with the saves database, a frozen
// clock, the small species and move set of the creature tests, a small item catalogue (boost
// items, potions, key items) and a quest table of a few quests, with the record's hooks installed.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "creatureinfo/CreatureData.h"
#include "creatureinfo/CreatureServices.h"
#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Storage.h"
#include "game/creatureinfo/CreatureTestWorld.h"
#include "game/inventory/ItemFixtures.h"
#include "game/quests/QuestTestSupport.h"
#include "inventory/ItemsManager.h"
#include "inventory/PlayerInventory.h"
#include "maps/MapBase.h"
#include "player/PlayerData.h"
#include "quests/QuestDB.h"
#include "support/TempDataDir.h"
#include "utils/save/GameStateHooks.h"
#include "utils/save/GameStateUtility.h"
#include "utils/base/TickTimer.h"

namespace playertest {

using Row = std::map<std::string, std::string>;  // column -> text, "NULL" for null

// Item ids of the test catalogue.
constexpr int REPEL_ITEM = 70, XPBOOST_ITEM = 71, XPSHARE_ITEM = 72, POTION = 1, KEY_ITEM = 40003, PARCEL = 80;

inline std::vector<std::shared_ptr<Item>> catalogue() {
    using itemtest::makeItem;
    return {makeItem(POTION, {{ItemsManager::USAGE_RESTOREHEALTH, 30, 0}}, 50),
            makeItem(REPEL_ITEM, {{ItemsManager::USAGE_REPELCREATURES, 30, 600}}, 40, 0, 101),
            makeItem(XPBOOST_ITEM, {{ItemsManager::USAGE_BOOSTXP, 3600, 10}}, 40, 0, 102),
            makeItem(XPSHARE_ITEM, {{ItemsManager::USAGE_XPSHARE, 3600, 0}}, 40, 0, 103),
            makeItem(PARCEL, {}),
            makeItem(KEY_ITEM, {})};
}

// Quests of the test table:
//  12  "Pick Flowers": no requirement, defeat NPC 4 of "Greenway"
//  25  "Hurry": needs 12 handed in, a 10-minute limit, kill two of species 3
//  30  "Again": redo delay 24 hours, defeat NPC 7 of "Dittisham"
//  31  "Courier": deliver a parcel (item 80)
//  143 "Lost Key": gives back key item 40003 when loaded as handed in
//  55  "Start": needs 53 handed in
inline eng::Value questTable() {
    using questtest::RecordSpec;
    std::vector<RecordSpec> records;
    RecordSpec a;
    a.id = 12, a.name = "Pick Flowers", a.objectives = "3,4,Greenway";
    records.push_back(a);
    RecordSpec b;
    b.id = 25, b.name = "Hurry", b.requirements = "3,12,0,0,0", b.objectives = "8,3,2", b.minutes = 10;
    records.push_back(b);
    RecordSpec c;
    c.id = 30, c.name = "Again", c.objectives = "3,7,Dittisham", c.post = "Thanks|24";
    records.push_back(c);
    RecordSpec d;
    d.id = 31, d.name = "Courier", d.objectives = "10,80,1";
    records.push_back(d);
    RecordSpec e;
    e.id = 143, e.name = "Lost Key";
    records.push_back(e);
    RecordSpec f;
    f.id = 55, f.name = "Start", f.requirements = "3,53,0,0,0";
    records.push_back(f);
    eng::ValueList rows;
    for (auto& s : records) {
        eng::ValueList r = questtest::record(s);
        rows.emplace_back(r);
    }
    return eng::Value(rows);
}

// The creature tests' species and moves, and ten more fire species (20 to 29) and five more
// water species (30 to 34) for the catch achievements.
struct PlayerLibraries {
    PlayerLibraries() {
        std::vector<creaturetest::Species> table = creaturetest::speciesTable();
        for (int id = 20; id < 35; ++id) {
            creaturetest::Species s{id};
            s.type = id < 30 ? 4 : 1;
            s.learn = {{1, 1}};
            table.push_back(s);
        }
        zvtools::ZipWriter species;
        for (auto& s : table) species.add("../../creatures/" + CreatureLibrary::NAMES()[s.id] + ".xml", s.text());
        zvtools::ZipWriter moves;
        for (auto& m : creaturetest::moveTable()) moves.add(m.name + ".xml", m.text());
        creatures = std::make_unique<CreatureLibrary>(
            false, true, std::make_shared<ZipArchiveReader>(std::make_shared<const std::string>(species.finish())));
        movesLib = std::make_unique<MovesLibrary>(
            false, std::make_shared<ZipArchiveReader>(std::make_shared<const std::string>(moves.finish())));
    }
    std::unique_ptr<CreatureLibrary> creatures;
    std::unique_ptr<MovesLibrary> movesLib;
};

inline void settle() {
    for (int i = 0; i < 3; ++i) {
        eng::Storage::flush();
        eng::MainQueue::instance().drain();
    }
}

class PlayerTest : public creaturetest::CreatureTest {
protected:
    support::TempDataDir dir;
    std::int64_t clockMs = 1'700'000'000'000;
    std::unique_ptr<itemtest::ScopedCatalogue> items;
    std::unique_ptr<QuestDB> quests;
    std::unique_ptr<PlayerLibraries> playerLibraries;
    eng::Value storedQuestTable;
    std::vector<std::pair<double, std::function<void()>>> delayed;

    void SetUp() override {
        creaturetest::CreatureTest::SetUp();
        libraries.reset();
        playerLibraries = std::make_unique<PlayerLibraries>();
        ASSERT_EQ(CreatureLibrary::ref, playerLibraries->creatures.get());
        GameStateHooks::clear();
        GameStateHooks::wallClockMs = [this] { return clockMs; };
        GameStateHooks::delayedCall = [this](double s, std::function<void()> fn) { delayed.emplace_back(s, std::move(fn)); };
        TickTimer::setWallClock([this] { return clockMs; });
        GameStateUtility::GAME_STATE_INDEX = 0;
        GameStateUtility::CreateDB();
        settle();
        items = std::make_unique<itemtest::ScopedCatalogue>(catalogue());
        storedQuestTable = questTable();
        QuestServices::useGameServices();
        QuestServices::getItem = [](std::int32_t aID) { return ItemsManager::ref ? ItemsManager::ref->getItem(aID) : nullptr; };
        QuestServices::readStore = [this](const std::string& s, const std::string& k) {
            return s == "qs2" && k == "quests" ? storedQuestTable : eng::Value();
        };
        QuestServices::writeStore = [](const std::string&, const std::string&, const eng::Value&) {};
        QuestServices::doCall = nullptr;
        quests = std::make_unique<QuestDB>();
        PlayerData::installHooks();
        MapBase::MAP_ACTIVE = false;
        PlayerDataWithCreatures::screenRoot = [this] { return screen; };
    }
    void TearDown() override {
        if (PlayerData::ref) PlayerData::ref->cleanUp();
        PlayerData::ref.reset();
        GameStateUtility::closeDB();
        settle();
        quests.reset();
        QuestServices::useGameServices();
        QuestServices::getItem = [](std::int32_t aID) { return ItemsManager::ref ? ItemsManager::ref->getItem(aID) : nullptr; };
        items.reset();
        GameStateHooks::clear();
        PlayerDataWithCreatures::screenRoot = nullptr;
        PlayerDataWithCreatures::clearAvatarRoute = nullptr;
        MapBase::MAP_ACTIVE = false;
        GameStateUtility::GAME_STATE_INDEX = 0;
        creaturetest::CreatureTest::TearDown();
        playerLibraries.reset();
    }

    std::int32_t now() const { return static_cast<std::int32_t>(clockMs / 1000); }
    void advance(std::int64_t aSeconds) { clockMs += aSeconds * 1000; }
    void runDelayed() {
        auto calls = std::move(delayed);
        delayed.clear();
        for (auto& [s, fn] : calls) fn();
    }

    static std::shared_ptr<CreatureData> creature(int aBreed, int aLevel) { return make(1, aBreed, aLevel); }

    eng::KeyValueStore& store(int aSlot) { return *eng::KeyValueStore::open("save" + std::to_string(aSlot)); }

    // Runs SQL on the saves file from a second connection (after the storage thread is idle).
    std::vector<Row> query(const std::string& sql) {
        settle();
        std::vector<Row> rows;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(dir.file("zmdb5.db").c_str(), &db), SQLITE_OK);
        sqlite3_exec(
            db, sql.c_str(),
            [](void* out, int n, char** values, char** names) {
                Row r;
                for (int i = 0; i < n; ++i) r[names[i]] = values[i] ? values[i] : "NULL";
                static_cast<std::vector<Row>*>(out)->push_back(r);
                return 0;
            },
            &rows, nullptr);
        sqlite3_close(db);
        return rows;
    }
    std::vector<Row> rowsOf(int aSlot) {
        return query("SELECT * FROM saves WHERE savegameindex=" + std::to_string(aSlot) + " ORDER BY id");
    }

    eng::NodePtr screen = std::make_shared<eng::Node>();
};

}  // namespace playertest
