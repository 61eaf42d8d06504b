// Whole battles played only by taps on the headless engine, from the first frame to the world's
// "bt_complete": a wild battle won, a wild creature caught with bait and a crystal, a flight, and
// a trainer battle won. Each leaves shots in the build's shot folder (ZV_SHOT_DIR to move it).
#include <cstdlib>
#include <filesystem>

#include "../BattleTestWorld.h"
#include "utils/startup/BattleWiring.h"
#include "battles/inter/BattleMovesBar.h"
#include "battles/inter/CreatureCaughtScreen.h"
#include "battles/inter/CrystalWheel.h"
#include "battles/inter/PowerWheel.h"
#include "inter/kit/PlainButton.h"
#include "inter/kit/ForcedDialog.h"
#include "inventory/bag/DisplayableInventory.h"
#include "inventory/bag/DisplayableInventoryItem.h"
#include "library/MoveLibraryData.h"
#include "utils/save/GameStateUtility.h"
#include "support/ShotDir.h"

namespace battletest {
namespace {

// Plays through the real interface: the helpers find a button, tap its node and wait on battle
// state. A failed ASSERT in a helper leaves only that helper, so the test goes on and has to check
// the outcome itself.
class WholeBattleByTapsTest : public BattleTest {
protected:
    // The wiring goes in after the base set-up and comes out before the base tear-down. The power
    // wheel is switched on because attackByTaps expects one to open after a move is tapped.
    void SetUp() override {
        BattleTest::SetUp();
        BattleWiring::install();
        GameStateUtility::powerwheel(true);
        shots = support::shotDir("battle").string();
    }
    void TearDown() override {
        BattleWiring::reset();
        BattleTest::TearDown();
    }
    // The condition is never met, so the full time is run.
    void wait(double aSeconds) { runUntil([] { return false; }, aSeconds); }
    void shot(const std::string& aName) { EXPECT_TRUE(engine->screenshot(shots + "/" + aName + ".png")); }
    void tapButton(PlainButton* aButton) {
        ASSERT_TRUE(aButton && aButton->hitArea());
        tapNode(aButton->hitArea());
    }
    std::shared_ptr<BattleBottom> bottom() const { return battle->battleInterface()->bottom(); }
    // Waits for the bar, taps the first attacking move and stops both needles half way.
    void attackByTaps() {
        // Either the battle is over or a tap would be accepted: input allowed and the bar fully
        // faded in. The end of the battle counts as ready, so that the early return below is
        // reached instead of a timeout.
        const bool ready = runUntil([&] { return battle->ended() || (BattleBottom::ALLOWINPUT && bottom()->bar()->alpha >= 1); }, 10);
        ASSERT_TRUE(ready) << BattleBottom::ALLOWINPUT << " " << bottom()->bar()->alpha << " turns " << log.count(BattleEvent::MOVE_QUEUE_COMPLETED) << " queue " << BattleEngineWithMoveQueue::MOVEQUEUEACTIVE << " ended " << battle->ended() << " mine " << (bool)party()->activeCreature();
        if (battle->ended()) return;
        auto record = mine()->creatureData();
        // Moves without a record or without power are passed over, as they would not bring the
        // battle nearer to its end. The index serves for the record's moves and for the bar's
        // buttons alike, so both must keep the same order.
        int move = -1;
        for (std::size_t i = 0; i < record->getMoves().size(); ++i)
            if (move < 0 && record->getMoves()[i]->ref() && record->getMoves()[i]->ref()->power > 0) move = static_cast<int>(i);
        ASSERT_GE(move, 0);
        // Counted before the tap, so that a queue completed at any time after it is noticed.
        const int turns = log.count(BattleEvent::MOVE_QUEUE_COMPLETED);
        tapButton(bottom()->movesBar()->buttons().at(static_cast<std::size_t>(move)).get());
        ASSERT_TRUE(PowerWheel::OPEN);
        // About 0.8 of the power needle's 1.5 s leg; the 1.6 s below are 0.8 of the accuracy
        // needle's 2 s. The two progresses nearly match, which gives an accuracy close to 1.
        wait(1.2);
        tap(0, 0);
        wait(1.6);
        tap(0, 0);
        // The end of the battle is accepted as well, so the wait does not depend on a last queue
        // completing.
        ASSERT_TRUE(runUntil([&] { return battle->ended() || log.count(BattleEvent::MOVE_QUEUE_COMPLETED) > turns; }, 30));
    }
    // Opens the bag through an action button and uses the item through the bag's own buttons.
    void useFromBag(const eng::NodePtr& aButton, int aItem) {
        tapNode(aButton);
        BattleBottom::onCloseDialog();  // a high-resistance warning lies over the bag
        auto* bag = bottom()->openBag();
        ASSERT_TRUE(bag);
        // Only a slot that shows counts, hence the alpha check. The slot is tapped first to pick
        // the item, then the bag's use button spends it.
        std::shared_ptr<DisplayableInventoryItem> slot;
        for (auto& s : bag->slots())
            if (s->item() && s->item()->id == aItem && s->node()->alpha > 0) slot = s;
        ASSERT_TRUE(slot);
        tapNode(slot->node());
        tapButton(bag->useItemButton());
    }
    std::string shots;
};

TEST_F(WholeBattleByTapsTest, AWildBattleWon) {
    // The experience is read before the start, so the gain can be checked at the end.
    auto hero = own(1, 30);
    const int xp = hero->xp();
    start(wildSetup(3, 3));
    wait(0.6);
    shot("wild_start");
    // At most ten turns, so a battle that does not end fails the check below instead of looping
    // on.
    for (int i = 0; i < 10 && !battle->ended(); ++i) attackByTaps();
    ASSERT_TRUE(battle->ended());
    auto screen = battle->endScreen();
    ASSERT_TRUE(screen);
    // The close button fades in; it is tapped once it is fully shown.
    ASSERT_TRUE(runUntil([&] { return screen->closeButton()->alpha() >= 1; }, 10));
    shot("wild_won_end");
    EXPECT_GT(hero->xp(), xp);
    tapButton(screen->closeButton());
    ASSERT_EQ(log.completes.size(), 1u);
    EXPECT_TRUE(log.completes[0]["success"].asBool());
}

TEST_F(WholeBattleByTapsTest, AWildCreatureCaughtWithBaitAndACrystal) {
    own(1, 10);
    // One of each, so the zero counts at the end show that both were spent.
    player->myInventory()->addItem(BAIT, 1);
    player->myInventory()->addItem(CRYSTAL, 1);
    start(wildSetup(3, 10));
    wait(0.6);
    auto wild = theirs()->creatureData();
    const double resistance = wild->getResistanceAsPercentage();
    useFromBag(bottom()->baitButton(), BAIT);
    // The bait costs the turn; the turn runs and the bar comes back.
    ASSERT_TRUE(runUntil([&] { return log.count(BattleEvent::MOVE_QUEUE_COMPLETED) == 1; }, 20));
    EXPECT_LT(wild->getResistanceAsPercentage(), resistance);
    // A completed queue does not yet mean that the bar takes taps, so input is awaited separately.
    ASSERT_TRUE(runUntil([&] { return BattleBottom::ALLOWINPUT && bottom()->bar()->alpha >= 1; }, 5));
    // Has to be in place before the crystal is used, since the catch is decided once the wheel's
    // taps are done.
    draws["catch"] = {0};
    useFromBag(bottom()->crystalButton(), CRYSTAL);
    ASSERT_TRUE(CrystalWheel::OPEN);
    shot("catch_wheel");
    // The crystal wheel takes three taps before the catch is settled, unlike the two of the power
    // wheel.
    for (int i = 0; i < 3; ++i) {
        wait(0.4);
        tap(0, 0);
    }
    ASSERT_TRUE(runUntil([&] { return battle->caughtScreen() != nullptr; }, 10));
    wait(1.6);
    shot("caught_screen");
    tapButton(battle->caughtScreen()->closeButton());
    ASSERT_EQ(log.completes.size(), 1u);
    EXPECT_TRUE(log.completes[0]["success"].asBool());
    // Kept in a local so that begin and end belong to the same container. The search compares
    // pointers: the very record fought in the wild must now be the player's.
    auto roster = player->creatures();
    EXPECT_NE(std::find(roster.begin(), roster.end(), wild), roster.end());
    EXPECT_EQ(player->hasItem(BAIT), 0);
    EXPECT_EQ(player->hasItem(CRYSTAL), 0);
}

TEST_F(WholeBattleByTapsTest, ABattleFled) {
    own(1, 10);
    start(wildSetup(3, 10));
    wait(0.6);
    shot("flee_before");
    tapNode(bottom()->fleeButton());
    // Checked without any wait: the flight completes the battle within the tap, and no end screen
    // comes between.
    ASSERT_EQ(log.completes.size(), 1u);
    EXPECT_EQ(log.completes[0]["escape"].asNumber(), 1);
    EXPECT_FALSE(battle->endScreen());
}

TEST_F(WholeBattleByTapsTest, ATrainerBattleWonPaysTheCoinsOnce) {
    own(1, 30);
    const int coins = player->softCurrency();
    auto setup = npcSetup("Jaclyn", {{12, 2}, {12, 2}});
    setup->honorPoints = 50;
    start(setup);
    wait(0.6);
    // Not wild: the flee button takes no taps.
    tapNode(bottom()->fleeButton());
    EXPECT_TRUE(log.completes.empty());
    // Twice the limit of the wild battle, as two creatures have to be beaten.
    for (int i = 0; i < 20 && !battle->ended(); ++i) attackByTaps();
    ASSERT_TRUE(battle->ended());
    auto screen = battle->endScreen();
    ASSERT_TRUE(screen);
    // The coins are already paid when the end screen is up, before it is closed; the same sum is
    // checked again after both taps.
    EXPECT_EQ(player->softCurrency(), coins + 50);
    ASSERT_TRUE(runUntil([&] { return screen->closeButton()->alpha() >= 1; }, 10));
    shot("trainer_won_end");
    // Fetched once, so that the second tap can aim at the same node after the first has closed the
    // screen.
    auto close = screen->closeButton()->hitArea();
    tapNode(close);
    tapNode(close);  // a second tap on the gone button changes nothing
    ASSERT_EQ(log.completes.size(), 1u);
    EXPECT_TRUE(log.completes[0]["success"].asBool());
    EXPECT_EQ(player->softCurrency(), coins + 50);
}

}  // namespace
}  // namespace battletest
