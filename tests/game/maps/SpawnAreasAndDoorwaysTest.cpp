// Doorways and spawn areas: reading their records, the look-ups, the grace of ten tile changes,
// the rolls and levels through an injected random source, repellents and the legendaries that
// appear after quest 75.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controllers/WorldExplorer.h"
#include "game/player/PlayerTestWorld.h"
#include "maps/MapWithDoorways.h"
#include "maps/assets/BattleCreationData.h"
#include "utils/base/Compressor.h"

namespace {

// Draws answered in turn, then the last one for ever.
void script(std::vector<double> aDraws) {
    // The draws and the position sit behind shared pointers because the lambda is copied into a
    // static that outlives this call; each copy then goes on from the same position.
    auto draws = std::make_shared<std::vector<double>>(std::move(aDraws));
    auto next = std::make_shared<std::size_t>(0);
    // The index stops at the last element, so script({0.6, 0.4}) answers 0.6, 0.4, 0.4 and so on.
    // The list must hold at least one value.
    MapWithSpawnAreas::randomSource = [draws, next] { return (*draws)[std::min((*next)++, draws->size() - 1)]; };
}

// Builds one area record: the rectangle, the creature list and a closing bar. The list is
// compressed on its own so that its commas and bars do not split the outer record; callers
// compress the whole field once more.
std::string area(const std::string& aRect, const std::string& aCreatures) {
    return aRect + "," + Compressor::Compress(aCreatures) + "|";
}

class SpawnAreasTest : public ::testing::Test {
protected:
    // Both values are static and would carry over into the next test.
    void TearDown() override {
        MapWithSpawnAreas::randomSource = nullptr;
        WorldExplorer::MAP_NAME = "";
    }
};

TEST_F(SpawnAreasTest, ADoorwayRecordHoldsItsTilesAndLeadsToItsMap) {
    Doorway d;
    // Column 3, row 4, two wide and one high covers (3,4) and (4,4). The map name and the arrival
    // tile 10,12 follow.
    d.fromString("3,4,2,1,Dittisham,10,12");
    EXPECT_TRUE(d.containsTile(3, 4));
    EXPECT_TRUE(d.containsTile(4, 4));
    EXPECT_FALSE(d.containsTile(5, 4));
    EXPECT_FALSE(d.containsTile(3, 5));
    EXPECT_EQ(d.futureMap, "Dittisham");
    EXPECT_EQ(d.nextMapPoint, (TilePoint{10, 12}));
    Doorway empty;
    // A width of 0 covers no tile, not even its own corner, and a missing arrival tile reads as
    // 0,0.
    empty.fromString("1,1,0,3,Nowhere");
    EXPECT_FALSE(empty.containsTile(1, 1));
    EXPECT_EQ(empty.nextMapPoint, (TilePoint{0, 0}));
}

TEST_F(SpawnAreasTest, DoorwaysAreFoundInRecordOrderAndNotOnceReleased) {
    MapWithDoorways map;
    // Tile 4,4 lies in both full records, and the first one, Greenway, wins. The piece "x" is too
    // short for a record and is dropped, which leaves two.
    map.doorways(Compressor::Compress("3,4,2,2,Greenway,1,1|4,4,1,1,Bowden,2,2|x|"));
    ASSERT_EQ(map.doorwayList().size(), 2u);
    EXPECT_EQ(map.doorwayAtTile(4, 4)->futureMap, "Greenway");
    EXPECT_EQ(map.findDoorwayForMap("Bowden")->nextMapPoint, (TilePoint{2, 2}));
    EXPECT_FALSE(map.findDoorwayForMap("bowden"));
    EXPECT_FALSE(map.doorwayAtTile(9, 9));
    // Releasing twice must do no harm; afterwards both look-ups answer null instead of an old
    // doorway.
    map.cleanDoorways();
    map.cleanDoorways();
    EXPECT_FALSE(map.doorwayAtTile(4, 4));
    EXPECT_FALSE(map.findDoorwayForMap("Bowden"));
    map.cleanUp();
}

TEST_F(SpawnAreasTest, SpawnRecordsFollowTheReadingRules) {
    MapWithSpawnAreas map;
    // Only the first of the four records survives: the second has an empty creature list, the
    // third has too few fields and the fourth has no list at all. Inside the first, "bad,piece"
    // and "1,2,3" are dropped as too short, leaving creatures 27 and 16.
    map.spawnAreas(Compressor::Compress(area("5,5,2,2", "27,0,4,3|16,0.2,3,7|bad,piece|1,2,3|") +
                                        area("0,0,3,3", "") + "1,2,3|" + "9,9,1,1|"));
    ASSERT_EQ(map.spawnAreaList().size(), 1u);
    const SpawnArea& a = *map.spawnAreaList()[0];
    for (auto [c, r, in] : {std::tuple{5, 5, true}, std::tuple{6, 5, true}, std::tuple{5, 6, true}, std::tuple{6, 6, true},
                            std::tuple{7, 5, false}, std::tuple{4, 5, false}})
        EXPECT_EQ(a.containsTile(c, r), in) << c << "," << r;
    ASSERT_EQ(a.creatures.size(), 2u);
    // An entry holds creature, chance, lowest level and range. A chance of 0 is kept as 0.05, and
    // a range of 7 is held down to 5.
    EXPECT_DOUBLE_EQ(a.creatures[0]->encounterChance, 0.05);
    EXPECT_EQ(a.creatures[1]->levelRange, 5);
    EXPECT_FALSE(a.getCreatureAt(2));
    EXPECT_FALSE(a.getCreatureAt(-1));
    map.cleanUp();
}

TEST_F(SpawnAreasTest, TheFirstTenTileChangesNeverRollThenEachNewTileRollsAtHalfTheChance) {
    MapWithSpawnAreas map;
    map.spawnAreas(Compressor::Compress(area("0,0,20,1", "27,1,5,0|")));
    // A draw of 0.0 would hit at any chance above 0, so ten misses in a row can only come from the
    // grace.
    script({0.0});
    for (int i = 1; i <= 10; ++i) EXPECT_FALSE(map.spawnDataForTile({i, 0})) << i;
    EXPECT_EQ(map.graceLeft(), 0);
    // A chance of 1 is halved to 0.5 and the draw must be below it: 0.49 hits, 0.5 misses.
    script({0.49});
    EXPECT_TRUE(map.spawnDataForTile({11, 0}));
    script({0.5});
    EXPECT_FALSE(map.spawnDataForTile({12, 0}));
    // The same tile again is no check at all.
    script({0.0});
    EXPECT_FALSE(map.spawnDataForTile({12, 0}));
    // The same draw hits once the tile changes, so the miss before came from standing still.
    EXPECT_TRUE(map.spawnDataForTile({13, 0}));
    map.cleanUp();
}

TEST_F(SpawnAreasTest, ATileOutsideEveryAreaRestoresTheGrace) {
    MapWithSpawnAreas map;
    map.spawnAreas(Compressor::Compress(area("0,0,5,1", "27,1,5,0|")));
    script({0.0});
    // Alternating between columns 1 and 2 makes each call a tile change; repeating one tile would
    // not use up the grace.
    for (int i = 0; i < 10; ++i) map.spawnDataForTile({i % 2 == 0 ? 1 : 2, 0});
    EXPECT_TRUE(map.spawnDataForTile({3, 0}));
    EXPECT_FALSE(map.spawnDataForTile({3, 1}));  // outside: grace of 10 again
    EXPECT_EQ(map.graceLeft(), 10);
    // The last tile checked was 3,1, so starting on column 2 counts as a change. The loop ends on
    // column 3, which makes column 4 the first tile to roll.
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(map.spawnDataForTile({i % 2 == 0 ? 2 : 3, 0})) << i;
    EXPECT_TRUE(map.spawnDataForTile({4, 0}));
    map.cleanSpawnAreas();
    EXPECT_FALSE(map.spawnDataForTile({1, 0}));
    map.cleanUp();
}

TEST_F(SpawnAreasTest, EntriesRollInOrderAndAChanceOfZeroRollsAtOneFortieth) {
    SpawnArea a;
    // Halved, the chances are 0.025 for creature 27 (its 0 is read as 0.05) and 0.1 for creature
    // 16.
    a.fromString("0,0,1,1," + Compressor::Compress("27,0,5,0|16,0.2,5,0|"));
    script({0.0249, 0.9});
    EXPECT_EQ(a.getCreatureForSpawnArea()->creatureID, 27);
    // 0.025 is not below the first limit, so the roll passes on to creature 16, where 0.09 is
    // below 0.1. With 0.1 as the second draw both miss and the answer is null.
    script({0.025, 0.09});
    EXPECT_EQ(a.getCreatureForSpawnArea()->creatureID, 16);
    script({0.025, 0.1});
    EXPECT_FALSE(a.getCreatureForSpawnArea());
}

TEST_F(SpawnAreasTest, TheWildSetupDrawsItsLevelWithinTheRange) {
    SpawnAreaCreature c(18, 0.2, 4, 3);
    // The level is the lowest level plus the whole part of draw times range: 0.34 * 3 = 1.02 gives
    // 4 + 1 = 5, and 0.999 * 3 = 2.997 gives 6. Level 7 is out of reach.
    for (auto [draw, level] : {std::pair{0.0, 4}, std::pair{0.34, 5}, std::pair{0.999, 6}}) {
        script({draw});
        auto setup = c.battleCreationData();
        EXPECT_EQ(setup->wild, 1);
        ASSERT_FALSE(setup->entities.empty());
        ASSERT_FALSE(setup->entities[0]->battleCreatures.empty());
        EXPECT_EQ(setup->entities[0]->battleCreatures.back()->creatureID, 18);
        EXPECT_EQ(setup->entities[0]->battleCreatures.back()->level, level) << draw;
    }
    // A range of 0 leaves the lowest level fixed, whatever the draw.
    SpawnAreaCreature fixed(18, 0.2, 7, 0);
    script({0.99});
    EXPECT_EQ(fixed.battleCreationData()->entities[0]->battleCreatures.back()->level, 7);
    // The constructor holds the range down to 5 as well, not just the reading of a record.
    SpawnAreaCreature wide(18, 0.2, 4, 7);
    EXPECT_EQ(wide.levelRange, 5);
}

// With a player record: repellents, and the legendaries after quest 75.
class SpawnAreasPlayerTest : public playertest::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        questtest::RecordSpec legend;
        legend.id = 75, legend.name = "Legends";
        storedQuestTable.list().emplace_back(questtest::record(legend));
        // The old table object goes before the new one is built, and the new one is built only
        // after quest 75 was added, so that getQuestByID finds it.
        quests.reset();
        quests = std::make_unique<QuestDB>();
        rec = PlayerData::create();
    }
    void TearDown() override {
        MapWithSpawnAreas::randomSource = nullptr;
        WorldExplorer::MAP_NAME = "";
        PlayerTest::TearDown();
    }
    std::shared_ptr<PlayerData> rec;
};

