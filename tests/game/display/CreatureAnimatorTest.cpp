/*
 * Plays packed animation strings on a bare sprite and checks the animator's timing, offsets,
 * scaling, callbacks and editing calls. The strings come from the builders in AnimationStrings.h,
 * and time moves only when a test advances the shared tween manager in 10 ms frames. Hit, finish
 * and spawn callbacks write into fixture fields, which the tests compare with the expected moment.
 * Several tests pass no sprite and forbid running, which leaves the animator as a plain reader and
 * writer of animation data.
 */
#include <gtest/gtest.h>

#include <array>

#include "AnimationStrings.h"
#include "creatureinfo/sideview/CreatureAnimator.h"
#include "creatureinfo/CreatureTweens.h"
#include "engine/core/Log.h"

using displaytest::animation;
using displaytest::StepSpec;

namespace {

class CreatureAnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::setTraceQuiet(true);
        // The tween manager is shared by all tests, and callbacks of these animations capture the
        // fixture, so leftovers are dropped both before and after a test.
        CreatureTweens::manager().killAll();
        sprite = eng::Node::create();
        sprite->x = 100;
        sprite->y = 50;
    }
    void TearDown() override { CreatureTweens::manager().killAll(); }
    // Frames of 10 ms.
    void run(double aSeconds) {
        // The margin keeps rounding in the sum from adding a frame: 0.11 s is 11 frames.
        for (double t = 0; t < aSeconds - 1e-9; t += 0.01) CreatureTweens::advance(0.01);
    }
    std::shared_ptr<CreatureAnimator> play(const std::string& aAnim, bool aAllowRun = true) {
        // The callbacks may fire inside create, before its result is stored in player. A hit in a
        // test's first create would therefore record step -2, while -3 means that no hit came at
        // all.
        return CreatureAnimator::create(
            nullptr, sprite, aAnim, 1, aAllowRun, [this] { ++finished; }, [this] { ++hits; hitAtStep = current(); },
            [this](int c, int x, int y, const std::shared_ptr<MoveLibraryData>&) {
                spawns.push_back({c, x, y});
                spawnAtX.push_back(sprite->x);
            });
    }
    int current() const { return player ? player->currentStep() : -2; }

    eng::NodePtr sprite;
    std::shared_ptr<CreatureAnimator> player;
    int finished = 0, hits = 0, hitAtStep = -3;
    std::vector<std::array<int, 3>> spawns;
    std::vector<double> spawnAtX;
};

// The checks bracket both moments: nothing at 0.99 s, the hit by 1.02 s, the finish by 2.02 s. A
// caller waiting on these callbacks is thus released even when a move has no animation.
TEST_F(CreatureAnimatorTest, EmptyStringCallsHitAfterOneSecondAndFinishAfterTwo) {
    player = play("");
    run(0.99);
    EXPECT_EQ(hits, 0);
    run(0.03);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(finished, 0);
    run(1.0);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(sprite->x, 100);
    EXPECT_TRUE(spawns.empty());
}

// Covers the empty string as well, whose callbacks run on a delay and not through steps. The 3 s
// are longer than the 2 s which that case needs when allowed to run.
TEST_F(CreatureAnimatorTest, NotAllowedToRunCallsNothing) {
    for (std::string anim : {std::string(), animation({StepSpec{{100, 0, 100, 100, 10}, "20$1$1", 1}})}) {
        player = play(anim, false);
        run(3);
        EXPECT_EQ(finished + hits, 0);
        EXPECT_TRUE(spawns.empty());
    }
}

TEST_F(CreatureAnimatorTest, NameWithoutStepsGivesTwoDefaultStepsThatFinishAtOnce) {
    player = play(animation({}, "Idle"));
    EXPECT_EQ(finished, 1);  // within create
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(player->steps(), 2);
    EXPECT_EQ(player->name, "Idle");
}

// The text lacks the "unc" prefix that the builder writes, and ends up in the same state as an
// animation without steps.
TEST_F(CreatureAnimatorTest, UnreadableTextGivesEmptyNameAndDefaultSteps) {
    player = play("not packed at all");
    EXPECT_EQ(player->name, "");
    EXPECT_EQ(player->steps(), 2);
    EXPECT_EQ(finished, 1);
}

// The expected numbers fit a factor just under a third, cut toward zero: with 0.33, 100 gives 33,
// 2 gives 0.66 and so 0, and 30 gives 9.9 and so 9, not 10. For a negative scaleX only the sign
// counts: -0.5 turns 33 into -33 without halving it.
TEST_F(CreatureAnimatorTest, OffsetsAreAThirdTruncatedAndMirroredForLeftFacing) {
    struct Case {
        int value;
        double scaleX;
        double dx;
    };
    for (Case c : {Case{100, 1, 33}, Case{10, 1, 3}, Case{2, 1, 0}, Case{-100, 1, -33}, Case{100, -1, -33},
                   Case{100, -0.5, -33}}) {
        // One sprite serves all cases, so position, scale and the finish count start over each
        // time.
        sprite->x = 100;
        sprite->y = 50;
        sprite->scaleX = c.scaleX;
        sprite->scaleY = 1;
        finished = 0;
        StepSpec a{{c.value, 30, 100, 100, 10}}, back{{0, 0, 100, 100, 10}};
        player = play(animation({a, back}));
        // One frame past the 100 ms of the first step: its move is complete and the way back has
        // not shifted the sprite yet.
        run(0.11);
        EXPECT_DOUBLE_EQ(sprite->x, 100 + c.dx) << c.value << " " << c.scaleX;
        EXPECT_DOUBLE_EQ(sprite->y, 50 + 9) << "y is never mirrored";
        EXPECT_DOUBLE_EQ(sprite->scaleX, c.scaleX) << "factors multiply the start scale";
        run(0.2);
        EXPECT_EQ(finished, 1);
    }
}

