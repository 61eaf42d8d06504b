// The game's own maps: every packed map text builds, its doorways lead to maps that build with a
// walkable arrival tile, the avatar walks routes on them with a tile change per new tile, takes a
// doorway, and meets a wild creature after the grace; a few maps are drawn and looked at.
#include "game/maps/MapTestWorld.h"

#include <filesystem>
#include <set>

#include "maps/units/MapUnit.h"
#include "player/PlayerDataWithQuests.h"
#include "support/TempDataDir.h"
#include "utils/media/Assets.h"
#include "maps/MapManager.h"
#include "support/ShotDir.h"

namespace {

using maptest::MapFixture;
using maptest::TestMap;

// Turns the asset table's map entries into the names that packedMapText is asked for. A key in the
// table below takes its spelled name, a longer key ending in "Colosseum" gets a blank before that
// word, and any other key is used as it stands. A new map whose name has a blank needs an entry
// here, or its lookup is made with the wrong name.
std::vector<std::string> mapNames() {
    // The keys are the names without blanks; the world names a few with blanks.
    static const std::map<std::string, std::string> named = {
        {"GreenwayDocks", "Greenway Docks"}, {"DittishamCave", "Dittisham Cave"}, {"DittishamPeak", "Dittisham Peak"},
        {"DartForest", "Dart Forest"}, {"KingsCave", "Kings Cave"}, {"LongReach", "Long Reach"},
        {"CartelHQ", "Cartel HQ"}, {"CentralLibrary", "Central Library"}, {"MayorsOffice", "Mayors Office"},
        {"MonsterGym", "Monster Gym"}, {"ScienceLab", "Science Lab"}, {"AlvingtonMaze", "Alvington Maze"},
        {"CartelFloorOne", "Cartel Floor One"}, {"CartelFloorTwo", "Cartel Floor Two"},
        {"CartelFloorThree", "Cartel Floor Three"}, {"CartelFloorFour", "Cartel Floor Four"},
        {"CartelFloorFive", "Cartel Floor Five"}};
    std::vector<std::string> out;
    for (const auto& e : Assets::mainTable()) {
        if (e.kind != Assets::Kind::MapText) continue;
        auto it = named.find(e.key);
        if (it != named.end()) out.push_back(it->second);
        else if (e.key.size() > 9 && e.key.compare(e.key.size() - 9, 9, "Colosseum") == 0) out.push_back(e.key.substr(0, e.key.size() - 9) + " Colosseum");
        else out.push_back(e.key);
    }
    return out;
}

std::string text(const std::string& aName) { return MapManager::packedMapText(aName); }

// An empty subclass, so that these tests run under a suite name of their own with the shared
// engine set-up and tear-down.
class MapContentTest : public MapFixture {};

// The bounds a server map is held to leave room for every map the game packs.
TEST_F(MapContentTest, EveryPackedMapUnpacksWithinTheServerMapBounds) {
    // EXPECT rather than ASSERT lets the loop go on, so one run reports each map that is out of
    // bounds together with its reason.
    for (const std::string& name : mapNames()) {
        std::string why;
        EXPECT_TRUE(MapManager::unpacksWithinBounds(text(name), &why)) << name << ": " << why;
    }
}

TEST_F(MapContentTest, EveryPackedMapBuildsAndItsDoorwaysLeadToWalkableArrivals) {
    const auto names = mapNames();
    // The exact count guards the loop below: an asset table that lost its maps would otherwise
    // pass with nothing checked. Adding or removing a packed map means changing 33 here and at the
    // end of the test.
    ASSERT_EQ(names.size(), 33u);
    // A set keeps distinct names, so two table entries that lead to the same name leave it short
    // of 33 although the list has the right length.
    std::set<std::string> seen;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string t = text(name);
        ASSERT_FALSE(t.empty());
        ASSERT_TRUE(MapBase::checkMapText(t));
        TestMap map;
        map.mapName = name;
        map.load(t);
        ASSERT_TRUE(map.tileMap());
        EXPECT_EQ(map.tileGrid().size(), static_cast<std::size_t>(map.widthInTiles() * map.heightInTiles()));
        ASSERT_TRUE(map.startTile());
        // isWalkable is static and takes no map, so it answers for the map loaded last. The start
        // tile has to be checked here, before a doorway's target map is loaded.
        EXPECT_TRUE(AStarUnit::isWalkable(map.startTile()->x, map.startTile()->y));
        EXPECT_FALSE(map.doorwayList().empty());
        // The copied vector holds shared pointers, so the doorways stay readable after the map
        // they belong to has been cleaned up.
        std::vector<std::shared_ptr<Doorway>> doors = map.doorwayList();
        map.cleanUp();
        for (const auto& d : doors) {
            TestMap target;
            const std::string tt = text(d->futureMap);
            ASSERT_FALSE(tt.empty()) << d->futureMap;
            target.load(tt);
            EXPECT_TRUE(AStarUnit::isWalkable(d->nextMapPoint.x, d->nextMapPoint.y)) << d->futureMap;
            // Near the map's top edge the camera stops there and the avatar stands high on the
            // screen: its arrival tile starts below the live-quest panel's bubble (120 high).
            const double tileTop = d->nextMapPoint.y * 80.0, screenMiddle = 320;
            // Rows 0 to 3 have their tops at 0, 80, 160 and 240 and are checked; row 4 starts at
            // 320, the middle of the screen, and is exempt. The 60 is half the bubble's height,
            // taken from the panel's own middle.
            if (tileTop < screenMiddle)
                EXPECT_GE(tileTop, screenMiddle + PlayerDataWithQuests::PANEL_Y + 60)
                    << d->futureMap << " arrival " << d->nextMapPoint.x << "," << d->nextMapPoint.y;
            target.cleanUp();
        }
        seen.insert(name);
    }
    EXPECT_EQ(seen.size(), 33u);
}

