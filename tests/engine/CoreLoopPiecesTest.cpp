/*
 * Tests three parts of the main loop without an Engine: the listener lists of Signal, the work
 * queue of MainQueue and the frame Clock. Many cases change a signal or queue from inside a
 * callback it is running, or throw from one, since that is where order and lifetime can break. The
 * queue is one shared instance, so its tests first drain what earlier ones may have left. The
 * clock tests put in their own time sources, so no real time has to pass.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/MainQueue.h"
#include "engine/core/Signal.h"

using namespace eng;

// Owner and name together identify a listener: a second "a" of owner1 is refused and the first
// callable stays, while "a" of owner2 is separate. In the second dispatch "1b" adds "late" again,
// which is refused as well, so it is called once.
TEST(Signal, SameListenerTwiceKeepsOneAndRemovalDuringDispatchIsSafe) {
    Signal<int> sig;
    int owner1 = 0, owner2 = 0;
    std::vector<std::string> calls;
    EXPECT_TRUE(sig.add(&owner1, "a", [&](int) { calls.push_back("1a"); }));
    EXPECT_FALSE(sig.add(&owner1, "a", [&](int) { calls.push_back("dup"); }));
    sig.add(&owner1, "b", [&](int) {
        calls.push_back("1b");
        sig.remove(&owner2, "a");                                    // removed before its turn: not called
        sig.add(&owner2, "late", [&](int) { calls.push_back("late"); });  // first called by the next dispatch
    });
    sig.add(&owner2, "a", [&](int) { calls.push_back("2a"); });
    sig.dispatch(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"1a", "1b"}));
    calls.clear();
    sig.dispatch(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"1a", "1b", "late"}));
    // Takes out both "a" and "b" of owner1; "late" belongs to owner2 and remains.
    sig.removeOwner(&owner1);
    calls.clear();
    sig.dispatch(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
    sig.removeAll();
    EXPECT_TRUE(sig.empty());
}

TEST(Signal, ListenerRemovingItselfStaysValidUntilItReturns) {
    Signal<> sig;
    int owner = 0;
    std::string captured = "still here";
    std::string seen;
    // The string is captured by copy and so lives inside the callable. Freeing the callable on
    // removal, before it returns, would take the string with it.
    sig.add(&owner, "self", [&, captured] {
        sig.remove(&owner, "self");
        seen = captured;  // the callable's captures must still be alive
    });
    sig.dispatch();
    EXPECT_EQ(seen, "still here");
    EXPECT_TRUE(sig.empty());
}

TEST(Signal, DispatchCatchingGoesOnAfterAThrowingListener) {
    Signal<> sig;
    int owner = 0, errors = 0, after = 0;
    sig.add(&owner, "bad", [] { throw std::runtime_error("x"); });
    sig.add(&owner, "good", [&] { ++after; });
    sig.dispatchCatching([&](std::exception_ptr) { ++errors; });
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(after, 1);
}

// The first listener deletes the Holder and with it the signal being dispatched. Neither form of
// dispatch may touch its own members or call "count" after that. The test frees nothing itself and
// afterwards reads only its local counter.
TEST(Signal, ASignalDestroyedByItsListenerCallsNoneOfTheOthers) {
    struct Holder {
        Signal<int> changed;
        int seen = 0;
    };
    for (bool catching : {false, true}) {
        auto* h = new Holder;
        int after = 0;
        h->changed.add(h, "close", [h](int) { delete h; });
        h->changed.add(h, "count", [h, &after](int v) {
            ++after;
            h->seen += v;  // would touch freed memory
        });
        if (catching)
            h->changed.dispatchCatching([](std::exception_ptr) {}, 1);
        else
            h->changed.dispatch(1);
        EXPECT_EQ(after, 0);
    }
}

TEST(MainQueue, RunsInPostingOrderAndLeavesWorkPostedWhileDrainingForTheNextDrain) {
    auto& q = MainQueue::instance();
    q.drainAll();
    std::vector<int> order;
    q.post([&] {
        order.push_back(1);
        q.post([&] { order.push_back(4); });
    });
    std::thread t([&] {
        q.post([&] { order.push_back(2); });
        q.post([&] { order.push_back(3); });
    });
    // After the join both posts of the thread are surely in, so the count of 3 is exact. Item 4 is
    // posted by item 1 during the first drain and has to wait for the second.
    t.join();
    EXPECT_EQ(q.pending(), 3u);
    EXPECT_EQ(q.drain(), 3u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(q.pending(), 1u);
    EXPECT_EQ(q.drain(), 1u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

// A drain takes only what was queued when it began. If it also took new work, runs would be 5
// after the first drain instead of rising by one each time.
TEST(MainQueue, AnItemThatPostsItselfLetsEachDrainEnd) {
    auto& q = MainQueue::instance();
    q.drainAll();
    int runs = 0;
    std::function<void()> again = [&] {
        ++runs;
        if (runs < 5) q.post(again);
    };
    q.post(again);
    for (int frame = 1; frame <= 5; ++frame) {
        q.drain([](std::exception_ptr) {});
        EXPECT_EQ(runs, frame);
    }
    EXPECT_EQ(q.pending(), 0u);
}

// With an error handler, drain hands over the exception and goes on to the next item.
TEST(MainQueue, AFailingItemLosesNoneOfTheOthers) {
    auto& q = MainQueue::instance();
    q.drain();
    int ran = 0, errors = 0;
    q.post([] { throw std::runtime_error("bad answer"); });
    q.post([&] { ++ran; });
    q.drain([&](std::exception_ptr) { ++errors; });
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(ran, 1);
}

// Without a handler the exception leaves drain. The failed item is gone, the one behind it stays
// queued, and the next drain runs it.
TEST(MainQueue, PlainDrainKeepsTheRestQueuedWhenAnItemThrows) {
    auto& q = MainQueue::instance();
    q.drain();
    int ran = 0;
    q.post([] { throw std::runtime_error("bad"); });
    q.post([&] { ++ran; });
    EXPECT_THROW(q.drain(), std::runtime_error);
    EXPECT_EQ(q.pending(), 1u);
    q.drain();
    EXPECT_EQ(ran, 1);
}

// With a fixed step the wall clock starts from its source and then moves with the frames: two
// steps of 16 ms add 32 ms. The monotonic source stands still at 0, so the step cannot come from
// there.
TEST(Clock, FixedStepAdvancesFrameAndWallTime) {
    Clock c;
    std::int64_t wall = 1'700'000'000'000;
    c.setWallSource([&] { return wall; });
    c.setMonotonicSource([] { return 0.0; });
    c.setFixedStep(16);
    EXPECT_EQ(c.beginFrame(), 16);
    EXPECT_EQ(c.beginFrame(), 16);
    EXPECT_EQ(c.frameTimeMsInt(), 32);
    EXPECT_EQ(c.wallMs(), 1'700'000'000'032);
    wall += 999'999;  // real wall time does not matter with a fixed step
    EXPECT_EQ(c.wallMs(), 1'700'000'000'032);
    EXPECT_EQ(c.wallSeconds(), 1'700'000'000);
    EXPECT_EQ(c.frameCount(), 2u);
}

TEST(Clock, RealFramesReportElapsedTimeIncludingPauses) {
    Clock c;
    double now = 1000;
    std::int64_t wall = 5'000'000'000'000;  // beyond 32 bits
    c.setMonotonicSource([&] { return now; });
    c.setWallSource([&] { return wall; });
    // The first frame has no earlier one to measure from, so it reports 0.
    EXPECT_EQ(c.beginFrame(), 0);
    now += 16.5;
    EXPECT_DOUBLE_EQ(c.beginFrame(), 16.5);
    now += 60'000;  // a pause: the next frame reports all of it
    EXPECT_DOUBLE_EQ(c.beginFrame(), 60'000);
    EXPECT_EQ(c.wallMs(), 5'000'000'000'000);
    EXPECT_EQ(c.wallSeconds(), 5'000'000'000);
    // Makes the next frame count as a first one: the 5 ms that follow are not reported.
    c.resetFrameTimer();
    now += 5;
    EXPECT_EQ(c.beginFrame(), 0);
}
