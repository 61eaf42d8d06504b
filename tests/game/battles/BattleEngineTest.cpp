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
    ASSERT_EQ(EndBattleScreen::OPENED, 1);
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
