// The world's windows opened from the HUD bar's callbacks: closing a full-screen window loads the map
// once, the avatar where its row of the controller's table puts it; leaving the world while a window
// of the bar is open takes the bar's windows along before the player record they show.
#include <functional>
#include <string>
#include <vector>

#include "game/maps/WorldTestWorld.h"
#include "inter/GeneralInterface.h"
#include "inventory/bag/DisplayableInventory.h"
#include "maps/assets/Doorway.h"

namespace worldtest {
namespace {

class WorldWindows : public WorldTest {
protected:
    // The world torn down as the app's quit does, and every deferred clean-up run.
    void endWorld(std::shared_ptr<WorldExplorer>& aWorld) {
        aWorld->onCleanAll();
        aWorld.reset();
        frames(3);
        drain();
        WorldExplorer::shutdown();
        drain();
    }
};

TEST_F(WorldWindows, ClosingAWindowLoadsTheMapOnceWithTheAvatarWhereItsRowSays) {
    struct Case {
        const char* name;
        std::function<void(WorldExplorer&)> toggle;
        bool travel;      // a flight paid while the window is open
        bool startTile;   // the avatar comes back on the map's start tile (else on its own tile)
        const char* map;  // the map shown after the close
    };
    const Case cases[] = {
        {"ranch", [](WorldExplorer& w) { w.onOpenRanch(); }, false, true, "Dittisham"},
        {"store", [](WorldExplorer& w) { w.onOpenStore(); }, false, false, "Dittisham"},
        {"encyclopedia", [](WorldExplorer& w) { w.onOpenVaradidaver(false); }, false, false, "Dittisham"},
        {"world map", [](WorldExplorer& w) { w.onMapOpen(); }, false, false, "Dittisham"},
        {"world map, a flight", [](WorldExplorer& w) { w.onMapOpen(); }, true, true, "Greenway"},
    };
    for (const Case& c : cases) {
        // Each case starts on a fresh record, as leaving the world drops the last one.
        if (!PlayerData::ref) player = PlayerData::create();
        if (player->creatureCount() == 0) own(1, 5);
        player->setQuestComplete(QuestDB::REF->getQuestByID(999), 0, true);
        player->setLastMap("Dittisham");
        auto world = WorldExplorer::start();
        ASSERT_TRUE(runUntil([&] { return world->map() && !world->splash() && world->map()->loopRunning(); }, 5)) << c.name;
        const TilePoint start = world->map()->startTile().value_or(TilePoint{});
        const TilePoint away{start.x + 2, start.y + 1};
        Doorway step;
        step.nextMapPoint = away;
        world->map()->initFromDoorway(step);
        frames(2);
        c.toggle(*world);
        frames(3);
        EXPECT_FALSE(world->map()) << c.name;
        if (c.travel) player->setLastMap("Greenway");
        const std::size_t loadsBefore = maps.size();
        c.toggle(*world);
        ASSERT_TRUE(runUntil([&] { return world->map() && !world->splash() && world->map()->loopRunning(); }, 5)) << c.name;
        frames(30);
        EXPECT_EQ(maps.size(), loadsBefore + 1) << c.name;
        EXPECT_EQ(player->lastMap(), c.map) << c.name;
        const TilePoint want = c.startTile ? world->map()->startTile().value_or(TilePoint{}) : away;
        const TilePoint got = world->map()->playerUnit()->reEvaluateCurrentTile();
        EXPECT_EQ(got.x, want.x) << c.name;
        EXPECT_EQ(got.y, want.y) << c.name;
        endWorld(world);
    }
}

TEST_F(WorldWindows, QuittingWithTheBagOrQuestLogOpenClosesThemFirst) {
    for (int window : {GeneralInterface::BAG, GeneralInterface::QUEST_LOG}) {
        if (!PlayerData::ref) player = PlayerData::create();
        if (player->creatureCount() == 0) own(1, 5);
        player->setQuestComplete(QuestDB::REF->getQuestByID(999), 0, true);
        player->setLastMap("Dittisham");
        auto world = WorldExplorer::start();
        ASSERT_TRUE(runUntil([&] { return world->map() && !world->splash(); }, 5));
        std::weak_ptr<PlayerData> record = player;
        ASSERT_TRUE(GeneralInterface::REF);
        using GI = GeneralInterface;
        tap(GI::BAR_X + (GI::ICON_X0 + GI::ICON_STEP * window) * GI::fitScale(), GI::BAR_Y + GI::ICON_Y * GI::fitScale());
        frames(2);
        if (window == GeneralInterface::BAG) ASSERT_TRUE(GeneralInterface::REF->inventory());
        // The test's own hold on the record goes, as the app holds none: the world's quit frees it.
        player.reset();
        endWorld(world);
        EXPECT_EQ(GeneralInterface::REF, nullptr) << window;
        EXPECT_TRUE(record.expired()) << window;
    }
}

}  // namespace
}  // namespace worldtest
