/*
 * Drives a tween manager by hand, so the only time that passes is what each test gives to step,
 * and reads the moved variables back. A tween is made for a target pointer, by which it can be
 * found and killed, and carries properties with their own name, variable and end value. Finished
 * tweens leave the manager, while a pointer held by the test can still be asked for their state.
 * Delayed calls run in the same manager and the same steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/scene/Node.h"
#include "engine/scene/NodeTweens.h"
#include "engine/tween/TweenManager.h"

using namespace eng;

TEST(Tween, ReadsStartValueAtFirstStepNotAtCreation) {
    TweenManager tm;
    double v = 0;
    auto t = tm.to(&v, 1.0, {prop("v", v, 100)});
    t->ease(Ease::Linear);
    v = 50;  // changed after creation, before the first step
    tm.step(0.5);
    // Half way from 50 to 100 is 75; a start value read at creation would have given 50.
    EXPECT_DOUBLE_EQ(v, 75);
    tm.step(0.5);
    EXPECT_DOUBLE_EQ(v, 100);
    EXPECT_TRUE(t->finished());
    EXPECT_EQ(tm.count(), 0u);
}

TEST(Tween, DefaultEaseIsQuadOutAndEasingsHitTheirEnds) {
    TweenManager tm;
    double v = 0;
    tm.to(&v, 1.0, {prop("v", v, 1)});
    tm.step(0.5);
    EXPECT_DOUBLE_EQ(v, 0.75);  // quadratic ease-out at half time
    // The loop goes through the easings by number, so one declared outside the range from Linear
    // to BounceInOut is not checked.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::BounceInOut); ++e) {
        EXPECT_NEAR(applyEase(static_cast<Ease>(e), 0), 0, 1e-12) << e;
        EXPECT_NEAR(applyEase(static_cast<Ease>(e), 1), 1, 1e-12) << e;
    }
    // The powers are plain to see: 0.5 cubed is 0.125 and 0.5 to the fifth is 0.03125.
    EXPECT_DOUBLE_EQ(applyEase(Ease::CubicIn, 0.5), 0.125);
    EXPECT_DOUBLE_EQ(applyEase(Ease::QuintIn, 0.5), 0.03125);
    // At 0.5 the curve is in its second arc: 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.765625.
    EXPECT_NEAR(applyEase(Ease::BounceOut, 0.5), 0.765625, 1e-12);
    EXPECT_LT(applyEase(Ease::BackIn, 0.2), 0);      // back overshoots below 0
    EXPECT_GT(applyEase(Ease::ElasticOut, 0.1), 1);  // elastic overshoots above 1
}

TEST(Tween, IntegerPropertiesTakeTheTruncatedValue) {
    TweenManager tm;
    int n = 0;
    tm.to(&n, 1.0, {prop("n", n, 10)})->ease(Ease::Linear);
    tm.step(0.39);
    EXPECT_EQ(n, 3);  // 3.9 truncated
    int m = 0;
    tm.to(&m, 1.0, {prop("m", m, -10)})->ease(Ease::Linear);
    tm.step(0.39);
    // The value is -3.9 here, which rounding down would turn into -4.
    EXPECT_EQ(m, -3);  // toward zero
}

TEST(Tween, YoyoRepeatAndLegProgress) {
    TweenManager tm;
    double v = 0;
    auto t = tm.to(&v, 1.0, {prop("v", v, 10)});
    t->ease(Ease::Linear).yoyo().repeat(2);  // three legs: forward, back, forward
    tm.step(0.25);
    EXPECT_DOUBLE_EQ(v, 2.5);
    EXPECT_DOUBLE_EQ(t->legTime(), 0.25);
    EXPECT_EQ(t->leg(), 0);
    tm.step(1.0);  // 1.25: backward leg, 0.25 in
    EXPECT_EQ(t->leg(), 1);
    // On a backward leg the leg time runs down, 1 - 0.25 = 0.75, so it matches the place between
    // start and end value and not the time since the leg began.
    EXPECT_DOUBLE_EQ(t->legTime(), 0.75);
    EXPECT_DOUBLE_EQ(t->progress(), 0.75);
    EXPECT_DOUBLE_EQ(v, 7.5);
    tm.step(1.0);  // 2.25: forward again
    EXPECT_EQ(t->leg(), 2);
    EXPECT_DOUBLE_EQ(t->progress(), 0.25);
    EXPECT_DOUBLE_EQ(v, 2.5);
    // This goes to 7.25, far past the three legs, and the value must stop at the end instead of
    // starting another leg.
    tm.step(5);
    EXPECT_DOUBLE_EQ(v, 10);  // ends at the end of the last (forward) leg
    EXPECT_TRUE(t->finished());
    EXPECT_DOUBLE_EQ(t->progress(), 1);
}

TEST(Tween, RepeatWithoutYoyoRestartsEachLegAndEndlessNeverEnds) {
    TweenManager tm;
    double v = 0, w = 0;
    tm.to(&v, 1.0, {prop("v", v, 10)})->ease(Ease::Linear).repeat(1);
    auto endless = tm.to(&w, 1.0, {prop("w", w, 10)});
    endless->ease(Ease::Linear).repeat(-1);
    // One repeat means two legs, so 1.5 is half way through the second and v is 5 again.
    tm.step(1.5);
    EXPECT_DOUBLE_EQ(v, 5);
    // The endless tween is now at 101.75, three quarters into a leg, which gives 7.5.
    tm.step(100.25);
    EXPECT_DOUBLE_EQ(v, 10);
    EXPECT_TRUE(endless->alive());
    EXPECT_DOUBLE_EQ(w, 7.5);
}

TEST(Tween, CallbacksPauseKillAndDelay) {
    TweenManager tm;
    double v = 0;
    int updates = 0, completes = 0;
    auto t = tm.to(&v, 1.0, {prop("v", v, 1)});
    t->ease(Ease::Linear).delay(0.5).onUpdate([&] { ++updates; }).onComplete([&] { ++completes; });
    tm.step(0.25);
    EXPECT_EQ(updates, 0);
    v = 0.5;  // still before the start: the start value is read when the delay is over
    tm.step(0.5);  // 0.25 into the tween
    EXPECT_EQ(updates, 1);
    // The start value is 0.5 and a quarter of the way to 1 adds 0.125.
    EXPECT_DOUBLE_EQ(v, 0.625);
    t->pause();
    // Time passing during a pause is not made up later: the value stays where it was.
    tm.step(10);
    EXPECT_DOUBLE_EQ(v, 0.625);
    t->resume();
    tm.step(10);
    EXPECT_EQ(completes, 1);
    EXPECT_DOUBLE_EQ(v, 1);

    double k = 0;
    int killedCompletes = 0;
    auto killed = tm.to(&k, 1.0, {prop("k", k, 1)});
    killed->onComplete([&] { ++killedCompletes; });
    tm.step(0.5);
    double at = k;
    // Killing leaves the value where it stands: no jump to the end and no completion callback.
    killed->kill();
    tm.step(1);
    EXPECT_DOUBLE_EQ(k, at);
    EXPECT_EQ(killedCompletes, 0);
}

TEST(Tween, KillTweensOfTargetKeepsOthersAndDelayedCalls) {
    TweenManager tm;
    int a = 0, b = 0;
    double x = 0, y = 0;
    tm.to(&a, 1.0, {prop("x", x, 1)});
    // The last argument ties this call to &a, so it is killed along with that target's tweens. The
    // call below without a target stays.
    tm.delayedCall(0.5, [&] { ++a; }, &a);
    tm.to(&b, 1.0, {prop("y", y, 1)});
    tm.delayedCall(0.5, [&] { ++b; });
    EXPECT_TRUE(tm.isTweening(&a));
    tm.killTweensOf(&a);
    EXPECT_FALSE(tm.isTweening(&a));
    tm.step(1);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(b, 1);
}

TEST(Tween, DelayedCallsBySecondsAndByFrames) {
    TweenManager tm;
    std::vector<std::string> order;
    tm.delayedCall(0.5, [&] { order.push_back("half"); });
    tm.delayedCall(0.01, [&] { order.push_back("soon"); });
    // Frames are counted in steps whatever their length: this runs in the third step, at 0.048
    // seconds.
    tm.delayedCallFrames(3, [&] { order.push_back("frame3"); });
    tm.step(0.016);
    EXPECT_EQ(order, std::vector<std::string>{"soon"});
    tm.step(0.016);
    tm.step(0.016);
    EXPECT_EQ(order, (std::vector<std::string>{"soon", "frame3"}));
    tm.step(0.5);
    EXPECT_EQ(order.back(), "half");
    EXPECT_EQ(tm.count(), 0u);
}

TEST(Tween, MadeOrKilledInsideCallbacks) {
    TweenManager tm;
    double v = 0;
    int second = 0;
    // The callback captures this by reference; it is filled in before the first step, when the
    // callback runs.
    TweenPtr victim;
    tm.delayedCall(0, [&] {
        victim->kill();
        tm.delayedCall(0, [&] { ++second; });  // starts with the next step
    });
    victim = tm.to(&v, 1, {prop("v", v, 1)});
    tm.step(0.1);
    // The delayed call was added before the victim and kills it before it has moved v.
    EXPECT_EQ(v, 0);
    EXPECT_EQ(second, 0);
    tm.step(0.1);
    EXPECT_EQ(second, 1);
}

TEST(Tween, OverwriteTakesOverlappingPropertiesUnlessSwitchedOff) {
    TweenManager tm;
    double a = 0, b = 0;
    int obj = 0;
    auto first = tm.to(&obj, 1, {prop("a", a, 10), prop("b", b, 10)});
    first->ease(Ease::Linear);
    tm.step(0.5);
    tm.to(&obj, 0.25, {prop("a", a, 0)})->ease(Ease::Linear);
    // The second tween takes a from 5 back to 0 in this step.
    tm.step(0.25);
    EXPECT_DOUBLE_EQ(a, 0);
    // The first tween reaches its full second here and would set a to 10 if it still owned it.
    tm.step(0.25);
    EXPECT_DOUBLE_EQ(a, 0);   // the first tween no longer moves a
    EXPECT_DOUBLE_EQ(b, 10);  // but still ran b to its end
    EXPECT_TRUE(first->finished());

    TweenManager free;
    free.setOverwrite(false);
    double s = 0;
    int calls = 0;
    // The setter only counts, so two calls in one step show that both tweens on the same property
    // ran.
    free.to(&obj, 1, {prop("s", [&] { return s; }, [&](double) { ++calls; }, 1)});
    free.to(&obj, 1, {prop("s", [&] { return s; }, [&](double) { ++calls; }, 1)});
    free.step(0.5);
    EXPECT_EQ(calls, 2);
}

TEST(Tween, CallbackErrorsGoToTheHandlerAndOthersRun) {
    TweenManager tm;
    int errors = 0, ran = 0;
    tm.setErrorHandler([&](std::exception_ptr) { ++errors; });
    // The failing call comes first, so the second one running shows that the step went on after
    // the error.
    tm.delayedCall(0, [] { throw std::runtime_error("boom"); });
    tm.delayedCall(0, [&] { ++ran; });
    tm.step(0.1);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(ran, 1);
}

TEST(Tween, NodePropertiesHoldTheNodeWeakly) {
    TweenManager tm;
    auto n = Node::create();
    n->alpha = 1;
    tm.to(n.get(), 1, {nodeProp(n, NodeProp::Alpha, 0)})->ease(Ease::Linear);
    tm.step(0.5);
    EXPECT_DOUBLE_EQ(n->alpha, 0.5);
    // The tween does not keep the node alive, so this destroys it while the tween is still half
    // way.
    n.reset();
    tm.step(0.5);  // no crash: the node is gone
    EXPECT_EQ(tm.count(), 0u);
}

TEST(Tween, EndlessAndVeryLongTweensKeepTheirPlaceAfterBillionsOfLegs) {
    TweenManager tm;
    double v = 0;
    auto endless = tm.to(&v, 0.001, {prop("v", v, 1)});
    endless->ease(Ease::Linear).yoyo(true).repeat(-1);
    tm.step(0.0001);
    // At 3e6 + 0.0005 seconds, legs of 0.001 make 3e9 whole legs and a half. That number is beyond
    // a 32-bit int, so a leg count kept in one would go wrong; even legs run forward.
    tm.step(3e6 + 0.0004);  // three thousand million legs later, half way up a forward leg
    EXPECT_GE(endless->leg(), 0);
    EXPECT_EQ(endless->leg() % 2, 0);
    EXPECT_NEAR(endless->progress(), 0.5, 1e-3);
    EXPECT_NEAR(v, 0.5, 1e-3);

    double w = 0;
    auto longest = tm.to(&w, 1.0, {prop("w", w, 1)});
    // With the first run added this makes 2^31 legs, one more than an int holds. After 10 of them
    // the total progress is about 4.7e-9, small but above zero.
    longest->repeat(std::numeric_limits<int>::max());
    tm.step(10);
    EXPECT_GT(longest->totalProgress(), 0);
    EXPECT_LT(longest->totalProgress(), 1e-6);
    EXPECT_FALSE(longest->finished());
}
