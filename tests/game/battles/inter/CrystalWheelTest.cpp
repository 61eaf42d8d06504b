/*
 * Checks the three-needle crystal wheel and its practice variant, from the leg time formulas to
 * whole runs driven by time steps and taps. A needle sweeps back and forth, one sweep being a leg,
 * and a tap stops it so that its place along the leg becomes the value for health, resistance or
 * crystal. The third tap hands all three values to the callback. Leg times come from the
 * creature's HP and resistance and the crystal's use value, so the tests set up the target before
 * opening a wheel.
 */
#include "battles/inter/CrystalWheel.h"

#include <optional>

#include "../../creatureinfo/CreatureTestWorld.h"
#include "WheelFixture.h"
#include "battles/inter/CrystalTutorialWheel.h"
#include "creatureinfo/CreatureData.h"
#include "inventory/Item.h"
#include "inventory/ItemsManager.h"

namespace {

struct Values {
    std::shared_ptr<Item> crystal;
    double health, resistance, crystalValue;
};

// The use value sets the crystal's strength as 1 + value / 100, so 0 gives 1 and 125 gives 2.25.
std::shared_ptr<Item> crystalOf(int aUseValue) {
    auto item = std::make_shared<Item>();
    item->id = 8;
    item->setUses(0, ItemsManager::USAGE_CRYSTAL, aUseValue, -1);
    return item;
}

// The health leg lasts 1.5 - hp and the resistance leg 1.5 - res, with a negative res counted as
// 0, so -0.3 still gives 1.5. The crystal leg is 2 * strength capped at 4.5 on the real wheel, and
// 0.6 * strength capped at 3 on the practice wheel. A longer leg means a slower needle.
TEST(CrystalWheelMath, LegDurations) {
    struct Case {
        double hp, res, strength;
        CrystalWheel::Legs real, practice;
    } cases[] = {
        {1, 1, 1, {0.5, 0.5, 2}, {0.5, 0.5, 0.6}},
        {0.5, 0, 1, {1, 1.5, 2}, {1, 1.5, 0.6}},
        {0, -0.3, 2.25, {1.5, 1.5, 4.5}, {1.5, 1.5, 1.35}},  // use value 125: the cap of 4.5
        {0.25, 0.5, 5, {1.25, 1, 4.5}, {1.25, 1, 3}},       // use value 400: the practice cap of 3
    };
    for (const auto& c : cases) {
        auto r = CrystalWheel::legDurations(c.hp, c.res, c.strength);
        auto p = CrystalTutorialWheel::legDurations(c.hp, c.res, c.strength);
        EXPECT_DOUBLE_EQ(r.health, c.real.health);
        EXPECT_DOUBLE_EQ(r.resistance, c.real.resistance);
        EXPECT_DOUBLE_EQ(r.crystal, c.real.crystal);
        EXPECT_DOUBLE_EQ(p.health, c.practice.health);
        EXPECT_DOUBLE_EQ(p.resistance, c.practice.resistance);
        EXPECT_DOUBLE_EQ(p.crystal, c.practice.crystal);
    }
    // The argument is the health leg time, not the HP fraction: a leg of 0.5 belongs to full HP
    // and brings the hint to weaken the monster.
    EXPECT_EQ(CrystalWheel::healthCaption(0.5), "Health Bar, Weaken monster to slow Bar");
    EXPECT_EQ(CrystalWheel::healthCaption(1), "Health Bar");  // HP fraction exactly 0.5
    EXPECT_DOUBLE_EQ(CrystalWheel::crystalStrength(crystalOf(0).get()), 1);
    EXPECT_DOUBLE_EQ(CrystalWheel::crystalStrength(crystalOf(125).get()), 2.25);
    // A missing crystal counts as strength 1, the same as a use value of 0.
    EXPECT_DOUBLE_EQ(CrystalWheel::crystalStrength(nullptr), 1);
}

TEST(CrystalWheelMath, ValuesWithoutWheelStayBelowOne) {
    // Two generators with the same seed give the same draws, which lets the test predict the
    // values. It also fixes the draw order as health, resistance, crystal; a draw of 0.5 would
    // give 0.875.
    eng::Random a(5), b(5);
    auto v = CrystalWheel::valuesWithoutWheel(a);
    double r1 = b.next(), r2 = b.next(), r3 = b.next();
    EXPECT_DOUBLE_EQ(v.health, 0.75 + r1 / 4);
    EXPECT_DOUBLE_EQ(v.resistance, 0.75 + r2 / 4);
    EXPECT_DOUBLE_EQ(v.crystal, 0.75 + r3 / 4);
    for (double x : {v.health, v.resistance, v.crystal}) EXPECT_LT(x, 1);
}

class CrystalWheelTest : public WheelFixture {
protected:
    void SetUp() override {
        WheelFixture::SetUp();
        eng::setTraceQuiet(true);
        libraries = std::make_unique<creaturetest::Libraries>();
        target = std::make_shared<CreatureData>();
        target->setCreatureDebugData(2, 3, 10);
    }
    // Releases in the reverse order of SetUp, so the creature is gone before the libraries it was
    // created under.
    void TearDown() override {
        target.reset();
        libraries.reset();
        WheelFixture::TearDown();
    }
    template <class Wheel>
    std::unique_ptr<Wheel> open(const std::shared_ptr<Item>& aCrystal) {
        // The callback counts its calls as well as storing the values, so a test can tell a
        // repeated report from a single one.
        return std::make_unique<Wheel>(target, aCrystal, parent,
                                       [this](const std::shared_ptr<Item>& c, double h, double r, double x) {
                                           ++calls;
                                           values = Values{c, h, r, x};
                                       });
    }
    std::unique_ptr<creaturetest::Libraries> libraries;
    std::shared_ptr<CreatureData> target;
    std::optional<Values> values;
    int calls = 0;
};

// The legs here last 1, 1.5 and 2 seconds. A value is 1.2 times the needle's progress along its
// leg, so a stop halfway gives 0.6 and a stop at the far end gives 1.2.
TEST_F(CrystalWheelTest, ThreeTapsGiveTheValues) {
    target->setHp(target->maxHP() / 2.0);
    target->setResistance(0);
    auto crystal = crystalOf(0);
    auto w = open<CrystalWheel>(crystal);
    EXPECT_TRUE(CrystalWheel::OPEN);
    EXPECT_TRUE(LastMouseAction::pauseForbidden());
    EXPECT_DOUBLE_EQ(w->legs().health, 1);
    EXPECT_DOUBLE_EQ(w->legs().resistance, 1.5);
    EXPECT_DOUBLE_EQ(w->legs().crystal, 2);
    ASSERT_TRUE(w->explanationText());
    EXPECT_EQ(w->explanationText()->text(), "Health Bar");
    EXPECT_DOUBLE_EQ(w->explanationText()->y, 240);

    step(0.0625);  // at or below 0.1 s: ignored
    tapAnywhere();
    EXPECT_EQ(w->needlesStopped(), 0);
    // Brings the total to exactly 0.5 s, since the ignored tap neither stopped the needle nor
    // restarted its time.
    step(0.5 - 0.0625);  // half the health leg
    tapAnywhere();
    EXPECT_EQ(w->needlesStopped(), 1);
    EXPECT_EQ(w->explanationText()->text(), "Resistance Bar");
    ASSERT_TRUE(w->core()._guageSprite2);
    EXPECT_DOUBLE_EQ(w->core()._guageSprite2->rotation, -1.1);
    // On the way back the progress counts down from the far end; halfway it is 0.5 again, hence
    // 0.6.
    step(1.5 + 0.75);  // backward leg, leg time 0.75 of 1.5
    tapAnywhere();
    EXPECT_EQ(w->explanationText()->text(), "Crystal Bar");
    ASSERT_TRUE(w->core()._guageSprite3);
    EXPECT_DOUBLE_EQ(w->core()._guageSprite3->blue, 5);
    // Fifty seconds would be 25 legs of 2 s, but the needle stops by itself after 21. An odd count
    // leaves it at the far end, which gives the full 1.2.
    step(50);  // 21 legs: resting at 4.3
    EXPECT_DOUBLE_EQ(w->core()._guageSprite3->rotation, 4.3);
    tapAnywhere();
    ASSERT_TRUE(values);
    EXPECT_EQ(values->crystal, crystal);
    EXPECT_DOUBLE_EQ(values->health, 0.6);
    EXPECT_DOUBLE_EQ(values->resistance, 0.6);
    EXPECT_DOUBLE_EQ(values->crystalValue, 1.2);
    EXPECT_TRUE(CrystalWheel::OPEN);  // the opener closes it
    // A fourth tap must not report again, although the wheel is still open.
    tapAnywhere();
    EXPECT_EQ(calls, 1);
    w->cleanUp();
    EXPECT_FALSE(CrystalWheel::OPEN);
    EXPECT_FALSE(LastMouseAction::pauseForbidden());
    EXPECT_EQ(parent->numChildren(), 0u);
    EXPECT_FALSE(w->explanationText());
    w->cleanUp();
}

// The wheel is torn down from within its own third tap, so it must not use its sprites after the
// callback returns. A use value of 50 makes the strength 1.5 and the crystal leg 3 s.
TEST_F(CrystalWheelTest, FullHealthCaptionAndCleanUpInsideTheCallback) {
    target->makePerfect();
    std::unique_ptr<CrystalWheel> w;
    w = std::make_unique<CrystalWheel>(target, crystalOf(50), parent,
                                       [&](const std::shared_ptr<Item>&, double, double, double) {
                                           ++calls;
                                           w->cleanUp();
                                       });
    EXPECT_DOUBLE_EQ(w->legs().health, 0.5);
    EXPECT_DOUBLE_EQ(w->legs().crystal, 3);
    EXPECT_EQ(w->explanationText()->text(), "Health Bar, Weaken monster to slow Bar");
    for (int i = 0; i < 3; ++i) {
        // Long enough to pass the 0.1 s during which a tap is ignored.
        step(0.25);
        tapAnywhere();
    }
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(CrystalWheel::OPEN);
}

TEST_F(CrystalWheelTest, PracticeWheelCaptionsAndLeavesTheTickersRunning) {
    target->setHp(0);
    // Far below zero, yet the leg is the same 1.5 s that a resistance of 0 gives.
    target->setResistance(-5);
    auto w = open<CrystalTutorialWheel>(crystalOf(0));
    // Unlike the real wheel, the practice wheel leaves OPEN false, though it forbids the pause
    // just the same.
    EXPECT_FALSE(CrystalWheel::OPEN);
    EXPECT_TRUE(LastMouseAction::pauseForbidden());
    EXPECT_DOUBLE_EQ(w->legs().health, 1.5);
    EXPECT_DOUBLE_EQ(w->legs().resistance, 1.5);
    EXPECT_NEAR(w->legs().crystal, 0.6, 1e-12);
    EXPECT_DOUBLE_EQ(w->core()._guageSprite1->rotation, -1);
    EXPECT_EQ(w->text()->text(), "HEALTH BAR");
    EXPECT_EQ(w->bottomText()->text(), "CAUSE DAMAGE TO ZENTHI MONSTER TO SLOW BAR DOWN");
    // One whole health leg, so the needle is at the far end and the value is 1.2; the next two
    // stops come halfway and give 0.6.
    step(1.5);
    tapAnywhere();
    EXPECT_EQ(w->text()->text(), "RESISTANCE BAR");
    EXPECT_EQ(w->bottomText()->text(), "THROW BAIT TO LOWER RESISTANCE AND SLOW BAR DOWN");
    EXPECT_DOUBLE_EQ(w->core()._guageSprite2->green, 4);
    step(1.5 * 0.5);
    tapAnywhere();
    EXPECT_EQ(w->text()->text(), "CRYSTAL BAR");
    EXPECT_EQ(w->bottomText()->text(), "USE ADVANCED CRYSTALS TO SLOW BAR DOWN");
    EXPECT_DOUBLE_EQ(w->core()._guageSprite3->blue, 5);
    step(0.3);
    tapAnywhere();
    ASSERT_TRUE(values);
    EXPECT_DOUBLE_EQ(values->health, 1.2);
    EXPECT_DOUBLE_EQ(values->resistance, 0.6);
    EXPECT_NEAR(values->crystalValue, 0.6, 1e-12);
    w->cleanUp();
    EXPECT_FALSE(w->text());
    EXPECT_FALSE(LastMouseAction::pauseForbidden());
    EXPECT_EQ(parent->numChildren(), 0u);
}

}  // namespace
