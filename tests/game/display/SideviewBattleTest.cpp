/*
 * Drives side views of creatures through moves, status events, baits and crystal throws on a
 * headless engine, and checks log lines, record flags, sounds and sprites at chosen times. A test
 * builds records, puts a view on each, starts an action on the record or the view, and then runs
 * 10 ms frames. Views and records influence each other through events and flags, so many checks
 * sit just before and just after the moment a flag should change. Views are cleaned up before the
 * fixture's teardown, which expects no effect to be left.
 */
#include "DisplayFixture.h"
#include "effects/CrystalThrow.h"
#include "inter/kit/ForcedDialog.h"
#include "inventory/Item.h"

using namespace displaytest;

namespace {

// Replaces the view's static hooks, so a test decides whether the power wheel is on and what
// opening it does.
class SideviewBattleTest : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        // Reads the field at the time of the call, so a test can switch the wheel off between two
        // throws.
        SideviewCreatureBattle::powerWheelOn = [this] { return wheelOn; };
        SideviewCreatureBattle::crystalAdviceHidden = [this] { return adviceHidden; };
        SideviewCreatureBattle::openCrystalWheel = nullptr;
    }
    void TearDown() override {
        // Tests install lambdas that capture their own locals by reference. Those are gone by now,
        // and the base teardown still runs 8 s of frames, so the hook is dropped first.
        SideviewCreatureBattle::openCrystalWheel = nullptr;
        DisplayFixture::TearDown();
    }
    // These tests use two kinds of item: aUse 4 is a bait, 13 a crystal. For a crystal aA is its
    // strength, from 0 to a sure 100000, and aB the element it needs, in the species' type
    // numbers; -1 fits creatures of any element tried here.
    static std::shared_ptr<Item> item(int aId, int aUse, int aA, int aB) {
        auto i = std::make_shared<Item>();
        i->id = aId;
        i->setUses(0, aUse, aA, aB);
        return i;
    }
    bool wheelOn = false;
    bool adviceHidden = false;
};

// Stands in for the wheel window and counts how often it is told to close.
struct Wheel : SideviewCreatureBattle::CrystalWheelHandle {
    void cleanUp() override { ++cleaned; }
    int cleaned = 0;
};

// The animation sets the times: the hit step starts at 100 ms and its flash follows at 200 ms. So
// the target is not yet hit at 0.05 s, is reacting at 0.12 s, and by 0.22 s the field holds two
// creatures and the flash. By 0.62 s both animations are over.
TEST_F(SideviewBattleTest, AHittingMovePlaysWithTheTargetsReactionAndCompletes) {
    auto attacker = make(1, 3, 10), defender = make(2, 4, 10);
    auto a = view(attacker), d = view(defender);
    d->x(300);
    d->flipCreature();
    ViewLog log(*a);
    // The callback decides whether the move hits. The owner placeholder stays unfilled in the log
    // line.
    ASSERT_TRUE(attacker->doMove(0, d, true, [](CreatureData*, CreatureData*, MoveData*) { return true; }));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"<ownersName>'s Vioness used Tackle"}));
    EXPECT_TRUE(attacker->flags() & CreatureDataBase::FLAG_PERFORMING_MOVE);
    run(0.05);
    EXPECT_FALSE(defender->flags() & CreatureDataBase::FLAG_BEING_HIT) << "not before the hit moment";
    run(0.07);
    EXPECT_TRUE(defender->flags() & CreatureDataBase::FLAG_BEING_HIT) << "the hit moment starts the reaction";
    run(0.1);
    EXPECT_EQ(field->numChildren(), 3u) << "the flash the move's second step spawns";
    run(0.4);
    EXPECT_FALSE(attacker->flags() & CreatureDataBase::FLAG_PERFORMING_MOVE);
    EXPECT_FALSE(defender->flags() & CreatureDataBase::FLAG_BEING_HIT);
    EXPECT_EQ(log.hits, std::vector<bool>{true});
    EXPECT_EQ(a->x(), 0) << "back on its place";
    EXPECT_EQ(sounds(), std::vector<std::string>{"slapsound"}) << "the move's own flash (code 1)";
    a->cleanUp(true);
    d->cleanUp(true);
}

