// How battles end: escape, catching through the engine, the once-only end (no new turn, no second
// end screen, rewards once), both sides down, the story battle, the tutorial battles and the
// battle log's owner names.
#include "game/battles/BattleTestWorld.h"

namespace battletest {
namespace {

class BattleEndTest : public BattleTest {};

TEST_F(BattleEndTest, FleeingFromAWildBattle) {
    own(1, 10);
    start(wildSetup(3, 10));
    creaturetest::runTweens(1);
    battle->battleInterface()->bottom()->onEscapeClick();  // same level: always
    ASSERT_EQ(log.completes.size(), 1u);
    EXPECT_EQ(log.completes[0]["escape"].asNumber(), 1);
    // A flight carries no success value at all, so a listener has to look at "escape" before it
    // takes a missing success for a defeat.
    EXPECT_TRUE(log.completes[0]["success"].isNull());
    EXPECT_FALSE(battle->endScreen());
    EXPECT_TRUE(battle->battleInterface());  // the HUD stays until the clean-up
    // Leaving again, or an internal end after it, does nothing more.
    battle->battleInterface()->bottom()->onEscapeClick();
    // This is the event that would otherwise end the battle as won, so it checks that the flight
    // has already closed the battle to later results.
    battle->dispatchEvent(BattleEvent(BattleEvent::BATTLE_COMPLETE_INTERNAL, true, false, {{"success", true}}));
    EXPECT_EQ(log.completes.size(), 1u);
    EXPECT_FALSE(battle->endScreen());
}

TEST_F(BattleEndTest, AFailedEscapeCostsTheTurn) {
    auto hero = own(1, 5);
    start(wildSetup(3, 9));
    creaturetest::runTweens(1);
    // At level 5 against 9 the draw decides: 0.3 fails here, and the 0.6 set for the second try
    // succeeds.
    draws["escape"] = {0.3};
    battle->battleInterface()->bottom()->onEscapeClick();
    EXPECT_TRUE(log.completes.empty());
    auto shown = lines();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Couldn't Escape!"), shown.end());
    EXPECT_EQ(log.count(BattleEvent::BATTLE_QUEUE_START), 1);  // the pass started the turn
    // The turn has to finish before the next attempt, so that the second click meets a battle
    // waiting for a choice again.
    ASSERT_TRUE(runUntil([&] { return log.count(BattleEvent::MOVE_QUEUE_COMPLETED) == 1; }));
    // The failed escape was the hero's action for the turn, so the log must not show an attack by
    // it as well.
    for (auto& l : lines()) EXPECT_NE(l, "Ana's " + hero->name() + " used Tackle");
    draws["escape"] = {0.6};
    battle->battleInterface()->bottom()->onEscapeClick();
    ASSERT_EQ(log.completes.size(), 1u);
}

TEST_F(BattleEndTest, LeavingATutorialBattleGivesTwo) {
    // The watched battle: two setup parties, no party of the player's, no turn.
    {
        // Built with true, the setup has no default party, and the two parties assigned below are
        // its whole content.
        auto setup = std::make_shared<BattleCreationData>(true);
        auto first = std::make_shared<BattleEntityCreation>();
        first->addCreature(3, 5)->setCreatureName("Vulcaleon");
        auto second = std::make_shared<BattleEntityCreation>();
        second->addCreature(4, 5);
        // The order decides the sides: the first party fights as team 2, the opponent's place, and
        // the second one takes team 1, where the player's party would otherwise stand.
        setup->entities = {first, second};
        setup->tutorial = 1;
        start(setup);
        EXPECT_FALSE(battle->team1()->containsPlayer());
        EXPECT_FALSE(battle->minimizeDamage);
        ASSERT_TRUE(battle->team1ActiveCreatures().at(0));
        EXPECT_EQ(battle->team1ActiveCreatures()[0]->creatureData()->breed(), 4);  // the second party
        EXPECT_EQ(battle->team2ActiveCreatures()[0]->creatureData()->breed(), 3);
        EXPECT_EQ(battle->battleInterface()->bottom()->_tutorial, 1);
        creaturetest::runTweens(5);
        // Five seconds pass without a turn because no side here is led by the player.
        EXPECT_EQ(log.count(BattleEvent::BATTLE_QUEUE_START), 0);
        battle->battleInterface()->bottom()->onEscapeClick();
        ASSERT_EQ(log.completes.size(), 1u);
        // A tutorial battle reports 2 where an ordinary flight reports 1, so a listener can tell
        // them apart.
        EXPECT_EQ(log.completes[0]["escape"].asNumber(), 2);
        battle->cleanUp();
        battle.reset();
        // The log is emptied so that the second battle's single completion is counted from zero.
        log = {};
    }
    // The catch lesson: a successful flight completes quest 1014.
    own(1, 10);
    auto setup = wildSetup(3, 5);
    setup->tutorial = 2;
    start(setup);
    // Damage is held down in the catch lesson but not in the watched battle above, so the two
    // tutorial numbers differ in more than their display.
    EXPECT_TRUE(battle->minimizeDamage);
    EXPECT_EQ(battle->battleInterface()->bottom()->_tutorial, 2);
    battle->battleInterface()->bottom()->onEscapeClick();
    ASSERT_EQ(log.completes.size(), 1u);
    EXPECT_EQ(log.completes[0]["escape"].asNumber(), 2);
    EXPECT_TRUE(player->hasCompletedQuest(CATCH_LESSON));
}

TEST_F(BattleEndTest, CatchingTakesTheCreatureIntoTheRosterOnce) {
    auto hero = own(1, 10);
    start(wildSetup(3, 4));
    creaturetest::runTweens(1);
    auto wildView = theirs();
    auto wild = wildView->creatureData();
    auto crystal = ItemsManager::ref->getItem(CRYSTAL);
    ASSERT_TRUE(crystal);
    // Using the crystal merely starts the throw. The creature is flagged as being caught at once,
    // while the catch itself is settled later, as the tweens run.
    ASSERT_TRUE(wildView->consumeItem(crystal, player->myInventory().get()));
    EXPECT_TRUE(wild->flags() & CreatureData::FLAG_BEING_CAUGHT);
    // A second crystal while the throw runs is not used: the bag keeps it.
    EXPECT_FALSE(wildView->consumeItem(crystal, player->myInventory().get()));
    // The catch needs time to play out, so the test steps until the caught screen appears, with 5
    // as the limit, instead of checking straight after the throw.
    ASSERT_TRUE(runUntil([&] { return battle->caughtScreen() != nullptr; }, 5));
    auto caughtScreen = battle->caughtScreen();
    EXPECT_TRUE(battle->caught());
    EXPECT_TRUE(battle->battleComplete());
    EXPECT_FALSE(battle->battleInterface());
    EXPECT_EQ(wild->ownerID(), 1);  // now the player's
    EXPECT_FALSE(wild->isWild);
    auto roster = player->creatures();
    EXPECT_NE(std::find(roster.begin(), roster.end(), wild), roster.end());
    EXPECT_TRUE(party() == nullptr || party()->creatures().empty());  // side 1 cleaned up
    // A second catch notice is ignored; no turn step follows.
    wild->consumeCrystal(crystal);
    EXPECT_EQ(battle->caughtScreen(), caughtScreen);
    // With the battle still open this choice could start a turn; after a catch it must be ignored.
    hero->setMove(-2);
    EXPECT_EQ(log.count(BattleEvent::BATTLE_QUEUE_START), 0);
    EXPECT_TRUE(log.completes.empty());
    // The catch is reported to the outside when its screen is closed, not when the creature is
    // caught, hence the empty list just before.
    caughtScreen->onCloseClick();
    ASSERT_EQ(log.completes.size(), 1u);
    EXPECT_TRUE(log.completes[0]["success"].asBool());
    // The quest is completed by a catch in an ordinary wild battle too; this setup did not set a
    // tutorial number.
    EXPECT_TRUE(player->hasCompletedQuest(CATCH_LESSON));
    EXPECT_FALSE(battle->endScreen());
    battle->cleanUp();
    battle.reset();
    // The caught creature stays the player's after the clean-up.
    EXPECT_EQ(wild->ownerID(), 1);
    EXPECT_FALSE(wild->inBattle());
}

TEST_F(BattleEndTest, AnEndedBattleStartsNoTurnOpensNoSecondScreenAndPaysOnce) {
    own(1, 30);
    // The balance is noted before the battle because the checks below compare against it, whatever
    // the player starts with.
    const int coins = player->softCurrency();
    auto setup = npcSetup("Jaclyn", {{12, 2}});
    setup->honorPoints = 40;
    start(setup);
    ASSERT_TRUE(playUntilEnd());
    ASSERT_TRUE(battle->endScreen());
    auto endScreen = battle->endScreen();
    // The 40 honor points are paid into the soft currency by the time the end screen is up, before
    // anyone closes it.
    EXPECT_EQ(player->softCurrency(), coins + 40);
    // Counted after the end, so that any turn started by the late choice below would show as a
    // difference.
    const int turns = log.count(BattleEvent::BATTLE_QUEUE_START);
    // A bag change (the end screen's drops) sets a pass on the creature; no new turn starts.
    player->myInventory()->addItem(1, 1);
    mine()->creatureData()->setMove(-2);
    creaturetest::runTweens(3);
    EXPECT_EQ(log.count(BattleEvent::BATTLE_QUEUE_START), turns);
    // A second internal end opens nothing and pays nothing.
    battle->dispatchEvent(BattleEvent(BattleEvent::BATTLE_COMPLETE_INTERNAL, true, false, {{"success", true}}));
    EXPECT_EQ(battle->endScreen(), endScreen);
    EXPECT_EQ(player->softCurrency(), coins + 40);
    battle->endScreen()->onCloseClick();
    // A second click on the close button must not report the battle again; one completion stays in
    // the log.
    battle->endScreen()->onCloseClick();
    EXPECT_EQ(log.completes.size(), 1u);
}

TEST_F(BattleEndTest, BothSidesDownIsALossAndTheEndScreenFollowsIt) {
    auto hero = own(1, 10);
    auto setup = npcSetup("Jaclyn", {{12, 5}});
    setup->honorPoints = 40;
    setup->itemDropped = 2;
    const int coins = player->softCurrency();
    start(setup);
    creaturetest::runTweens(1);
    auto foe = theirs()->creatureData();
    // The order matters: the foe chooses first, then both drop to 0 hp, and the hero's choice
    // comes last. The turn thus starts with nobody standing, and the end check meets both sides
    // down together.
    foe->setMove(-2);
    hero->setHp(0);
    foe->setHp(0);
    hero->setMove(-2);  // the last choice starts the turn
    ASSERT_TRUE(runUntil([&] { return battle->ended(); }, 10));
    // Two fallen sides must still give a single internal end, not one for each side.
    EXPECT_EQ(log.count(BattleEvent::BATTLE_COMPLETE_INTERNAL), 1);
    EXPECT_FALSE(battle->battleWon());
    ASSERT_TRUE(battle->endScreen());
    EXPECT_FALSE(battle->endScreen()->won);
    EXPECT_EQ(player->softCurrency(), coins);
    // Neither the 40 honor points nor the dropped item is given, since both belong to a victory.
    EXPECT_EQ(player->hasItem(2), 0);
    battle->endScreen()->onCloseClick();
    ASSERT_EQ(log.completes.size(), 1u);
    EXPECT_FALSE(log.completes[0]["success"].asBool());
}

TEST_F(BattleEndTest, APlayerWithoutAFighterLosesAtOnce) {
    auto hero = own(1, 10);
    hero->setHp(0);
    // The battle is tied to NPC 3 so that the last check has a record to look for: a defeat must
    // not mark that NPC as beaten.
    WorldExplorerWithBattles::BATTLINGNPC = 3;
    start(npcSetup("Jaclyn", {{12, 5}}));
    // Checked without running any tweens: with no creature able to fight, the battle is over by
    // the time the start returns.
    EXPECT_TRUE(battle->ended());
    EXPECT_FALSE(battle->battleWon());
    EXPECT_TRUE(battle->endScreen());
    EXPECT_FALSE(player->hasDefeated(3, ""));
}

TEST_F(BattleEndTest, StoryBattleIsMarkedWhateverItsOutcome) {
    own(1, 10);
    // The player owns a creature, so the default party is empty and the elder's creature is its
    // sole member.
    auto setup = std::make_shared<BattleCreationData>();
    setup->entities.front()->addCreature(speciesId("Ruvurori"), 100);
    setup->entities.front()->name = "Village Elder";
    start(setup);
    EXPECT_TRUE(battle->wasEndOfDemo);
    EXPECT_FALSE(battle->team2()->isWild());  // no pre-battle text, yet a trainer side
}

TEST_F(BattleEndTest, LogLinesCarryTheOwningSidesName) {
    auto hero = own(1, 10);
    start(wildSetup(3, 5));
    // The lines are sent through a creature's view because the owner's name is taken from the side
    // that the sender belongs to.
    auto send = [](const std::shared_ptr<SideviewCreature>& aView, const std::string& aText) {
        aView->dispatchEvent(BattleEvent(BattleEvent::ENTITY_LOG_EVENT, true, false, {{"text", aText}}));
    };
    const std::string wildName = theirs()->creatureData()->name();
    // One tag is replaced per line, so the second one stays as it is written.
    send(mine(), "<ownerName>'s X and <ownerName>");
    send(theirs(), "<ownersName>'s " + wildName + " used Tackle");
    // On the wild side the tag and the 's right after it become "Wild" together. The later 's in
    // "pal's" has to survive.
    send(theirs(), "<ownerName>'s pal's friend");
    // Sent by the battle itself, the line has no owning side, and its tag is left alone.
    battle->dispatchEvent(BattleEvent(BattleEvent::ENTITY_LOG_EVENT, true, false, {{"text", "<ownerName> plain"}}));
    auto all = lines();
    ASSERT_GE(all.size(), 4u);
    // Counted from the end, since the start of the battle may already have put lines into the log.
    EXPECT_EQ(all[all.size() - 4], "Ana's X and <ownerName>");
    EXPECT_EQ(all[all.size() - 3], "Wild " + wildName + " used Tackle");
    EXPECT_EQ(all[all.size() - 2], "Wild pal's friend");
    EXPECT_EQ(all[all.size() - 1], "<ownerName> plain");
}

TEST_F(BattleEndTest, LookUpsBetweenCreaturesSidesAndSlots) {
    own(1, 10);
    start(wildSetup(3, 5));
    // Made with the same 3 and 5 as the wild creature, so a look-up that compared species and
    // level instead of the creature itself would wrongly find it.
    auto stranger = make(2, 3, 5);
    EXPECT_EQ(battle->getTeamFromCreatureData(mine()->creatureData().get()), 0);
    EXPECT_EQ(battle->getTeamFromCreatureData(theirs()->creatureData().get()), 1);
    EXPECT_EQ(battle->getTeamFromCreatureData(stranger.get()), -1);
    // The index look-up answers -1 for a creature outside the battle, but the one that returns the
    // side has nothing to return and throws, so callers must be sure of the creature first.
    EXPECT_THROW(battle->getTeamDataFromCreatureData(stranger.get()), std::runtime_error);
    EXPECT_EQ(battle->getCreaturePositionWithinTeam(1, theirs()->creatureData().get()), 0);
    // The position is searched within the given side alone: the wild creature stands at 0 on side
    // 1 and is not found on side 0.
    EXPECT_EQ(battle->getCreaturePositionWithinTeam(0, theirs()->creatureData().get()), -1);
    EXPECT_EQ(battle->getClosestOpponent(1, 0), theirs());
    EXPECT_EQ(battle->getClosestOpponent(0, 1), mine());
    // When nobody is found the answer is null rather than an exception, so callers have to check
    // it.
    EXPECT_EQ(battle->getClosestOpponent(0, 2), nullptr);
    EXPECT_EQ(battle->allCreaturesToArray(), (std::vector<std::shared_ptr<SideviewCreature>>{mine(), theirs()}));
    EXPECT_EQ(battle->getOpponent(), battle->team2());
}

TEST_F(BattleEndTest, BackgroundFollowsTheMap) {
    EXPECT_EQ(BattleEngineBase::backgroundFor("Salcombe").first, "beachbg");
    EXPECT_EQ(BattleEngineBase::backgroundFor("Dittisham Cave").second, "battlebg_cave");
    EXPECT_EQ(BattleEngineBase::backgroundFor("Cartel HQ").first, "officebg");
    EXPECT_EQ(BattleEngineBase::backgroundFor("Nowhere").first, "battlebg");
    // A map without a background of its own, even an empty name, falls back to the default pair.
    EXPECT_EQ(BattleEngineBase::backgroundFor("").second, "battleBG2");
    own(1, 10);
    start(wildSetup(3, 5));
    ASSERT_TRUE(battle->background());
    // Child 0 is drawn first, which puts the background behind everything else in the battle.
    EXPECT_EQ(battle->activeSprite()->childAt(0), battle->background());
    EXPECT_EQ(battle->activeSprite()->parent(), screen.get());
    // Fading in from black.
    EXPECT_DOUBLE_EQ(battle->activeSprite()->red, 0);
    // Slightly more than a second, so that the fade has surely reached its end value.
    creaturetest::runTweens(1.1);
    EXPECT_DOUBLE_EQ(battle->activeSprite()->red, 1);
    battle->cleanUp();
    EXPECT_EQ(battle->activeSprite()->parent(), nullptr);
    battle->cleanUp();  // twice does no harm
}

}  // namespace
}  // namespace battletest