TEST_F(MapContentTest, TheAvatarWalksRoutesRaisingATileChangePerNewTileAndTakesADoorway) {
    TestMap map;
    map.mapName = "Dittisham";
    map.load(text("Dittisham"));
    auto avatar = std::make_shared<MapUnit>();
    // The figure's node hangs in the map's middle layer, while the walking itself is driven by
    // calling followRoute in a loop, without the map's clock.
    map.middleLayer()->addChild(avatar->node());
    std::vector<TilePoint> entered;
    std::shared_ptr<Doorway> taken;
    // The event carries the tile as plain numbers, so they are cast back to int before the doorway
    // lookup. The last doorway stepped on stays in taken, which also ends the second walk.
    avatar->addEventListener(AStarUnit::TILE_CHANGE, this, "t", [&](const eng::Event& e) {
        TilePoint t{static_cast<int>(e.param("tileX").asNumber()), static_cast<int>(e.param("tileY").asNumber())};
        entered.push_back(t);
        if (auto d = map.doorwayAtTile(t.x, t.y)) taken = d;
    });
    // From the arrival of a new game to the green, then down the lane onto the doorway to Greenway.
    avatar->setCurrentTile({72, 17});
    ASSERT_TRUE(avatar->FindRouteTo(62, 17));
    int steps = 0;
    // The step limit turns a route that never ends into a failed check instead of a hanging test.
    while (avatar->followRoute() && ++steps < 2000) {}
    EXPECT_EQ(avatar->currentTile(), (TilePoint{62, 17}));
    // From column 72 to column 62 is ten tiles: the goal raises a change, the tile the avatar
    // starts on does not.
    EXPECT_EQ(entered.size(), 10u);
    for (std::size_t i = 1; i < entered.size(); ++i) EXPECT_NE(entered[i], entered[i - 1]);
    EXPECT_FALSE(avatar->animationPlaying());
    entered.clear();
    avatar->setCurrentTile({61, 40});
    ASSERT_TRUE(avatar->FindRouteTo(61, 43));
    // steps is not reset, so 4000 is the limit for both walks together. taken is tested after each
    // step, so the loop stops on the very step that entered the doorway and the last tile recorded
    // is the doorway's.
    while (avatar->followRoute() && ++steps < 4000 && !taken) {}
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->futureMap, "Greenway");
    EXPECT_EQ(entered.back(), (TilePoint{61, 43}));
    avatar->cleanUp();
    map.cleanUp();
}