TEST_F(SideviewBattleTest, MissedMoveLogsAtOnceAndOneSecondLater) {
    auto attacker = make(1, 3, 10), defender = make(2, 4, 10);
    auto a = view(attacker), d = view(defender);
    ViewLog log(*a);
    // A miss still announces the move at once. The result follows a second later, so 0.99 s shows
    // one line and 1.02 s both, and the target is never flagged as hit.
    attacker->doMove(0, d, true, [](CreatureData*, CreatureData*, MoveData*) { return false; });
    EXPECT_EQ(log.lines, (std::vector<std::string>{"<ownersName>'s Vioness used Tackle"}));
    run(0.99);
    EXPECT_EQ(log.lines.size(), 1u);
    run(0.03);
    EXPECT_EQ(log.lines.back(), "Vionesss attack missed!");
    EXPECT_EQ(log.hits, std::vector<bool>{false});
    EXPECT_FALSE(defender->flags() & CreatureDataBase::FLAG_BEING_HIT);
    EXPECT_FALSE(attacker->flags() & CreatureDataBase::FLAG_PERFORMING_MOVE);
    a->cleanUp(true);
    d->cleanUp(true);
}

TEST_F(SideviewBattleTest, FurtherHitsAndCounterAttacksHaveTheirOwnLines) {
    auto attacker = make(1, 3, 10), defender = make(2, 4, 10);
    auto a = view(attacker), d = view(defender);
    ViewLog log(*a);
    auto yes = [](CreatureData*, CreatureData*, MoveData*) { return true; };
    // The last argument marks a further hit of the same move, which has its own wording without
    // the owner.
    attacker->doMove(0, d, true, yes, true);
    // Lets the first move end before the counter starts, so that the lines come in a fixed order.
    run(1);
    attacker->doCounterMove(d, true, yes);
    run(1);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], "Vioness hit again with Tackle");
    // A search limited to position 0 tests the beginning of the line. The name of the move used to
    // counter is left open.
    EXPECT_EQ(log.lines[1].rfind("<ownersName>'s Vioness countered with ", 0), 0u);
    a->cleanUp(true);
    d->cleanUp(true);
}

TEST_F(SideviewBattleTest, StatusAndFaintLines) {
    auto record = make(2, 3, 10);
    auto v = view(record);
    ViewLog log(*v);
    // Sends the event directly on the record, with no battle running. "firstTime" selects the line
    // for a status that begins, "completed" the one for its effect on a later turn; Seeded is sent
    // both ways.
    auto send = [&](const std::string& aType, bool aFirst) {
        record->dispatchEvent(CreatureEvent(aType, true, false, {{aFirst ? "firstTime" : "completed", true}}));
    };
    send(CreatureEvent::CREATURE_DO_ASLEEP, true);
    send(CreatureEvent::CREATURE_DO_BURNED, false);
    send(CreatureEvent::CREATURE_DO_CONFUSED, true);
    send(CreatureEvent::CREATURE_DO_SEEDED, true);
    send(CreatureEvent::CREATURE_DO_SEEDED, false);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"<ownerName>'s Vioness fell asleep!",
                                                   "<ownerName>'s Vioness is hurt by it's burn!",
                                                   "<ownerName>'s Vioness became Confused!", "Vioness was Seeded!",
                                                   "Vioness has been leeched!"}));
    ASSERT_EQ(v->statusIcons().size(), 1u) << "the confused event brings its icon";
    // Set by hand to prove that fainting clears it, even when no hit reaction is there to do so.
    record->addFlag(CreatureDataBase::FLAG_BEING_HIT);
    record->dispatchEvent(CreatureEvent(CreatureEvent::CREATURE_FAINT_STARTED));
    EXPECT_EQ(log.lines.back(), "<ownerName>'s Vioness has Fainted!");
    EXPECT_FALSE(record->flags() & CreatureDataBase::FLAG_BEING_HIT);
    // Just past the one second that the fade to transparent takes.
    run(1.02);
    EXPECT_NEAR(v->alpha(), 0, 1e-9);
    v->cleanUp(true);
}