namespace battletest {
namespace {

class BattleSetupFaultTest : public BattleTest {};

TEST_F(BattleSetupFaultTest, ASetupWithoutAnOpponentIsNoBattleAndPaysNothing) {
    own(1, 10);
    const int coins = player->softCurrency();
    auto setup = npcSetup("Nobody", {});
    setup->honorPoints = 500;
    // The capture must exist before the start, because the message is written while the battle is
    // being set up.
    eng::TraceCapture trace;
    start(setup);
    EXPECT_TRUE(battle->ended());
    EXPECT_TRUE(log.completes.empty());  // told on the next frame, once the world listens
    creaturetest::runTweens(1);
    ASSERT_EQ(log.completes.size(), 1u);
    // The missing battle is reported like a flight, which brings no win and leaves the 500 honor
    // points unpaid.
    EXPECT_EQ(log.completes[0]["escape"].asNumber(), 1);
    EXPECT_FALSE(battle->endScreen());
    EXPECT_EQ(player->softCurrency(), coins);
    bool traced = false;
    for (auto& l : trace.lines()) traced = traced || l.find("no battle") != std::string::npos;
    EXPECT_TRUE(traced);
}

// Needs no battle world, as the sum is a static function. With max - 10 and 50 the plain sum would
// pass the 32-bit limit, so it stops at max. A negative reward counts as nothing: 100 and -50 stay
// 100.
TEST(BattleHonorPoints, TheBalanceStaysWithin32Bits) {
    const std::int32_t max = 2147483647;
    EXPECT_EQ(EndBattleScreen::paidBalance(100, 50), 150);
    EXPECT_EQ(EndBattleScreen::paidBalance(max - 10, 50), max);
    EXPECT_EQ(EndBattleScreen::paidBalance(100, -50), 100);
    EXPECT_EQ(EndBattleScreen::paidBalance(max, max), max);
}

}  // namespace
}  // namespace battletest
