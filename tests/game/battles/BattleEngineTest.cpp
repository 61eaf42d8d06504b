// Whole battles run headlessly: set up, turns with scripted moves and draws, the busy-flag gate,
// the end, escape and catch, and what a battle leaves behind.
#include "game/battles/BattleTestWorld.h"

namespace battletest {
namespace {

class BattleEngineTest : public BattleTest {};

bool hasLine(const std::vector<std::string>& aLines, const std::string& aLine) {
    return std::find(aLines.begin(), aLines.end(), aLine) != aLines.end();
}

TEST_F(BattleEngineTest, WildBattleRunsFromSetupToComplete) {
    auto hero = own(1, 12);
    player->myInventory()->addItem(80, 1);
    auto hunt = quests->getQuestByID(HUNT_QUEST);
    ASSERT_TRUE(hunt);
    player->addQuest(hunt, true, true);
    draws["wilddrop"] = {0.3};  // an element drop ...
    draws["wilddropitem"] = {0.5};  // ... the second of the three
    start(wildSetup(3, 3));

    EXPECT_TRUE(BattleEngineBase::BATTLE_ACTIVE);
    EXPECT_TRUE(BattleEngine::INBATTLE);
    ASSERT_TRUE(mine());
    ASSERT_TRUE(theirs());
    EXPECT_EQ(mine()->creatureData(), hero);
    EXPECT_EQ(mine()->x(), -360);
    EXPECT_EQ(theirs()->x(), 360);
    EXPECT_LT(theirs()->display()->scaleX, 0);  // faces left
    EXPECT_EQ(theirs()->creatureData()->ownerID(), 2);
    EXPECT_TRUE(theirs()->isWild);
    EXPECT_TRUE(BattleEngineWithEntities::UNCAUGHTMONSTER);
    EXPECT_TRUE(player->hasSeenCreature(3));
    EXPECT_EQ(battle->team2()->dropsItem, 59);  // species 3 is of the air
    EXPECT_TRUE(hasLine(lines(), "Ana sent out " + hero->name()));
    EXPECT_FALSE(battle->battleComplete());

    ASSERT_TRUE(playTurn());
    const auto turn = lines();
    EXPECT_TRUE(hasLine(turn, "Ana's " + hero->name() + " used Tackle"));
    const std::string wildName = theirs()->creatureData()->name();
    EXPECT_TRUE(std::any_of(turn.begin(), turn.end(),
                            [&](const std::string& l) { return l.rfind("Wild " + wildName + " used ", 0) == 0; }));
    EXPECT_FALSE(BattleEngineWithMoveQueue::MOVEQUEUEACTIVE);

    ASSERT_TRUE(playUntilEnd());
    EXPECT_TRUE(hasLine(lines(), "Wild " + wildName + " has Fainted!"));
    // The experience is only recorded, under the creature's id.
    const int xp = theirs()->creatureData()->getXPForDefeating(true);
    EXPECT_GT(xp, 0);
    EXPECT_DOUBLE_EQ(BattleEngineBase::XP_CHANGES[std::to_string(hero->id())], xp);
    // The wild defeat counts for the quest; the end screen gets the quest drop and the side's drop.
    EXPECT_EQ(hunt->getQuestCreaturesKilled(3), 1);
    ASSERT_TRUE(battle->endScreen());
    ASSERT_TRUE(battle->endScreen());
    std::vector<int> dropped;
    for (auto& item : battle->endScreen()->droppedItems()) dropped.push_back(item->id);
    EXPECT_EQ(dropped, (std::vector<int>{80, 59}));
    EXPECT_TRUE(battle->endScreen()->won);
    EXPECT_EQ(player->hasItem(59), 1);
    EXPECT_EQ(player->hasItem(80), 2);
    EXPECT_TRUE(log.completes.empty());

    battle->endScreen()->onCloseClick();
    ASSERT_EQ(log.completes.size(), 1u);
    EXPECT_TRUE(log.completes[0]["success"].asBool());
    battle->cleanUp();
    EXPECT_FALSE(BattleEngineBase::BATTLE_ACTIVE);
    EXPECT_FALSE(BattleEngine::INBATTLE);
    EXPECT_EQ(BattleInterface::REF, nullptr);
    EXPECT_FALSE(hero->inBattle());
    // The amounts stay until the next battle is built.
    EXPECT_DOUBLE_EQ(BattleEngineBase::XP_CHANGES[std::to_string(hero->id())], xp);
    battle = std::make_shared<BattleEngine>(wildSetup(3, 3), player);
    EXPECT_TRUE(BattleEngineBase::XP_CHANGES.empty());
}

}  // namespace
}  // namespace battletest

