// Leaving the world while a window of the HUD bar is open: the bar's windows go with the world, before
// the player record they show, and nothing of them is left for a later frame to reach.
#include <string>
#include <vector>

#include "game/maps/WorldTestWorld.h"
#include "inter/GeneralInterface.h"
#include "inventory/DisplayableInventory.h"

namespace worldtest {
namespace {

class HudQuitTest : public WorldTest {};

TEST_F(HudQuitTest, QuittingWithTheBagOrQuestLogOpenClosesThemFirst) {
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
        tap(GI::BAR_X + GI::ICON_X0 + GI::ICON_STEP * window, GI::BAR_Y + GI::ICON_Y);
        frames(2);
        if (window == GeneralInterface::BAG) ASSERT_TRUE(GeneralInterface::REF->inventory());
        // The test's own hold on the record goes, as the app holds none: the world's quit frees it.
        player.reset();
        world->onCleanAll();
        world.reset();
        frames(3);
        drain();
        WorldExplorer::shutdown();
        drain();
        EXPECT_EQ(GeneralInterface::REF, nullptr) << window;
        EXPECT_TRUE(record.expired()) << window;
    }
}

}  // namespace
}  // namespace worldtest