TEST_F(SpawnAreasPlayerTest, ARepellentSilencesEntriesUpToItsLevel) {
    SpawnArea a;
    // Both entries have chance 1 and differ in level, 10 and 11. The draw of 0.0 would hit either,
    // so only the repellent of level 10 can pass over creature 27.
    a.fromString("0,0,1,1," + Compressor::Compress("27,1,10,0|16,1,11,0|"));
    rec->creatureRepel(10, 600);
    ASSERT_EQ(rec->repellant(), 10);
    script({0.0});
    EXPECT_EQ(a.getCreatureForSpawnArea()->creatureID, 16);
    SpawnArea low;
    low.fromString("0,0,1,1," + Compressor::Compress("27,1,10,0|"));
    EXPECT_FALSE(low.getCreatureForSpawnArea());
}

TEST_F(SpawnAreasPlayerTest, AfterQuest75AboutHalfOfTheAreasOfATownCarryItsLegendary) {
    const std::string field = Compressor::Compress(area("0,0,2,2", "39,0.2,12,3|") + area("4,0,2,2", "42,0.2,12,3|") +
                                                   area("8,0,2,2", "") + area("12,0,2,2", ""));
    // One draw is taken per area, and those of 0.6 and 0.7 carry the legendary. The script is set
    // before the first map on purpose: if that map drew at all, the second would start at a later
    // draw and its areas would come out differently.
    script({0.6, 0.4, 0.7, 0.1});
    {
        MapWithSpawnAreas before;
        before.mapName = "Bowden";
        before.spawnAreas(field);
        EXPECT_EQ(before.spawnAreaList().size(), 2u);  // quest 75 not yet handed in: no draws, empty areas dropped
        before.cleanUp();
    }
    ASSERT_TRUE(rec->addQuest(quests->getQuestByID(75)));
    rec->setQuestComplete(quests->getQuestByID(75), now(), true);
    ASSERT_TRUE(rec->hasCompletedQuest(75));
    MapWithSpawnAreas map;
    // The name must be set before the areas are read, since reading decides on the legendary.
    map.mapName = "Bowden";
    map.spawnAreas(field);
    const auto& areas = map.spawnAreaList();
    ASSERT_EQ(areas.size(), 3u);  // the empty area that drew the legendary is kept
    // The legendary comes after the area's own entries, so those roll first.
    ASSERT_EQ(areas[0]->creatures.size(), 2u);
    EXPECT_EQ(areas[0]->creatures[1]->creatureID, 170);
    EXPECT_EQ(areas[0]->creatures[1]->minLevel, 75);
    EXPECT_DOUBLE_EQ(areas[0]->creatures[1]->encounterChance, 0.01);
    EXPECT_EQ(areas[1]->creatures.size(), 1u);
    EXPECT_EQ(areas[2]->creatures.size(), 1u);
    // Column 8 shows that the third area is the empty one that drew 0.7; the one at column 12 drew
    // 0.1 and was dropped.
    EXPECT_EQ(areas[2]->x, 8);
    map.cleanUp();
    // Other maps get none.
    script({0.9});
    MapWithSpawnAreas other;
    // 0.9 would bring the legendary in Bowden, so its absence here comes from the map's name.
    other.mapName = "Dittisham";
    other.spawnAreas(field);
    EXPECT_EQ(other.spawnAreaList()[0]->creatures.size(), 1u);
    other.cleanUp();
}

}  // namespace