namespace battletest {
namespace {

TEST_F(BattleEngineTest, NpcBattleSendsTheNextCreatureOnlyAfterTheTurnAndRecordsTheDefeat) {
    auto hero = own(1, 30);
    const int coins = player->softCurrency();
    WorldExplorerWithBattles::BATTLINGNPC = 7;
    WorldExplorerWithBattles::BATTLINGNPCNAME = "Jaclyn";
    WorldExplorer::MAP_NAME = "Dittisham";
    auto setup = npcSetup("Jaclyn", {{12, 2}, {4, 2}});
    setup->honorPoints = 50;
    setup->itemDropped = 2;
    draws["wilddrop"] = {0.05};  // a trainer side rolls nothing
    start(setup);

    auto npc = battle->team2()->npcEntity();
    ASSERT_TRUE(npc);
    EXPECT_EQ(npc->id, 1);
    EXPECT_FALSE(npc->isWild());
    EXPECT_EQ(battle->team2()->dropsItem, 2);
    EXPECT_EQ(battle->team2()->honorPoints, 50);
    ASSERT_EQ(npc->creatures().size(), 2u);
    EXPECT_EQ(npc->creatures()[0]->creatureData()->id(), 1);
    EXPECT_EQ(npc->creatures()[1]->creatureData()->id(), 2);
    EXPECT_EQ(npc->creatures()[1]->creatureData()->ownerID(), 2);
    EXPECT_FALSE(BattleEngineWithEntities::UNCAUGHTMONSTER);
    auto first = theirs();
    EXPECT_TRUE(hasLine(lines(), "Jaclyn sent out " + first->creatureData()->name()));

    // The first creature faints in the player's turn; the second comes out only after the queue.
    int sentDuringTurn = 0;
    battle->team2()->addEventlistener(BattleEvent::BATTLE_NEW_CREATURE, this, "probe",
                                      [&](const eng::Event&) { sentDuringTurn += battle->turnRunning(); });
    for (int i = 0; i < 10 && first->creatureData()->hp() > 0; ++i) ASSERT_TRUE(playTurn());
    EXPECT_EQ(first->creatureData()->hp(), 0);
    EXPECT_EQ(sentDuringTurn, 0);
    ASSERT_NE(theirs(), first);
    EXPECT_EQ(theirs()->creatureData()->id(), 2);
    EXPECT_TRUE(hasLine(lines(), "Jaclyn sent out " + theirs()->creatureData()->name()));
    // The trainer's creature is worth half as much again as a wild one.
    const double xp1 = BattleEngineBase::XP_CHANGES[std::to_string(hero->id())];
    EXPECT_EQ(xp1, first->creatureData()->getXPForDefeating(false));

    ASSERT_TRUE(playUntilEnd());
    EXPECT_TRUE(battle->battleWon());
    EXPECT_TRUE(player->hasDefeated(7, "Dittisham"));
    ASSERT_TRUE(battle->endScreen());
    EXPECT_EQ(player->softCurrency(), coins + 50);
    EXPECT_EQ(player->hasItem(2), 1);
    battle->endScreen()->onCloseClick();
    ASSERT_EQ(log.completes.size(), 1u);
    EXPECT_TRUE(log.completes[0]["success"].asBool());
    EXPECT_FALSE(battle->wasEndOfDemo);
}

TEST_F(BattleEngineTest, BusyFlagsHoldTheNextStep) {
    own(3, 90);  // slow but sturdy
    start(wildSetup(1, 20));  // the wild creature is faster and moves first
    auto me = mine()->creatureData();
    auto wild = theirs()->creatureData();
    ASSERT_GT(wild->speed(), me->speed());
    // The wild creature's resistance is still filling: the turn waits for it.
    ASSERT_NE(wild->flags(), 0);
    me->setMove(0, false, 1, 0.9);
    EXPECT_FALSE(battle->currentMove());
    ASSERT_TRUE(runUntil([&] { return battle->currentMove() != nullptr; }, 1));
    EXPECT_TRUE(BattleEngineWithMoveQueue::MOVEQUEUEACTIVE);
    EXPECT_EQ(log.count(BattleEvent::BATTLE_QUEUE_START), 1);
    ASSERT_TRUE(battle->currentMove());
    EXPECT_EQ(battle->currentMove()->aggressor, wild);
    // While the wild creature's move or the player's creature's hit is animating, the player's
    // creature does not move; once every flag is clear it does.
    bool sawBusyTarget = false;
    ASSERT_TRUE(runUntil([&] {
        auto cm = battle->currentMove();
        if (cm && cm->aggressor == wild && me->flags() != 0) sawBusyTarget = true;
        if (cm && cm->aggressor == me) {
            EXPECT_EQ(wild->flags() & ~CreatureData::FLAG_PERFORMING_MOVE, 0);
            return true;
        }
        return false;
    }));
    EXPECT_TRUE(sawBusyTarget);
    // A second choice while the queue runs is refused; a pass is accepted but starts nothing.
    me->setMove(1, false, 1, 0.9);
    EXPECT_EQ(log.count(BattleEvent::BATTLE_QUEUE_START), 1);
    ASSERT_TRUE(runUntil([&] { return log.count(BattleEvent::MOVE_QUEUE_COMPLETED) == 1; }));
    EXPECT_FALSE(BattleEngineWithMoveQueue::MOVEQUEUEACTIVE);
    EXPECT_EQ(me->futureMove(), -1);
    EXPECT_EQ(me->flags(), 0);
    EXPECT_EQ(wild->flags(), 0);
}

TEST_F(BattleEngineTest, QueueCompletedIsHeardWhileTheQueueIsStillActive) {
    own(1, 12);
    start(wildSetup(3, 3));
    bool activeWhenHeard = false;
    battle->addEventListener(BattleEvent::MOVE_QUEUE_COMPLETED, this, "probe",
                             [&](const eng::Event&) { activeWhenHeard = BattleEngineWithMoveQueue::MOVEQUEUEACTIVE; });
    ASSERT_TRUE(playTurn());
    EXPECT_TRUE(activeWhenHeard);
}

}  // namespace
}  // namespace battletest

