/*
 * Checks the two-tap wheel that turns a creature's energy and the player's timing into a power and
 * an accuracy for a move. The plain tests call the static formulas alone; the fixture tests open a
 * wheel, step time by hand and tap. The first tap stops the power needle and starts the accuracy
 * needle, the second reports both values through the callback and closes the wheel. Progress is
 * read from the time within a leg, not from the needle's angle, so the expected numbers follow
 * from the stepped seconds.
 */
#include "battles/inter/PowerWheel.h"

#include <optional>

#include "WheelFixture.h"
#include "creatureinfo/CreatureData.h"
#include "moves/MoveData.h"

namespace {

// What the callback last handed over; the optional that holds it stays empty until a wheel has
// reported.
struct Result {
    int index;
    double power, accuracy;
};

// Keeps the creature, the move and the callback's findings beside the wheel, so a test can still
// read them after the wheel has closed.
class PowerWheelTest : public WheelFixture {
protected:
    // A move without a record has 10 uses at most: energy cost (30 - 10) x 3.2 = 64.
    std::unique_ptr<PowerWheel> open(int aEnergy, double aTalent = 1) {
        // A further call replaces creature and move, while calls and result carry on from the
        // earlier wheel. The callback compares with the current move, so a wheel opened earlier
        // must not report after a later open().
        creature = std::make_shared<CreatureData>();
        creature->setEnergy(aEnergy);
        creature->_talentAccuracyEffect = aTalent;
        move = std::make_shared<MoveData>();
        return std::make_unique<PowerWheel>(creature, move, 2, parent,
                                            [this](const std::shared_ptr<MoveData>& m, int i, double p, double a) {
                                                EXPECT_EQ(m, move);
                                                // OPEN is still set while the callback runs and is
                                                // cleared by the time the tap returns.
                                                EXPECT_TRUE(PowerWheel::OPEN);
                                                ++calls;
                                                result = Result{i, p, a};
                                            });
    }
    std::shared_ptr<CreatureData> creature;
    std::shared_ptr<MoveData> move;
    std::optional<Result> result;
    int calls = 0;
};

TEST(PowerWheelMath, EnergyCostAndFactor) {
    EXPECT_EQ(PowerWheel::energyCost(10), 64);
    EXPECT_EQ(PowerWheel::energyCost(25), 16);
    EXPECT_EQ(PowerWheel::energyCost(29), 3);  // 3.2 cut to 3
    EXPECT_EQ(PowerWheel::energyCost(30), 0);
    EXPECT_LT(PowerWheel::energyCost(40), 0);
    // The factor is energy over cost, held at 1: 32 / 64 gives 0.5, 100 / 64 gives 1. A cost of
    // zero or less counts as paid in full, as with the -32 that 40 uses yield: (30 - 40) x 3.2.
    struct Case {
        int cost, energy;
        double factor;
    } cases[] = {{64, 0, 0}, {64, 64, 1}, {64, 100, 1}, {64, 32, 0.5}, {100, 95, 0.95}, {0, 0, 1}, {-32, 0, 1}};
    for (auto c : cases) EXPECT_DOUBLE_EQ(PowerWheel::energyFactor(c.cost, c.energy), c.factor) << c.cost << "/" << c.energy;
}

TEST(PowerWheelMath, AccuracyAndSounds) {
    // One minus twice the distance between the two values, held at 0.1 from below: 0.5 against 0.6
    // gives 1 - 2 x 0.1 = 0.8, while 0.9 against 0.1 would give -0.6 and ends at 0.1.
    EXPECT_DOUBLE_EQ(PowerWheel::accuracy(0.5, 0.5), 1);
    EXPECT_DOUBLE_EQ(PowerWheel::accuracy(0.5, 0.6), 0.8);
    EXPECT_DOUBLE_EQ(PowerWheel::accuracy(0.1, 0.55), 0.1);  // a difference of 0.45 or more
    EXPECT_DOUBLE_EQ(PowerWheel::accuracy(0.9, 0.1), 0.1);
    EXPECT_STREQ(PowerWheel::resultSound(0.97), "sound_wheelperfect");
    EXPECT_STREQ(PowerWheel::resultSound(0.96), "sound_wheelok");  // 0.96 is not perfect
    EXPECT_STREQ(PowerWheel::resultSound(0.71), "sound_wheelok");
    EXPECT_STREQ(PowerWheel::resultSound(0.7), "sound_wheelpoor");
    EXPECT_DOUBLE_EQ(PowerWheel::power(0.5, 0.5), 0.25);
}

TEST(PowerWheelMath, ValuesWithoutWheel) {
    eng::Random r(7);
    auto status = PowerWheel::valuesWithoutWheel(0, r);
    EXPECT_DOUBLE_EQ(status.power, 1);
    EXPECT_DOUBLE_EQ(status.accuracy, 0.95);
    // Two generators with the same seed give the same sequence, so the draw taken from b foretells
    // the one valuesWithoutWheel takes from a.
    eng::Random a(11), b(11);
    double draw = b.next();
    auto attack = PowerWheel::valuesWithoutWheel(40, a);
    EXPECT_DOUBLE_EQ(attack.power, 0.8);
    EXPECT_DOUBLE_EQ(attack.accuracy, 0.75 + draw / 4);
}

TEST_F(PowerWheelTest, TwoTapsGivePowerAndAccuracy) {
    auto w = open(100);
    EXPECT_TRUE(PowerWheel::OPEN);
    EXPECT_TRUE(LastMouseAction::pauseForbidden());
    EXPECT_DOUBLE_EQ(w->maxRotation(), 4.3);
    EXPECT_FALSE(w->lowEnergyPending());

    step(0.03125);  // leg time at or below 0.05: ignored
    tapAnywhere();
    EXPECT_TRUE(w->accuracyNeedle() == nullptr);
    step(0.75 - 0.03125);  // half way through the first leg in time
    // The angle grows with the square of the time: half of the 1.5 s leg covers a quarter of the
    // 5.4 between -1.1 and 4.3. The progress read after the tap is the 0.5 of the time.
    EXPECT_NEAR(w->powerNeedle()->rotation, -1.1 + 5.4 * 0.25, 1e-9);
    tapAnywhere();
    EXPECT_DOUBLE_EQ(w->powerTweenProgress(), 0.5);
    ASSERT_TRUE(w->accuracyNeedle());
    EXPECT_DOUBLE_EQ(w->accuracyNeedle()->rotation, -1.1);
    EXPECT_DOUBLE_EQ(w->accuracyNeedle()->green, 4);
    double stopped = w->powerNeedle()->rotation;
    step(0.5);  // accuracy leg time 0.5: still ignored
    tapAnywhere();
    EXPECT_FALSE(result);
    step(0.7);  // 1.2 s of 2: progress 0.6
    EXPECT_DOUBLE_EQ(w->powerNeedle()->rotation, stopped);
    tapAnywhere();
    ASSERT_TRUE(result);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(result->index, 2);
    EXPECT_DOUBLE_EQ(result->power, 0.5);
    // The accuracy progress 0.6 lies 0.1 from the power tap's 0.5, hence 1 - 2 x 0.1. With the
    // energy cost fully covered the power stays at 0.5.
    EXPECT_NEAR(result->accuracy, 0.8, 1e-12);
    EXPECT_FALSE(PowerWheel::OPEN);
    EXPECT_FALSE(LastMouseAction::pauseForbidden());
    EXPECT_FALSE(w->isOpen());
    EXPECT_FALSE(w->face());

    // The flashes outlive the wheel on the parent, then go.
    EXPECT_EQ(parent->numChildren(), 2u);
    for (int i = 0; i < 6; ++i) step(1.0 / 60);
    tapAnywhere();
    EXPECT_EQ(calls, 1);
    step(0.5);
    EXPECT_EQ(parent->numChildren(), 0u);
    w->cleanUp();  // a second clean-up does nothing
}

TEST_F(PowerWheelTest, BackwardLegReadsTimeFromTheEnd) {
    auto w = open(100);
    // On the way back the leg time counts down, 1.5 - 0.5 = 1.0, so a tap scores the same as at
    // that place on the way out.
    step(1.5 + 0.5);  // 0.5 s into the first backward leg: leg time 1.0
    tapAnywhere();
    EXPECT_NEAR(w->powerTweenProgress(), 1.0 / 1.5, 1e-12);
    // Near the start of a backward leg's end the tap is ignored as well.
    w.reset();
    auto v = open(100);
    step(3 - 0.03125);  // leg time 0.03125 on the way back
    tapAnywhere();
    EXPECT_FALSE(v->accuracyNeedle());
}

TEST_F(PowerWheelTest, NeedleRestsAtItsEndAfterAllLegs) {
    auto w = open(100);
    // Long enough for the power needle to run out of legs. The accuracy needle later does the
    // same, so both progresses are 1, their distance is 0 and the accuracy is full.
    step(40);
    EXPECT_DOUBLE_EQ(w->powerNeedle()->rotation, 4.3);
    tapAnywhere();
    EXPECT_DOUBLE_EQ(w->powerTweenProgress(), 1);
    step(45);  // 21 legs of 2 s
    tapAnywhere();
    ASSERT_TRUE(result);
    EXPECT_DOUBLE_EQ(result->power, 1);
    EXPECT_DOUBLE_EQ(result->accuracy, 1);
}

TEST_F(PowerWheelTest, LowEnergyShortensTheArcAndScalesThePower) {
    auto w = open(32);  // half the cost
    EXPECT_DOUBLE_EQ(w->maxRotationDivisor(), 0.5);
    // The factor scales the end angle itself, 4.3 x 0.5, not the span from -1.1.
    EXPECT_DOUBLE_EQ(w->maxRotation(), 2.15);
    EXPECT_TRUE(w->lowEnergyPending());
    auto root = engine->root();
    // The old child count doubles as the index of the warning, which is added last on the root.
    std::size_t before = root->numChildren();
    step(1.5);
    EXPECT_DOUBLE_EQ(w->powerNeedle()->rotation, 2.15);
    ASSERT_EQ(root->numChildren(), before + 1);  // the warning rises from the centre
    auto warning = std::dynamic_pointer_cast<eng::VectorText>(root->childAt(before));
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->text(), "LOW ENERGY");
    EXPECT_TRUE(w->lowEnergyPending());  // the next one when the needle is back at its end
    step(0.8);
    EXPECT_EQ(root->numChildren(), before);
    step(0.25);  // 2.55 s: backward leg, leg time 0.45 of 1.5
    tapAnywhere();
    EXPECT_FALSE(w->lowEnergyPending());
    EXPECT_DOUBLE_EQ(w->powerTweenProgress(), 0.3);
    step(0.6);  // accuracy progress 0.3
    tapAnywhere();
    ASSERT_TRUE(result);
    // Progress 0.3 times the factor 0.5. The shorter arc leaves the leg at 1.5 s, so low energy
    // costs power but does not change the timing.
    EXPECT_DOUBLE_EQ(result->power, 0.15);
    EXPECT_DOUBLE_EQ(result->accuracy, 1);
}

