// Battle parties and sides: the faced record and the experience split, the wild drop, names, and
// the player's send-outs and swaps in a running battle.
#include "battles/inter/AvailableCreaturesDisplay.h"
#include "battles/inter/BattleStatusBar.h"
#include "battles/inter/PetDisplay.h"
#include "inter/kit/StoreScreenServices.h"
#include "utils/media/Assets.h"
#include "game/battles/BattleTestWorld.h"
#include "game/ScreenLayout.h"

namespace battletest {
namespace {

class BattleSidesTest : public BattleTest {
protected:
    // Side 1 with the player's party and side 2 from a wild setup, the wild creature out first,
    // then the player's first creature.
    void buildSides(int aWildBreed, int aWildLevel) {
        side1 = std::make_shared<BattleTeam>(player);
        side1->unpackFromObject(nullptr);
        side2 = std::make_shared<BattleTeam>();
        side2->unpackFromObject(wildSetup(aWildBreed, aWildLevel));
        wild = side2->entities.front()->creatures().front();
        sendOut(side2->entities.front(), wild);
        side1->newOpponentCreature(1, wild->creatureData()->id());
    }
    static void sendOut(const std::shared_ptr<BattleEntity>& aParty, const std::shared_ptr<SideviewCreature>& aView) {
        aParty->dispatchEvent(BattleEvent(BattleEvent::BATTLE_NEW_CREATURE, true, false, {{"c", eng::Value::object(aView)}}));
    }
    double xpOf(const std::shared_ptr<CreatureData>& aRecord) {
        auto it = BattleEngineBase::XP_CHANGES.find(std::to_string(aRecord->id()));
        return it == BattleEngineBase::XP_CHANGES.end() ? 0 : it->second;
    }
    void TearDown() override {
        if (side1) side1->cleanUp();
        if (side2) side2->cleanUp();
        BattleTest::TearDown();
    }
    // A wild battle begun and, a second in, the status bar's swap button tapped: the chooser open
    // with its tiles slid into place.
    void openChooser(AvailableCreaturesDisplay*& aChooser) {
        start(wildSetup(3, 40));
        runUntil([] { return false; }, 1);
        auto* bar = battle->battleInterface()->team1StatusBar();
        ASSERT_TRUE(bar && bar->swapButton());
        tapNode(bar->swapButton());
        aChooser = battle->battleInterface()->chooser();
        ASSERT_TRUE(aChooser && !aChooser->closed());
        runUntil([] { return false; }, 0.6);  // the tiles slide into place
    }
    std::shared_ptr<BattleTeam> side1, side2;
    std::shared_ptr<SideviewCreature> wild;
};

TEST_F(BattleSidesTest, TwoFacersShareTheExperience) {
    auto a = own(1, 5), b = own(3, 5);
    buildSides(1, 30);
    auto mineParty = side1->containsPlayer();
    sendOut(mineParty, mineParty->creatures()[0]);  // fills the placeholder
    sendOut(mineParty, mineParty->creatures()[1]);  // a swap: the second faced it too
    const double evBefore = a->meleeAttackEffortValue();
    const int xp = wild->creatureData()->getXPForDefeating(true);
    side1->addXPForWinVs(wild->creatureData(), *side2);
    EXPECT_EQ(xpOf(a), xp / 2);
    EXPECT_EQ(xpOf(b), xp / 2);
    EXPECT_EQ(a->meleeAttackEffortValue(), evBefore);  // only a lone facer gains effort values
}

TEST_F(BattleSidesTest, ALoneFacerTakesAllAndEffortValues) {
    auto a = own(1, 5);
    own(3, 5);
    buildSides(1, 30);
    auto mineParty = side1->containsPlayer();
    sendOut(mineParty, mineParty->creatures()[0]);
    const double evBefore = a->meleeAttackEffortValue();
    side1->addXPForWinVs(wild->creatureData(), *side2);
    EXPECT_EQ(xpOf(a), wild->creatureData()->getXPForDefeating(true));
    EXPECT_GT(a->meleeAttackEffortValue(), evBefore);
}

TEST_F(BattleSidesTest, AFaintedFacerGetsNothing) {
    auto a = own(1, 5);
    buildSides(1, 30);
    auto mineParty = side1->containsPlayer();
    sendOut(mineParty, mineParty->creatures()[0]);
    a->setResting(CreatureData::RESTING_FORCED);
    side1->addXPForWinVs(wild->creatureData(), *side2);
    EXPECT_EQ(xpOf(a), 0);
    EXPECT_TRUE(BattleEngineBase::XP_CHANGES.empty());
}

TEST_F(BattleSidesTest, ExperienceShareGivesEveryFighterAThird) {
    auto a = own(1, 5), b = own(3, 5), c = own(4, 5);
    player->shareXP(3600);
    buildSides(1, 30);
    auto mineParty = side1->containsPlayer();
    sendOut(mineParty, mineParty->creatures()[0]);
    const double evBefore = b->meleeAttackEffortValue();
    const int xp = wild->creatureData()->getXPForDefeating(true);
    side1->addXPForWinVs(wild->creatureData(), *side2);
    for (auto& r : {a, b, c}) EXPECT_EQ(xpOf(r), xp / 3);
    EXPECT_EQ(b->meleeAttackEffortValue(), evBefore);
}

TEST_F(BattleSidesTest, WildDropRoll) {
    struct Case {
        double roll, pick;
        int breed;
        std::vector<int> allowed;
    };
    const std::vector<Case> cases = {
        {0.3, 0.0, 10, {49}},  // species 10 is of the water first
        {0.3, 0.99, 10, {51}},
        {0.3, 0.5, 4, {53}},         // fire
        {0.05, 0.0, 10, {1}},        // the rare list's first entry
        {0.05, 0.99, 10, {34}},      // its last
        {0.1, 0.5, 10, {0}},         // exactly 0.1: nothing
        {0.45, 0.5, 10, {0}},
        {0.5, 0.5, 10, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.roll) + " " + std::to_string(c.pick));
        draws["wilddrop"] = {c.roll};
        draws["wilddropitem"] = {c.pick};
        draws["raredrop"] = {c.pick};
        BattleTeam side;
        auto setup = wildSetup(c.breed, 5);
        setup->honorPoints = 3;
        side.unpackFromObject(setup);
        EXPECT_EQ(side.dropsItem, c.allowed.front());
        EXPECT_EQ(side.honorPoints, 3);
        auto item = side.getDroppedItems();
        EXPECT_EQ(item ? item->id : 0, c.allowed.front());
        side.cleanUp();
    }
    // A trainer never rolls: the setup's item applies.
    draws["wilddrop"] = {0.3};
    BattleTeam trainer;
    auto setup = npcSetup("Jaclyn", {{10, 5}});
    setup->itemDropped = 11;
    trainer.unpackFromObject(setup);
    EXPECT_FALSE(trainer.isWild());
    EXPECT_EQ(trainer.dropsItem, 11);
    EXPECT_EQ(trainer.teamName(), "Jaclyn");
    EXPECT_EQ(trainer.teamNameFull(), "Jaclyn");
    trainer.cleanUp();
    EXPECT_EQ(trainer.teamName(), "Unknown");
}

TEST_F(BattleSidesTest, WildPartyNames) {
    BattleTeam side;
    side.unpackFromObject(wildSetup(3, 5));
    auto party = side.entities.front();
    EXPECT_TRUE(side.isWild());
    EXPECT_EQ(party->name(), "Wild");
    EXPECT_EQ(party->fullName(), "Wild " + party->creatures().front()->creatureData()->name());
    EXPECT_TRUE(party->creatures().front()->creatureData()->isWild);
    side.cleanUp();
}

// ---- the player's party in a running battle

TEST_F(BattleSidesTest, AFaintWithTwoFightersLeftWaitsForTheForcedChooser) {
    auto a = own(3, 2), b = own(3, 40), c = own(3, 40);
    start(wildSetup(1, 40));
    creaturetest::runTweens(1);
    for (int i = 0; i < 10 && a->hp() > 0; ++i) ASSERT_TRUE(playTurn());
    ASSERT_EQ(a->hp(), 0);
    // The chooser opened at the faint and, asked again forced at the turn end, stays open.
    ASSERT_TRUE(battle->battleInterface()->chooser());
    EXPECT_FALSE(battle->battleInterface()->chooser()->closed());
    EXPECT_FALSE(party()->activeCreature());
    // The player picks the third: it fades in at once, had-fainted set, no pass.
    bool fainted = false;
    party()->addEventListener(BattleEvent::BATTLE_NEW_CREATURE, this, "probe",
                              [&](const eng::Event& e) { fainted = e.param("f").asBool(); });
    auto third = party()->creatures()[2];
    // The chooser offers the second and third places; a tap on the third's tile sends it out.
    auto* chooser = battle->battleInterface()->chooser();
    ASSERT_TRUE(chooser->middleDisplay()->node() && chooser->middleDisplay()->node()->parent());
    ASSERT_EQ(chooser->bottomDisplay()->creature, third);
    runUntil([] { return false; }, 0.6);  // the tiles slide into place
    tapNode(chooser->bottomDisplay()->node());
    EXPECT_TRUE(chooser->closed());
    EXPECT_TRUE(fainted);
    EXPECT_EQ(mine(), third);
    EXPECT_EQ(c->futureMove(), -1);
    EXPECT_EQ(party()->indexOfCreature(third), 2);  // no one was on the field to trade places with
    EXPECT_EQ(log.count(BattleEvent::BATTLE_QUEUE_START), log.count(BattleEvent::MOVE_QUEUE_COMPLETED));
    (void)b;
}

// The chooser's tiles, slid into place, stand inside the screen at every size; where the design
// screen's corner is inside the screen the chooser keeps its origin there.
TEST_F(BattleSidesTest, TheChoosersTilesStandInsideTheScreenAtEverySize) {
    layout::DeviceSize device;
    own(3, 40);
    own(3, 40);
    own(3, 40);
    for (const auto& [w, h] : layout::kAllDeviceSizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        device.set(w, h);
        if (battle) battle->cleanUp();
        AvailableCreaturesDisplay* chooser = nullptr;
        ASSERT_NO_FATAL_FAILURE(openChooser(chooser));
        for (PetDisplay* tile : {chooser->middleDisplay(), chooser->bottomDisplay()}) {
            const layout::Box b = layout::picture(tile->node());
            EXPECT_TRUE(layout::inside(b, layout::screen())) << b;
        }
        if (InitGame::screenLeft() < -480) EXPECT_DOUBLE_EQ(chooser->sprite->x, -480);
    }
    battle->cleanUp();
    battle.reset();
}

TEST_F(BattleSidesTest, TheSwapButtonOpensTheChooserAndATapOnATilesNameSendsThatCreatureOut) {
    Assets::init();  // the tiles' texture font, which gives the names their size
    own(3, 40);
    own(3, 40);
    AvailableCreaturesDisplay* chooser = nullptr;
    ASSERT_NO_FATAL_FAILURE(openChooser(chooser));
    auto second = party()->creatures()[1];
    ASSERT_EQ(chooser->middleDisplay()->creature, second);
    // The name is the largest part of the tile: a tap on it chooses the creature too.
    auto name = chooser->middleDisplay()->text;
    ASSERT_TRUE(name);
    const eng::Rect b = name->localBounds();
    const eng::Point centre = name->localToWorld(b.x + b.w / 2, b.y + b.h / 2);
    tap(centre.x, centre.y);
    EXPECT_TRUE(chooser->closed());
    EXPECT_TRUE(runUntil([&] { return mine() == second; }, 2));
    battle->cleanUp();
    battle.reset();
    Assets::fontTextureAtlas.reset();
}

// A tile's name, however long, ends short of its swap icon and keeps its line's middle; a short
// one keeps its size.
TEST_F(BattleSidesTest, EveryNameOnAChoosersTileEndsShortOfItsSwapIcon) {
    Assets::init();  // the tiles' texture font, which gives the names their size
    own(3, 40);
    own(3, 40)->setName("Electrosaurus");  // the longest species name
    own(3, 40)->setName("Brak");  // the shortest
    AvailableCreaturesDisplay* chooser = nullptr;
    ASSERT_NO_FATAL_FAILURE(openChooser(chooser));
    for (PetDisplay* tile : {chooser->middleDisplay(), chooser->bottomDisplay()}) {
        ASSERT_TRUE(tile->text && tile->swapIcon());
        SCOPED_TRACE(tile->text->text());
        const eng::Rect name = tile->text->localBounds();
        const eng::Point nameEnd = tile->text->localToWorld(name.x + name.w, name.y + name.h / 2);
        const eng::Rect icon = tile->swapIcon()->localBounds();
        const eng::Point iconStart = tile->swapIcon()->localToWorld(icon.x, icon.y + icon.h / 2);
        EXPECT_LT(nameEnd.x, iconStart.x);
        const eng::Point nameMiddle = tile->text->localToWorld(name.x, name.y + name.h / 2);
        EXPECT_NEAR(tile->node()->worldToLocal(nameMiddle.x, nameMiddle.y).y, PetDisplay::NAME_Y + name.h / 2, 0.5);
    }
    EXPECT_LT(chooser->middleDisplay()->text->scaleX, 1);  // the long name is set smaller
    EXPECT_EQ(chooser->bottomDisplay()->text->scaleX, 1);  // the short one keeps its size
    battle->cleanUp();
    battle.reset();
    Assets::fontTextureAtlas.reset();
}

TEST_F(BattleSidesTest, AFaintWithOneFighterLeftSwapsItInAutomatically) {
    auto a = own(3, 2), b = own(3, 40);
    start(wildSetup(1, 40));
    creaturetest::runTweens(1);
    for (int i = 0; i < 10 && a->hp() > 0; ++i) ASSERT_TRUE(playTurn());
    ASSERT_EQ(a->hp(), 0);
    ASSERT_TRUE(runUntil([&] { return mine() && mine()->creatureData() == b; }, 2));
    EXPECT_EQ(b->futureMove(), -1);  // had fainted: the player chooses freely
    EXPECT_EQ(party()->indexOfCreature(mine()), 0);  // took the fainted one's place
}

TEST_F(BattleSidesTest, AVoluntarySwapCostsTheTurn) {
    auto a = own(3, 40), b = own(3, 40);
    start(wildSetup(3, 40));
    creaturetest::runTweens(1);
    auto second = party()->creatures()[1];
    ASSERT_TRUE(party()->tryNewCreature(second));
    ASSERT_TRUE(runUntil([&] { return mine() == second; }, 2));
    EXPECT_EQ(party()->indexOfCreature(second), 0);
    EXPECT_EQ(party()->indexOfCreature(party()->creatures()[1]), 1);
    EXPECT_EQ(party()->creatures()[1]->creatureData(), a);
    // The pass completed the choices: the turn plays without a move of the player's.
    EXPECT_EQ(log.count(BattleEvent::BATTLE_QUEUE_START), 1);
    ASSERT_TRUE(runUntil([&] { return log.count(BattleEvent::MOVE_QUEUE_COMPLETED) == 1; }));
    for (auto& l : lines()) EXPECT_EQ(l.find("Ana's " + b->name() + " used"), std::string::npos);
}

TEST_F(BattleSidesTest, SwapsAreRefusedDuringATurnOrAfterAChoice) {
    own(3, 40);
    own(3, 40);
    start(wildSetup(3, 40));
    creaturetest::runTweens(1);
    auto second = party()->creatures()[1];
    EXPECT_FALSE(party()->tryNewCreature(mine()));  // the one on the field
    mine()->creatureData()->setMove(0, false, 1, 0.9);
    EXPECT_TRUE(party()->movesInProgress());
    EXPECT_FALSE(party()->tryNewCreature(second));
    ASSERT_TRUE(runUntil([&] { return log.count(BattleEvent::MOVE_QUEUE_COMPLETED) == 1; }));
    EXPECT_FALSE(party()->movesInProgress());
}

TEST_F(BattleSidesTest, UsingAnItemCostsTheTurnUnlessTheStoreIsOpen) {
    auto hero = own(3, 40);
    start(wildSetup(3, 40));
    creaturetest::runTweens(1);
    StoreScreenServices::STORE_OPEN = true;
    player->myInventory()->addItem(1, 1);
    EXPECT_EQ(hero->futureMove(), -1);
    StoreScreenServices::STORE_OPEN = false;
    player->myInventory()->addItem(1, 1);
    EXPECT_EQ(log.count(BattleEvent::BATTLE_QUEUE_START), 1);  // the pass started the turn
}

TEST_F(BattleSidesTest, OutOfMovesMeansForcedRestAndTheNextCreatureWithAPass) {
    auto a = own(3, 40), b = own(3, 40);
    start(wildSetup(3, 40));
    creaturetest::runTweens(1);
    ASSERT_TRUE(playTurn());
    for (auto& m : a->getMoves()) m->pp = 0;
    a->setMove(-1);
    // Readying the next turn finds it without a usable move.
    mine()->creatureData()->setMove(-2);
    ASSERT_TRUE(runUntil([&] { return mine() && mine()->creatureData() == b; }, 5));
    EXPECT_EQ(a->resting(), CreatureData::RESTING_FORCED);
    EXPECT_GT(a->hp(), 0);
}

}  // namespace
}  // namespace battletest