TEST_F(MapContentTest, TheWalkingFigureShowsTheFramesOfItsFacing) {
    // The frames depend on the facing alone, so a bare 10 by 10 walkable grid stands in for a
    // loaded map.
    AStarUnit::SetMap(std::vector<std::vector<bool>>(10, std::vector<bool>(10, true)));
    auto avatar = std::make_shared<MapUnit>();
    ASSERT_TRUE(avatar->clip());
    EXPECT_EQ(avatar->framePrefix(), "av1 instance 100");
    EXPECT_EQ(avatar->clip()->frameCount(), 12u);  // a new figure shows the up frames
    EXPECT_EQ(avatar->clip()->frameTexture(0)->frameName(), "av1 instance 10026");
    avatar->setCurrentTile({5, 5});
    // A route to its own tile brings the figure to the middle of that tile first, so that the
    // single step taken below goes straight west.
    ASSERT_TRUE(avatar->FindRouteTo(5, 5));
    while (avatar->followRoute()) {}
    ASSERT_TRUE(avatar->FindRouteTo(2, 5));
    ASSERT_TRUE(avatar->followRoute());
    // Going from column 5 towards column 2 gives facing 3, which has 14 frames of its own in place
    // of the 12 up frames. The scaleX of -1 shows them mirrored.
    EXPECT_EQ(avatar->facing(), 3);
    EXPECT_EQ(avatar->clip()->frameCount(), 14u);
    EXPECT_EQ(avatar->clip()->frameTexture(0)->frameName(), "av1 instance 10012");
    EXPECT_EQ(avatar->clip()->scaleX, -1);
    EXPECT_TRUE(avatar->clip()->playing());
    EXPECT_EQ(avatar->node()->x, avatar->exactX());
    // The second call checks that cleaning up twice does no harm. The atlas has to be gone
    // afterwards, since the only figure using it is gone.
    avatar->cleanUp();
    avatar->cleanUp();
    EXPECT_FALSE(engine->textures().has(MapUnit::ATLAS_ID));
}

TEST_F(MapContentTest, AWildCreatureAppearsOnlyAfterTheGraceOfTenTileChanges) {
    TestMap map;
    map.mapName = "Dittisham";
    map.load(text("Dittisham"));
    // Each draw answers 0.0, so chance plays no part and only the grace can hold an encounter
    // back.
    scriptRandom({0.0});
    auto avatar = std::make_shared<AStarUnit>();
    int changes = 0, firstEncounter = 0, species = 0;
    avatar->addEventListener(AStarUnit::TILE_CHANGE, this, "t", [&](const eng::Event& e) {
        ++changes;
        TilePoint t{static_cast<int>(e.param("tileX").asNumber()), static_cast<int>(e.param("tileY").asNumber())};
        // The map is asked on each tile change, also after the first find, but only the first is
        // kept. Changes count from 1, so a firstEncounter of 0 means none yet.
        if (auto entry = map.spawnDataForTile(t); entry && !firstEncounter) {
            firstEncounter = changes;
            species = entry->creatureID;
        }
    });
    // Up and down the long grass of the west field.
    avatar->setCurrentTile({28, 19});
    // Columns 28 to 37 and back are nine changes each way, 18 in all. The first ten are the grace,
    // so the eleventh, the second tile of the way back at column 35, brings the creature.
    for (TilePoint goal : {TilePoint{37, 19}, TilePoint{28, 19}}) {
        ASSERT_TRUE(avatar->FindRouteTo(goal.x, goal.y));
        while (avatar->followRoute()) {}
    }
    EXPECT_EQ(changes, 18);
    EXPECT_EQ(firstEncounter, 11);
    EXPECT_EQ(species, 1);
    map.cleanUp();
}

TEST_F(MapContentTest, ATownARouteACaveAndABuildingAreDrawn) {
    const std::filesystem::path dir = support::shotDir("maps");
    struct Shot {
        const char* map;
        TilePoint centre;
    };
    for (const Shot& s : {Shot{"Dittisham", {68, 14}}, Shot{"Dart Forest", {30, 20}}, Shot{"Kings Cave", {20, 16}},
                          Shot{"Mayors Office", {8, 6}}}) {
        SCOPED_TRACE(s.map);
        TestMap map;
        map.load(text(s.map));
        auto avatar = std::make_shared<MapUnit>();
        map.middleLayer()->addChild(avatar->node());
        avatar->setCurrentTile(s.centre);
        // The route to its own tile settles the figure in the middle of the tile before the camera
        // is centred on it.
        ASSERT_TRUE(avatar->FindRouteTo(s.centre.x, s.centre.y));
        while (avatar->followRoute()) {}
        map.centerOnUnit(avatar.get());
        map.initCamera();
        const std::filesystem::path file = dir / (std::string(s.map) + ".png");
        ASSERT_TRUE(engine->screenshot(file.string()));
        SDL_Surface* shot = engine->capture();
        ASSERT_TRUE(shot);
        std::set<std::uint32_t> colours;
        // One pixel in 16 is read each way, which is enough to tell a drawn map from an empty
        // picture without reading the whole surface.
        for (int y = 0; y < shot->h; y += 16)
            for (int x = 0; x < shot->w; x += 16) colours.insert(maptest::pixel(shot, x, y));
        SDL_FreeSurface(shot);
        // The saved file is for looking at; this is the automatic check. A blank screen or one
        // flat fill has far fewer than nine colours.
        EXPECT_GT(colours.size(), 8u);
        avatar->cleanUp();
        map.cleanUp();
    }
}

}  // namespace