// The hit steps are 1 and 3. The hit falls due after the first 100 ms, when step 1 begins, and
// step 3 must not report a second one.
TEST_F(CreatureAnimatorTest, HitMomentOnceAtTheStartOfTheFirstHitStep) {
    StepSpec plain{{30, 0, 100, 100, 10}}, hit{{60, 0, 100, 100, 10}, "", 1}, hit2{{90, 0, 100, 100, 10}, "", 1};
    player = play(animation({plain, hit, plain, hit2}));
    EXPECT_EQ(hits, 0);
    run(0.11);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(hitAtStep, 1);
    run(1);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(finished, 1);
}

// Of the three fields only the last reaches the callback: "5$1" and the one with code 0 yield
// nothing. "20$7" has no y, which arrives as 0.
TEST_F(CreatureAnimatorTest, SpawnsFireAfterTheirStepAndOnlyLongCodedFields) {
    StepSpec s1{{300, 0, 100, 100, 10}, "5$1"}, s2{{300, 0, 0, 0, 10}, "0$10$10"}, s3{{0, 0, 100, 100, 10}, "20$7"};
    player = play(animation({s1, s2, s3}));
    run(1);
    ASSERT_EQ(spawns.size(), 1u);
    EXPECT_EQ(spawns[0], (std::array<int, 3>{20, 7, 0}));
    // Step 2 leaves the sprite at 199 and step 3 brings it back to 100, so 100 here rules out a
    // call at the start of the step.
    EXPECT_DOUBLE_EQ(spawnAtX[0], 100) << "handed over once the step's tween ended";
    EXPECT_EQ(player->getEnvironmentalSpawnerForFrame(2), std::nullopt) << "a spawn fires once";
}

// With no movement and zero times the step ends inside create, so no frame has to be run. Without
// a receiver the spawn must not hold up the finish.
TEST_F(CreatureAnimatorTest, SpawnWithoutCallbackIsDropped) {
    player = CreatureAnimator::create(nullptr, sprite, animation({StepSpec{{0, 0, 0, 0, 0}, "20$1$1"}}), 1, true,
                                      [this] { ++finished; });
    EXPECT_EQ(finished, 1);
}

// A zero time with a real offset still takes a short tween, so the finish cannot come inside
// create as it does for a step that does not move.
TEST_F(CreatureAnimatorTest, ZeroTimeMovesOverTwentyMillisecondsAndZeroScaleTimeSetsAtOnce) {
    StepSpec s{{99, 0, 0, 0, 10}, "", 0, "2,3,0,0,0"};
    player = play(animation({s}));
    EXPECT_DOUBLE_EQ(sprite->scaleX, 2);
    EXPECT_DOUBLE_EQ(sprite->scaleY, 3);
    EXPECT_LT(sprite->x, 133);
    run(0.01);
    EXPECT_EQ(finished, 0);
    run(0.02);
    EXPECT_EQ(finished, 1);
    EXPECT_DOUBLE_EQ(sprite->x, 100) << "back on the start position at the end";
    EXPECT_DOUBLE_EQ(sprite->scaleX, 2) << "the last step's scale stays";
}

TEST_F(CreatureAnimatorTest, ScaleTweenAndShortScalingText) {
    sprite->scaleX = 0;  // counts as 1
    StepSpec grow{{0, 0, 100, 100, 10}, "", 0, "1.5,0.5,0,200,200"};
    player = play(animation({grow}));
    // Half of the 200 ms scale time, so the value must lie strictly between start and target.
    run(0.1);
    EXPECT_GT(sprite->scaleX, 1);
    EXPECT_LT(sprite->scaleX, 1.5);
    run(0.11);
    EXPECT_DOUBLE_EQ(sprite->scaleX, 1.5);
    EXPECT_DOUBLE_EQ(sprite->scaleY, 0.5);
    EXPECT_EQ(finished, 1);

    // The scaling text has four parts here; the absent fifth reads as 0.
    auto editor = CreatureAnimator::create(nullptr, nullptr, animation({StepSpec{{0, 0, 0, 0, 0}, "", 0, "1,1,0,0"}}), 1,
                                           false);
    EXPECT_EQ(editor->getScalingArrayForFrame(0), (std::array<double, 5>{1, 1, 0, 0, 0}));
}