TEST_F(PowerWheelTest, EnergyLimitEdges) {
    // Without energy both taps are still taken and a result is reported, only with a power of 0.
    auto none = open(0);
    EXPECT_DOUBLE_EQ(none->maxRotation(), 0);
    EXPECT_TRUE(none->lowEnergyPending());
    step(1);
    tapAnywhere();
    step(1);
    tapAnywhere();
    ASSERT_TRUE(result);
    EXPECT_DOUBLE_EQ(result->power, 0);

    auto slight = open(61);  // 61 / 64: a shorter arc, but no warning
    EXPECT_NEAR(slight->maxRotation(), 4.3 * 61 / 64, 1e-12);
    EXPECT_FALSE(slight->lowEnergyPending());
    auto full = open(64);
    EXPECT_DOUBLE_EQ(full->maxRotation(), 4.3);
    EXPECT_FALSE(full->lowEnergyPending());
}

TEST_F(PowerWheelTest, PrecisionTalentWidensTheAccuracySweepOnly) {
    auto w = open(100, 1.2);
    step(0.75);
    tapAnywhere();
    ASSERT_TRUE(w->precisionIcon());
    EXPECT_DOUBLE_EQ(w->precisionIcon()->x, 200);
    EXPECT_DOUBLE_EQ(w->precisionIcon()->alpha, 0);
    step(45);
    EXPECT_NEAR(w->accuracyNeedle()->rotation, 5.16, 1e-12);
    // Held here because the next tap closes the wheel, and the icon is checked after that.
    auto icon = w->precisionIcon();
    tapAnywhere();
    ASSERT_TRUE(result);
    EXPECT_DOUBLE_EQ(result->accuracy, 0.1);  // progress 1 against 0.5
    EXPECT_TRUE(icon->parent());  // grows for half a second beyond the wheel
    step(0.5);
    EXPECT_FALSE(icon->parent());
}

