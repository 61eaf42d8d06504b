/*
 * Checks the static clock that runs one-second and ten-second tickers. Frame times go in through
 * onFrame, called directly or by the post-update signal, and add up in two separate accumulators;
 * a pass runs once its limit is exceeded. After a pause handleReactivation instead hands the whole
 * seconds away to the tickers and leaves both accumulators as they were. Tickers, accumulators and
 * hooks are shared by all tests, so the fixture resets them before and after each one. Most checks
 * compare the call log, which shows both the order of the calls and the argument passed.
 */
#include "utils/base/TickTimer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "battles/inter/CrystalWheel.h"
#include "battles/inter/PowerWheel.h"
#include "engine/core/Log.h"

namespace {

class TickTimerTest : public ::testing::Test {
protected:
    // The timer and the wheel flags are static, so whatever an earlier test left behind would
    // otherwise count here.
    void SetUp() override {
        TickTimer::resetForTests();
        PowerWheel::OPEN = false;
        CrystalWheel::OPEN = false;
        // The open wheels hold the tickers, as the battle wiring has it.
        TickTimer::ticksHeld = [] { return PowerWheel::OPEN || CrystalWheel::OPEN; };
    }
    void TearDown() override {
        TickTimer::ticksHeld = nullptr;
        TickTimer::resetForTests();
        PowerWheel::OPEN = false;
        CrystalWheel::OPEN = false;
    }
    // A ticker that writes "<name>" or "<name>:<seconds>" to the call log.
    TickerFunction logger(const std::string& name) {
        // Regular passes give no value and log the bare name, while a catch-up of three seconds
        // logs "s:3". The name is copied into the ticker because it is called long after this
        // helper returns.
        return [this, name](std::optional<int> s) { calls.push_back(s ? name + ":" + std::to_string(*s) : name); };
    }
    std::vector<std::string> calls;
    // Only the addresses matter: an owner's address and a name together form a ticker's key.
    int owner1 = 0, owner2 = 0, owner3 = 0;
};

// A pass needs strictly more than its limit, takes that limit off and runs at most once a frame.
// For 3500, 16, 16 the one-second accumulator goes 3500 to 2500, 2516 to 1516, then 1532 to 532:
// three passes. Each frame is cut to whole milliseconds before adding, so 999.9 and 1.9 make 999 +
// 1 = 1000 and don't fire.
TEST_F(TickTimerTest, FramePassesFollowTheAccumulators) {
    struct Case {
        const char* name;
        std::vector<double> frames;
        int secondPasses;
        int tenSecondPasses;
        int remainder1;
        int remainder10;
    };
    const Case cases[] = {
        {"62 frames of 16 ms", std::vector<double>(62, 16), 0, 0, 992, 992},
        {"63 frames of 16 ms", std::vector<double>(63, 16), 1, 0, 8, 1008},
        {"exactly 1000 waits", {1000}, 0, 0, 1000, 1000},
        {"one more millisecond fires", {1000, 1}, 1, 0, 1, 1001},
        {"fractions are truncated", {999.9, 1.9}, 0, 0, 1000, 1000},
        {"3500 then two short frames", {3500, 16, 16}, 3, 0, 532, 3532},
        {"excess worked off one pass a frame", {3500, 16, 16, 16}, 3, 0, 548, 3548},
        {"exactly 10000 waits", {10000}, 1, 0, 9000, 10000},
        {"10001 runs both", {10001}, 1, 1, 9001, 1},
    };
    for (const Case& c : cases) {
        // The tickers below capture this iteration's counters by reference, so the timer has to
        // start afresh before the next case sends frames.
        TickTimer::resetForTests();
        int second = 0, ten = 0;
        TickTimer::addSecondTicker(&owner1, "s", [&](std::optional<int> s) {
            EXPECT_FALSE(s.has_value());
            ++second;
        });
        TickTimer::add10SecondTicker(&owner1, "t", [&](std::optional<int> s) {
            EXPECT_FALSE(s.has_value());
            ++ten;
        });
        for (double f : c.frames) TickTimer::onFrame(f);
        EXPECT_EQ(second, c.secondPasses) << c.name;
        EXPECT_EQ(ten, c.tenSecondPasses) << c.name;
        EXPECT_EQ(TickTimer::timeSinceLast(), c.remainder1) << c.name;
        EXPECT_EQ(TickTimer::timeSinceLast10Count(), c.remainder10) << c.name;
    }
}

TEST_F(TickTimerTest, TenSecondPassComesFirstAndListsKeepTheirOrder) {
    TickTimer::addSecondTicker(&owner1, "a", logger("s1"));
    TickTimer::addSecondTicker(&owner2, "a", logger("s2"));
    TickTimer::add10SecondTicker(&owner1, "a", logger("t1"));
    TickTimer::add10SecondTicker(&owner2, "b", logger("t2"));
    // 10001 is over both limits, so both passes fall into this one frame.
    TickTimer::onFrame(10001);
    EXPECT_EQ(calls, (std::vector<std::string>{"t1", "t2", "s1", "s2"}));
}

TEST_F(TickTimerTest, WheelsStopTheClock) {
    TickTimer::addSecondTicker(&owner1, "a", logger("s"));
    // 900 stays below the limit and must survive both held stretches unchanged.
    TickTimer::onFrame(900);
    PowerWheel::OPEN = true;
    TickTimer::onFrame(5000);
    PowerWheel::OPEN = false;
    CrystalWheel::OPEN = true;
    TickTimer::onFrame(5000);
    CrystalWheel::OPEN = false;
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(TickTimer::timeSinceLast(), 900);
    // 900 + 101 = 1001, just over the limit. The 10000 ms sent while a wheel was open count for
    // nothing.
    TickTimer::onFrame(101);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(TickTimerTest, SameKeyIsOneTicker) {
    TickTimer::addSecondTicker(&owner1, "onTimer", logger("first"));
    // The key is already in the list, so this call changes nothing and the first function stays.
    TickTimer::addSecondTicker(&owner1, "onTimer", logger("second"));
    TickTimer::addSecondTicker(&owner1, "other", logger("other"));
    TickTimer::add10SecondTicker(&owner1, "onTimer", logger("ten"));  // the other list is separate
    EXPECT_EQ(TickTimer::secondTickerCount(), 2u);
    // The name matches but the owner doesn't, so this is another key.
    TickTimer::removeSecondTicker(&owner2, "onTimer");  // absent: nothing changes
    TickTimer::remove10SecondTicker(&owner1, "nothing");
    EXPECT_EQ(TickTimer::secondTickerCount(), 2u);
    EXPECT_EQ(TickTimer::tenSecondTickerCount(), 1u);
    // Long enough for the one-second list only; the ten-second ticker stays out of the log.
    TickTimer::onFrame(1001);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "other"}));
    TickTimer::removeSecondTicker(&owner1, "onTimer");
    EXPECT_FALSE(TickTimer::hasSecondTicker(&owner1, "onTimer"));
    EXPECT_TRUE(TickTimer::has10SecondTicker(&owner1, "onTimer"));
    TickTimer::cleanUp();
    EXPECT_EQ(TickTimer::secondTickerCount() + TickTimer::tenSecondTickerCount(), 0u);
}

