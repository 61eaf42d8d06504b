/*
 * Tests the Engine's frame loop: the order of its steps, errors thrown in them, stopping and
 * resuming, the frame limit, and the mapping of units and clock. Tests hook into the loop through
 * signals, tweens and the shared MainQueue, then step it with runFrame or let run() go to its
 * limit. The default headlessOptions give a fixed step of 16 ms; an argument of 0 gives real time.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/app/Engine.h"
#include "tests/support/HeadlessOptions.h"
#include "engine/core/MainQueue.h"
#include "engine/scene/Camera.h"
#include "engine/scene/FrameClip.h"

using namespace eng;

TEST(EngineLoop, OneFrameRunsItsStepsInOrder) {
    Engine e(headlessOptions());
    std::vector<std::string> order;
    int initialised = 0;
    // Has to be added before init(), which raises the signal.
    e.onInitialised().add(nullptr, "", [&] { ++initialised; });
    ASSERT_TRUE(e.init());
    EXPECT_EQ(initialised, 1);
    EXPECT_EQ(Engine::current(), &e);
    // The queue is shared by all engines in the process, so work left by another test is run off
    // before the order is recorded.
    MainQueue::instance().drain();
    MainQueue::instance().post([&] { order.push_back("queue"); });
    e.setFrameHook([&](double) { order.push_back("hook"); });
    e.onPreUpdate().add(nullptr, "", [&](double ms) {
        EXPECT_EQ(ms, 16);
        order.push_back("pre");
    });
    // A delay of 0 does not run at once but in the tween step of the next frame, between pre- and
    // post-update.
    e.tweens().delayedCall(0, [&] { order.push_back("tween"); });
    e.onPostUpdate().add(nullptr, "", [&](double) { order.push_back("post"); });
    e.onPreRender().add(nullptr, "", [&] { order.push_back("render"); });
    e.afterDraw([&] { order.push_back("drawn"); });
    e.runFrame();
    EXPECT_EQ(order, (std::vector<std::string>{"queue", "hook", "pre", "tween", "post", "render", "drawn"}));
    EXPECT_EQ(e.clock().frameTimeMsInt(), 16);
}

// Two frames give four errors: the queue item and the tween call fail once each, the "bad"
// listener in both frames. The "good" listener behind it still runs both times.
TEST(EngineLoop, UncaughtErrorsGoToTheHandlerAndTheLoopGoesOn) {
    Engine e(headlessOptions());
    ASSERT_TRUE(e.init());
    std::vector<std::string> errors;
    e.setErrorHandler([&](const std::string& msg, std::exception_ptr) { errors.push_back(msg); });
    int later = 0, frames = 0;
    e.onPreUpdate().add(nullptr, "bad", [&](double) { throw std::runtime_error("pre failed"); });
    e.onPreUpdate().add(nullptr, "good", [&](double) { ++later; });
    e.onPostUpdate().add(nullptr, "", [&](double) { ++frames; });
    MainQueue::instance().post([] { throw std::logic_error("answer failed"); });
    // An int is no std::exception and carries no message, hence "unknown error".
    e.tweens().delayedCall(0, [] { throw 7; });
    e.runFrame();
    e.runFrame();
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(later, 2);
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0], "answer failed");
    EXPECT_EQ(errors[1], "pre failed");
    EXPECT_EQ(errors[2], "unknown error");
}

// The three frames run while updates are off raise no pre-update and are not made up for: the
// resumed frame reports 16 ms, not 4 times 16.
TEST(EngineLoop, AutoUpdateOffStopsFramesAndAFixedStepResumesWithOneStep) {
    Engine e(headlessOptions());
    ASSERT_TRUE(e.init());
    int pre = 0;
    double last = 0;
    e.onPreUpdate().add(nullptr, "", [&](double ms) {
        ++pre;
        last = ms;
    });
    e.runFrame();
    e.setAutoUpdate(false);
    for (int i = 0; i < 3; ++i) e.runFrame();
    EXPECT_EQ(pre, 1);
    e.setAutoUpdate(true);
    e.runFrame();
    EXPECT_EQ(pre, 2);
    EXPECT_EQ(last, 16);
}

TEST(EngineLoop, RealTimeResumeReportsThePause) {
    Engine e(headlessOptions(0));
    double now = 0;
    // Set before init(), so that no real time gets into the first measurement.
    e.clock().setMonotonicSource([&] { return now; });
    ASSERT_TRUE(e.init());
    double last = -1;
    e.onPreUpdate().add(nullptr, "", [&](double ms) { last = ms; });
    e.runFrame();
    now += 10;
    e.runFrame();
    EXPECT_EQ(last, 10);
    e.setAutoUpdate(false);
    now += 5000;
    // This frame runs while updates are off and must not use up the 5000 ms; the first frame after
    // the resume reports them all.
    e.runFrame();
    e.setAutoUpdate(true);
    e.runFrame();
    EXPECT_EQ(last, 5000);
}

// Three frames of 50 ms make 150 ms. At 20 pictures a second each lasts 50 ms, so the clip moves
// on three times and, with six pictures, does not wrap. It has to be under the root to advance.
TEST(EngineLoop, FrameClipsAdvanceOnStageAndFramesLimitQuits) {
    AppOptions o = headlessOptions(50);
    o.frames = 3;
    Engine e(o);
    ASSERT_TRUE(e.init());
    auto tex = e.textures().createSolid("c", 2, 2, 0xFFFFFFFF);
    auto clip = FrameClip::create();
    clip->setFrames({tex, tex, tex, tex, tex, tex});
    clip->setFrameRate(20);
    e.root()->addChild(clip);
    int quits = 0;
    e.onQuit().add(nullptr, "", [&] { ++quits; });
    e.run();
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(e.quitting());
    EXPECT_EQ(e.frameNumber(), 3u);
    EXPECT_EQ(clip->currentFrame(), 3);
}

// The tween gets the node as a raw pointer and does not keep it alive, so resetting the one
// reference destroys the node and must take the tween out too.
TEST(EngineLoop, DestroyedNodesTakeTheirTweensAlong) {
    Engine e(headlessOptions());
    auto n = Node::create();
    double x = 0;
    e.tweens().to(n.get(), 1, {prop("x", x, 1)});
    EXPECT_EQ(e.tweens().count(), 1u);
    n.reset();
    EXPECT_EQ(e.tweens().count(), 0u);
}

TEST(EngineLoop, DesignUnitsMapToDevicePixels) {
    AppOptions o;
    o.width = 1280;
    o.height = 800;
    Engine e(o);
    // 800 / 640 is 1.25, the smaller of the two ratios, as 1280 / 960 is about 1.33. The design
    // origin is the middle of the screen, so x of -100 lies 125 pixels left of 640.
    EXPECT_DOUBLE_EQ(e.designScale(), 1.25);
    Point p = e.designToDevice(-100, 40);
    EXPECT_DOUBLE_EQ(p.x, 640 - 125);
    EXPECT_DOUBLE_EQ(p.y, 400 + 50);
    Point back = e.deviceToDesign(p.x, p.y);
    EXPECT_DOUBLE_EQ(back.x, -100);
    EXPECT_DOUBLE_EQ(back.y, 40);
}

TEST(EngineLoop, AClockOffsetMovesTheWallClock) {
    for (std::int64_t offset : {std::int64_t{7200}, std::int64_t{-86400}}) {
        AppOptions o = headlessOptions(0);
        o.clockOffsetSeconds = offset;
        Engine e(o);
        const std::int64_t diff = e.clock().wallMs() - Clock::systemWallMs();
        // The offset is in seconds and the clock in milliseconds. The two clocks are read one
        // after the other, so 5 seconds of difference are allowed.
        EXPECT_NEAR(static_cast<double>(diff), offset * 1000.0, 5000.0) << offset;
    }
}