TEST_F(PowerWheelTest, TutorialCaptionsAndPauses) {
    auto w = open(100);
    w->doTutorial();
    ASSERT_TRUE(w->caption());
    EXPECT_EQ(w->caption()->text(), "TAP TO SET POWER");
    // 0.9 of the leg's time, whose square is the 0.81 of the arc. The power progress stays at 0.9
    // through the pause.
    step(1.5 * 0.9);  // progress 0.81
    tapAnywhere();
    EXPECT_EQ(w->caption()->text(), "MAX POWER!");
    EXPECT_EQ(w->tutorialStep(), 2);
    EXPECT_FALSE(w->accuracyNeedle());
    double paused = w->powerNeedle()->rotation;
    step(0.5);
    EXPECT_DOUBLE_EQ(w->powerNeedle()->rotation, paused);
    step(0.5);  // the wheel taps by itself a second later
    EXPECT_EQ(w->caption()->text(), "SET ACCURACY");
    EXPECT_EQ(w->tutorialStep(), 3);
    EXPECT_NEAR(w->powerTweenProgress(), 0.9, 1e-12);
    ASSERT_TRUE(w->accuracyNeedle());
    step(1.6);  // progress 0.8
    tapAnywhere();
    EXPECT_EQ(w->caption()->text(), "MEDIUM ACCURACY!");  // 1 - 2 x 0.1 = 0.8 is not above 0.8
    EXPECT_EQ(w->tutorialStep(), 4);
    EXPECT_FALSE(result);
    tapAnywhere();  // the player's own tap comes before the automatic one
    ASSERT_TRUE(result);
    EXPECT_NEAR(result->power, 0.9, 1e-12);
    EXPECT_NEAR(result->accuracy, 0.8, 1e-12);
    EXPECT_FALSE(w->caption());
    // Outlasts the one-second delay of the automatic tap, which must not report a second time.
    step(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(PowerWheelTest, CallbackMayCleanUpAndClosingEarlyRemovesEverything) {
    creature = std::make_shared<CreatureData>();
    creature->setEnergy(100);
    creature->_talentAccuracyEffect = 1.5;
    // Declared ahead of the wheel because the callback captures it by reference; by the second
    // tap, when the callback runs, it holds the wheel.
    std::unique_ptr<PowerWheel> w;
    w = std::make_unique<PowerWheel>(creature, std::make_shared<MoveData>(), 0, parent,
                                     [&](const std::shared_ptr<MoveData>&, int, double, double) { w->cleanUp(); });
    step(0.75);
    tapAnywhere();
    step(1);
    tapAnywhere();
    EXPECT_FALSE(PowerWheel::OPEN);

    auto early = open(100, 1.5);
    step(0.75);
    tapAnywhere();
    early.reset();  // closed before its second tap
    EXPECT_FALSE(PowerWheel::OPEN);
    // Gives what outlives a wheel, such as its flashes, time to run out before the parent is
    // counted.
    step(1);
    EXPECT_EQ(parent->numChildren(), 0u);
}

}  // namespace