TEST_F(TickTimerTest, ChangesDuringAPass) {
    // A ticker added during a pass runs in it; one that removes itself makes the next one miss it.
    TickTimer::addSecondTicker(&owner1, "a", [&](std::optional<int>) {
        calls.push_back("a");
        // Removing the running entry moves "b" into its place, and the pass goes on with the entry
        // after it, so "b" is missed this time.
        TickTimer::removeSecondTicker(&owner1, "a");
    });
    TickTimer::addSecondTicker(&owner2, "b", logger("b"));
    TickTimer::addSecondTicker(&owner3, "c", [&](std::optional<int>) {
        calls.push_back("c");
        // The new entry goes to the end of the list, which the pass has yet to reach. In the next
        // pass the key exists already, so "d" still runs only once.
        TickTimer::addSecondTicker(&owner3, "d", logger("d"));
    });
    TickTimer::onFrame(1001);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c", "d"}));
    calls.clear();
    // The first pass left 1001 - 1000 = 1, so 1000 more is enough to exceed the limit again.
    TickTimer::onFrame(1000);
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "c", "d"}));
}

TEST_F(TickTimerTest, ATickerThatThrowsIsReportedOnceAndThePassGoesOn) {
    std::vector<std::string> reported;
    // The reporter receives an exception pointer, and rethrowing it is the way to get at the
    // message.
    TickTimer::setErrorReporter([&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            reported.push_back(ex.what());
        }
    });
    TickTimer::add10SecondTicker(&owner1, "t", [](std::optional<int>) { throw std::runtime_error("ten broke"); });
    TickTimer::add10SecondTicker(&owner2, "t", logger("t2"));
    TickTimer::addSecondTicker(&owner1, "s", [](std::optional<int>) { throw std::runtime_error("one broke"); });
    TickTimer::addSecondTicker(&owner2, "s", logger("s2"));
    TickTimer::onFrame(10001);
    EXPECT_EQ(reported, (std::vector<std::string>{"ten broke", "one broke"}));
    EXPECT_EQ(calls, (std::vector<std::string>{"t2", "s2"}));
    // The errors don't disturb the accounts: 10001 - 1000 leaves 9001 here and 10001 - 10000
    // leaves 1 below.
    EXPECT_EQ(TickTimer::timeSinceLast(), 9001);
    EXPECT_EQ(TickTimer::timeSinceLast10Count(), 1);
}