namespace battletest {
namespace {

// A foe whose burn takes its last health at the close of a turn in which the player's creature
// drank a potion falls in that turn: the battle ends with no move chosen after it.
TEST_F(BattleEngineTest, AFoeBurntToNothingFallsAsThePotionTurnCloses) {
    auto hero = own(3, 90);
    hero->setHp(hero->maxHP() / 2.0);
    player->myInventory()->addItem(playertest::POTION, 1);
    WorldExplorerWithBattles::BATTLINGNPC = 5;
    WorldExplorerWithBattles::BATTLINGNPCNAME = "Nova";
    WorldExplorer::MAP_NAME = "Bowden Colosseum";
    draws["wilddrop"] = {0.05};
    start(npcSetup("Nova", {{1, 20}}));
    auto foe = theirs()->creatureData();
    ASSERT_TRUE(runUntil([&] { return foe->flags() == 0 && hero->flags() == 0; }, 5));
    foe->setHp(3);
    foe->setStatusEffects(CreatureData::STATUS_BURNED);
    auto item = ItemsManager::ref->getItem(playertest::POTION);
    ASSERT_TRUE(mine()->consumeItem(item, player->myInventory().get()));
    player->myInventory()->consumeItem(playertest::POTION);
    ASSERT_EQ(hero->futureMove(), -2);
    ASSERT_TRUE(runUntil([&] { return log.count(BattleEvent::MOVE_QUEUE_COMPLETED) > 0 || battle->ended(); }));
    EXPECT_EQ(foe->hp(), 0);
    EXPECT_TRUE(runUntil([&] { return battle->ended(); }, 10));
    EXPECT_TRUE(battle->battleWon());
}

}  // namespace
}  // namespace battletest