TEST_F(SideviewBattleTest, BaitFadesAboveTheCreatureAndWorksWhenItEnds) {
    auto record = make(0, 3, 10);
    record->isWild = true;
    auto v = view(record);
    v->isWild = true;
    // Read before the bait is given, as the reference for both later checks.
    const double before = record->resistance();
    ASSERT_TRUE(v->consumeItem(item(58, 4, 20, -1), nullptr));
    ASSERT_TRUE(v->baitSprite());
    EXPECT_EQ(v->baitSprite()->parent(), v->display().get());
    EXPECT_DOUBLE_EQ(v->baitSprite()->y, -200);
    EXPECT_TRUE(record->flags() & CreatureDataBase::FLAG_BEING_BAITED);
    // The fade lasts 2 s: at 1.9 s nothing has changed yet, at 2.1 s the bait takes effect, and
    // the extra 0.3 s lets the resistance move to its new value.
    run(1.9);
    EXPECT_DOUBLE_EQ(record->resistance(), before) << "the bait works only when its fade ends";
    run(0.2);
    run(0.3);  // the resistance change runs
    EXPECT_LT(record->resistance(), before);
    EXPECT_FALSE(record->flags() & CreatureDataBase::FLAG_BEING_BAITED);
    EXPECT_FALSE(v->baitSprite());
    v->cleanUp(true);
}

// The move is set on the record while the view is asked, so the lock has to travel from one to the
// other. The same item that is refused here is accepted after initForNextTurn.
TEST_F(SideviewBattleTest, ItemsAreRefusedOnceTheMoveIsSetUntilTheNextTurn) {
    auto record = make(0, 3, 10);
    auto v = view(record);
    v->isWild = true;
    record->setMove(0);
    EXPECT_TRUE(v->moveSet());
    EXPECT_FALSE(v->consumeItem(item(58, 4, 20, -1), nullptr));
    v->initForNextTurn();
    EXPECT_TRUE(v->consumeItem(item(58, 4, 20, -1), nullptr));
    // Outlasts the bait's fade, so cleanUp finds nothing still running.
    run(2.5);
    v->cleanUp(true);
}

TEST_F(SideviewBattleTest, CrystalsOfAForeignElementAreRefused) {
    auto record = make(0, 10, 10);  // Niptune: Water and Ice
    auto v = view(record);
    v->isWild = true;
    // Niptune has types 1 and 2. Element 4 matches neither and is refused, while 2 matches the
    // second type, so both types are considered.
    EXPECT_FALSE(v->consumeItem(item(40, 13, 10, 4), nullptr)) << "a fire crystal";
    EXPECT_TRUE(v->consumeItem(item(41, 13, 10, 2), nullptr)) << "an ice crystal";
    EXPECT_TRUE(record->flags() & CreatureDataBase::FLAG_BEING_CAUGHT);
    EXPECT_FALSE(v->consumeItem(item(41, 13, 10, 2), nullptr)) << "a second crystal during the throw is not used";
    run(4);
    EXPECT_FALSE(record->flags() & CreatureDataBase::FLAG_BEING_CAUGHT);
    v->cleanUp(true);
}