// Destroyed halfway through a 200 ms move. The sprite still reaches 100 + 99 = 199, but the spawn,
// the second step and the finish callback must not follow.
TEST_F(CreatureAnimatorTest, DestroyLetsRunningTweensFinishAndNothingElse) {
    StepSpec a{{300, 0, 200, 200, 10}, "20$0$0", 0}, b{{0, 0, 100, 100, 10}};
    player = play(animation({a, b}));
    run(0.1);
    player->Destroy();
    run(1);
    EXPECT_DOUBLE_EQ(sprite->x, 199) << "the tween ran to its end";
    EXPECT_TRUE(spawns.empty());
    EXPECT_EQ(finished, 0);
}

TEST_F(CreatureAnimatorTest, AGoneSpriteNeverFinishes) {
    player = play(animation({StepSpec{{300, 0, 200, 200, 10}}}));
    // This must be enough to free the sprite: if the player owned it too, the animation would run
    // on and finish.
    sprite.reset();
    run(1);
    EXPECT_EQ(finished, 0);
}

// The step has no movement and no duration, so the colour effect alone delays the finish. It must
// also restore the green channel, or the sprite would stay tinted.
TEST_F(CreatureAnimatorTest, ColourEffectStepStillCompletes) {
    StepSpec c{{0, 0, 0, 0, 0}, "", 0, "1,1,0,0,0", 1};
    player = play(animation({c}));
    EXPECT_EQ(finished, 0);
    EXPECT_LT(sprite->green, 1);
    run(0.25);
    EXPECT_EQ(finished, 1);
    EXPECT_DOUBLE_EQ(sprite->green, 1);
}

TEST_F(CreatureAnimatorTest, EmptyItemCopiesThePreviousStepAndTheWriterRoundTrips) {
    StepSpec a{{120, -45, 160, 170, 10}, "61$5$-7", 1, "1.2,0.8,22,160,160"};
    std::string anim = animation({a});
    // The copy takes everything from the step before it, the hit flag included.
    anim += ",";  // an empty item after it
    auto p = CreatureAnimator::create(nullptr, nullptr, anim, 1, false);
    ASSERT_EQ(p->steps(), 2);
    EXPECT_EQ(p->stepToString(0), p->stepToString(1));
    auto t = p->getTransformDataForFrame(1);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->xValue, 120);
    EXPECT_EQ(t->yValue, -45);
    EXPECT_TRUE(p->getIsHitFrame(1));

    // Written out and parsed again, both steps must compare equal as text; negative offsets and
    // fractional scales are part of the data on purpose.
    auto back = CreatureAnimator::create(nullptr, nullptr, p->toString(), 1, false);
    EXPECT_EQ(back->name, "Test");
    ASSERT_EQ(back->steps(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(back->stepToString(i), p->stepToString(i));
    EXPECT_EQ(back->getScalingArrayForFrame(0), (std::array<double, 5>{1.2, 0.8, 22, 160, 160}));
    auto sp = back->getEnvironmentalSpawnerForFrame(0);
    ASSERT_TRUE(sp);
    EXPECT_EQ(sp->type, 61);
    EXPECT_EQ(sp->ypos, -7);
}

// Edits are made on step 1 and checked on a second animator parsed from the written text, so each
// setter is tested together with its output.
TEST_F(CreatureAnimatorTest, EditingOperations) {
    auto p = CreatureAnimator::create(nullptr, nullptr, animation({StepSpec{}}), 1, false);
    p->newStep();
    EXPECT_EQ(p->steps(), 2);
    p->setEnviroEffectForFrame(0, 20, 1, 2);
    EXPECT_FALSE(p->getEnvironmentalSpawnerForFrame(0)) << "step 0 never carries a spawn";
    p->setEnviroEffectForFrame(1, 20, 1, 2);
    p->setIsHitFrame(1, true);
    p->setScalingForFrame(1, 2, 0.5, 3, 100, 100);
    p->setFrameXYTransformAndSpeed(1, -5, 6, 7, 8, 9);
    auto back = CreatureAnimator::create(nullptr, nullptr, p->toString(), 1, false);
    EXPECT_TRUE(back->getIsHitFrame(1));
    EXPECT_EQ(back->getScalingArrayForFrame(1), (std::array<double, 5>{2, 0.5, 3, 100, 100}));
    EXPECT_EQ(back->getTransformDataForFrame(1)->xValue, -5);
    EXPECT_EQ(back->getTransformDataForFrame(1)->boneTime, 9);
    EXPECT_EQ(back->getEnvironmentalSpawnerForFrame(1)->xpos, 1);
    // Comes after the round trip, because it removes a step and moves the edited one to index 0.
    // With one step left, indexes 5 and 9 are both out of range: deleting reports false and the
    // easing query answers 0.
    EXPECT_TRUE(p->deleteFrame(0));
    EXPECT_FALSE(p->deleteFrame(5));
    EXPECT_EQ(p->getEasingStyleForFrame(9), 0) << "past the end";
    EXPECT_EQ(CreatureAnimator::tweenFuncs().size(), 40u);
    EXPECT_EQ(CreatureAnimator::tweenFuncs()[0].l, "No Easing");
}

}  // namespace