TEST_F(TickTimerTest, WithoutAReporterTheErrorIsTraced) {
    TickTimer::addSecondTicker(&owner1, "s", [](std::optional<int>) { throw std::runtime_error("boom"); });
    eng::TraceCapture capture;
    TickTimer::onFrame(1001);
    // One failing ticker gives exactly one trace line.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("boom"));
}

TEST_F(TickTimerTest, ReactivationGivesTheWholeSecondsAway) {
    struct Case {
        std::int32_t ms;
        const char* expected;
    };
    // Milliseconds are cut to whole seconds, so 59999 gives 59. With less than a second away the
    // tickers are still called, with 0.
    for (const Case& c : {Case{59999, "59"}, Case{999, "0"}, Case{1000, "1"}, Case{0, "0"}}) {
        calls.clear();
        TickTimer::resetForTests();
        TickTimer::addSecondTicker(&owner1, "s", logger("s"));
        TickTimer::add10SecondTicker(&owner1, "t", logger("t"));
        TickTimer::onFrame(500);
        TickTimer::handleReactivation(c.ms);
        // The ten-second list comes first here too, and its tickers get the full number of
        // seconds, not the number of tens.
        EXPECT_EQ(calls, (std::vector<std::string>{std::string("t:") + c.expected, std::string("s:") + c.expected}));
        EXPECT_EQ(TickTimer::timeSinceLast(), 500);  // the accumulators are left alone
        EXPECT_EQ(TickTimer::timeSinceLast10Count(), 500);
    }
}