TEST_F(SideviewBattleTest, ASuccessfulThrowTellsTheRecordThenFadesTheCreature) {
    auto record = make(0, 3, 3);
    auto v = view(record);
    v->isWild = true;
    ViewLog log(*v);
    // The wheel answers with its best values: a sure catch.
    std::shared_ptr<Wheel> wheel = std::make_shared<Wheel>();
    // Keeps the view's callback, so the test can answer in place of a player at a time of its
    // choosing.
    SideviewCreatureBattle::CrystalUsed answer;
    SideviewCreatureBattle::openCrystalWheel = [&](auto&, auto&, auto&, SideviewCreatureBattle::CrystalUsed aUsed) {
        answer = aUsed;
        return wheel;
    };
    wheelOn = true;
    auto crystal = item(42, 13, 100000, -1);
    // Accepting the item only opens the wheel. The throw starts when the callback delivers the
    // three values, which also closes the wheel.
    ASSERT_TRUE(v->consumeItem(crystal, nullptr));
    ASSERT_TRUE(answer);
    EXPECT_FALSE(v->crystalThrow()) << "the wheel is open";
    answer(crystal, 1.2, 1.2, 1.2);
    EXPECT_EQ(wheel->cleaned, 1);
    ASSERT_TRUE(v->crystalThrow());
    EXPECT_EQ(v->crystalThrow()->name, "catch_success");
    // Stays -1 if the event never comes, which no real alpha could be mistaken for.
    double alphaWhenCaught = -1;
    v->addEventlistener("ce_creaturecaught", this, "alpha", [&](const eng::Event&) { alphaWhenCaught = v->alpha(); });
    // The throw is bracketed at 3.6 s and 3.8 s; another 0.52 s covers the fade that follows the
    // event.
    run(3.6);
    EXPECT_EQ(log.count("ce_creaturecaught"), 0) << "the throw takes 3.7 s";
    run(0.2);
    EXPECT_EQ(log.count("ce_creaturecaught"), 1);
    EXPECT_DOUBLE_EQ(alphaWhenCaught, 1) << "told before the fade";
    run(0.52);
    EXPECT_NEAR(v->alpha(), 0, 1e-9);
    EXPECT_FALSE(record->flags() & CreatureDataBase::FLAG_BEING_CAUGHT);
    v->cleanUp(true);
}

TEST_F(SideviewBattleTest, AnAccurateFailedThrowExplainsAndHoldsTheCatchFlagUntilClosed) {
    // Level 30, catch rate 1 and a crystal of strength 0 make the throw fail, so the good wheel
    // values alone bring up the explanation.
    auto record = make(0, 5, 30);  // catch rate 1
    auto v = view(record);
    v->isWild = true;
    ViewLog log(*v);
    SideviewCreatureBattle::CrystalUsed answer;
    SideviewCreatureBattle::openCrystalWheel = [&](auto&, auto&, auto&, SideviewCreatureBattle::CrystalUsed aUsed) {
        answer = aUsed;
        return std::make_shared<Wheel>();
    };
    wheelOn = true;
    auto crystal = item(42, 13, 0, -1);
    ASSERT_TRUE(v->consumeItem(crystal, nullptr));
    answer(crystal, 1.1, 1.1, 1.1);
    EXPECT_EQ(v->crystalThrow()->name, "catch_fail");
    // Just past the 3.7 s throw. The flag must still be set here, because the catch counts as
    // under way until the dialog is closed.
    run(3.75);
    ASSERT_TRUE(v->crystalDialog());
    EXPECT_TRUE(record->flags() & CreatureDataBase::FLAG_BEING_CAUGHT);
    v->crystalDialog()->onCloseTapped();
    EXPECT_FALSE(v->crystalDialog());
    EXPECT_FALSE(record->flags() & CreatureDataBase::FLAG_BEING_CAUGHT);
    EXPECT_EQ(log.count("ce_creaturecaught"), 0);
    EXPECT_DOUBLE_EQ(v->alpha(), 1);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"CuteAppearance", "poisonsound"}));

    // Without the wheel the values stay below 1: no explanation.
    wheelOn = false;
    ASSERT_TRUE(v->consumeItem(crystal, nullptr));
    run(3.8);
    EXPECT_FALSE(v->crystalDialog());
    EXPECT_FALSE(record->flags() & CreatureDataBase::FLAG_BEING_CAUGHT);
    v->cleanUp(true);
}

TEST_F(SideviewBattleTest, CleanUpDuringAThrowLetsItEndWithoutACatch) {
    auto record = make(0, 5, 3);
    auto v = view(record);
    v->isWild = true;
    ViewLog log(*v);
    // The wheel is off, so the throw is already running when the view is cleaned up. The strength
    // would make it a sure catch, so the absent event can only come from the clean-up.
    ASSERT_TRUE(v->consumeItem(item(42, 13, 100000, -1), nullptr));
    v->cleanUp(true);
    run(4);
    EXPECT_EQ(log.count("ce_creaturecaught"), 0);
    EXPECT_EQ(engine->root()->numChildren(), 2u) << "camera and field: the throw's sprites are gone";
}

}  // namespace
