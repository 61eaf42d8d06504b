// Quitting the app while a battle's bag window is open: the battle is cleaned up before the
// player's record it reads, so nothing is left pointing into a record already gone.
#include "battles/BattleEngine.h"
#include "battles/inter/BattleBottom.h"
#include "battles/inter/BattleInterface.h"
#include "game/maps/WorldTestWorld.h"
#include "maps/assets/SpawnAreaCreature.h"
#include "inventory/PlayerInventory.h"

namespace worldtest {
namespace {

class BattleQuitTest : public WorldTest {};

TEST_F(BattleQuitTest, QuittingWithTheBaitBagOpenCleansTheBattleBeforeThePlayer) {
    own(1, 5);
    player->setQuestComplete(QuestDB::REF->getQuestByID(999), 0, true);
    player->myInventory()->addItem(46, 3);
    player->setLastMap("Dittisham");
    auto world = WorldExplorer::start();
    ASSERT_TRUE(runUntil([&] { return world->map() && !world->splash() && world->map()->loopRunning(); }, 5));
    world->map()->battleCallback(std::make_shared<SpawnAreaCreature>(27, 1, 3, 0));
    ASSERT_TRUE(runUntil([&] { return world->battle() && world->battle()->battleInterface(); }, 3));
    auto bottom = world->battle()->battleInterface()->bottom();
    ASSERT_TRUE(bottom);
    frames(60);
    bottom->onBaitClick();
    frames(10);
    WorldExplorer::shutdown();
    drain();
    EXPECT_FALSE(BattleEngine::INBATTLE);
    EXPECT_FALSE(PlayerData::ref);
    player.reset();
}

}  // namespace
}  // namespace worldtest