TEST_F(TickTimerTest, ReactivationSkipsThePlayerRecordsTickers) {
    int player = 0;
    TickTimer::addSecondTicker(&player, "onTimerCreatures", logger("creatures"));
    TickTimer::addSecondTicker(&owner1, "onTimer", logger("other"));
    TickTimer::addSecondTicker(&player, "onTimer", logger("quests"));
    TickTimer::handleReactivation(3000);
    EXPECT_EQ(calls, (std::vector<std::string>{"creatures:3", "other:3", "quests:3"}));  // no record: nothing skipped
    calls.clear();
    // A skip names owner and ticker together, so the "onTimer" of owner1 still runs.
    TickTimer::setReactivationSkips({{&player, "onTimerCreatures"}, {&player, "onTimer"}});
    TickTimer::handleReactivation(3000);
    EXPECT_EQ(calls, (std::vector<std::string>{"other:3"}));
    calls.clear();
    TickTimer::onFrame(16);    // the first frame after the catch-up counts nothing (the time away)
    TickTimer::onFrame(1001);  // regular passes skip nothing
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(TickTimerTest, ReactivationErrorsAreCaughtPerTicker) {
    std::vector<std::string> reported;
    TickTimer::setErrorReporter([&](std::exception_ptr) { reported.push_back("reported"); });
    TickTimer::add10SecondTicker(&owner1, "t", [](std::optional<int>) { throw std::runtime_error("rest failed"); });
    TickTimer::add10SecondTicker(&owner2, "t", logger("t2"));
    TickTimer::addSecondTicker(&owner1, "s", [](std::optional<int>) { throw std::runtime_error("boost failed"); });
    TickTimer::addSecondTicker(&owner2, "s", logger("s2"));
    eng::TraceCapture capture;
    TickTimer::handleReactivation(20000);
    // In a catch-up a ten-second ticker's error is traced with this prefix and doesn't reach the
    // reporter; only the one-second error does.
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"10 Second Ticker Error! rest failed"}));
    EXPECT_EQ(reported.size(), 1u);  // the one-second error goes the uncaught-error way
    EXPECT_EQ(calls, (std::vector<std::string>{"t2:20", "s2:20"}));
}

TEST_F(TickTimerTest, TimeAwayIsCountedOnceByTheCatchUp) {
    TickTimer::addSecondTicker(&owner1, "s", logger("s"));
    TickTimer::onFrame(300);
    TickTimer::handleReactivation(60000);
    // The first frame after the updates resume reports the whole pause and a bit.
    TickTimer::onFrame(60016);
    // The 60000 already handed to the tickers is taken off this frame: 60016 - 60000 = 16, and 300
    // + 16 = 316.
    EXPECT_EQ(TickTimer::timeSinceLast(), 316);
    TickTimer::onFrame(16);  // later frames count in full
    EXPECT_EQ(TickTimer::timeSinceLast(), 332);
    // An engine that did not report the pause loses at most that one frame.
    TickTimer::handleReactivation(60000);
    TickTimer::onFrame(16);
    TickTimer::onFrame(16);
    // The first 16 is swallowed by the pending 60000 and never goes below zero; what is left of
    // that amount is dropped, so the second 16 counts: 332 + 16 = 348.
    EXPECT_EQ(TickTimer::timeSinceLast(), 348);
    // Only the two catch-ups called the ticker, so the time away set off no regular pass as well.
    EXPECT_EQ(calls, (std::vector<std::string>{"s:60", "s:60"}));
}

TEST_F(TickTimerTest, TimeIsWholeSecondsOfTheWallClock) {
    struct Case {
        std::int64_t ms;
        std::int32_t seconds;
    };
    // The division cuts towards zero, so -1999 gives -1 and not -2.
    for (const Case& c : {Case{1999, 1}, Case{0, 0}, Case{-1999, -1}, Case{1700000000123, 1700000000}}) {
        // The clock refers to the loop's case by reference and is valid only within this
        // iteration.
        TickTimer::setWallClock([&] { return c.ms; });
        EXPECT_EQ(TickTimer::time(), c.seconds) << c.ms;
    }
    // A null function brings the real clock back.
    TickTimer::setWallClock(nullptr);
    EXPECT_GT(TickTimer::time(), 1600000000);
}

TEST_F(TickTimerTest, StartTickingHangsOnThePostUpdateSignal) {
    eng::Signal<double> postUpdate;
    TickTimer::StartTicking(postUpdate);
    TickTimer::StartTicking(postUpdate);  // once is enough
    EXPECT_EQ(postUpdate.size(), 1u);
    TickTimer::addSecondTicker(&owner1, "s", logger("s"));
    postUpdate.dispatch(700);
    // 700 + 301 = 1001 gives one pass. With a second listener the frames would count double and
    // the ticker would run twice.
    postUpdate.dispatch(301);
    EXPECT_EQ(calls, (std::vector<std::string>{"s"}));
}

}  // namespace
