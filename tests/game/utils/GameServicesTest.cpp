/*
 * Drives the Game Center, Google Play Games, analytics, rating prompt and host call code against
 * LocalGameServices, a backend that can be switched to fail. The fixture takes over
 * GameStateHooks::delayedCall, so a delayed sign-in is recorded instead of waited for and runs
 * when a test calls runDelayed. Results then pass through the main queue, which has to be drained
 * before scores or traces are checked. The handlers and the backend are shared static objects, so
 * SetUp and TearDown put them back between tests.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"
#include "support/FakeGameStatePlayer.h"
#include "support/TempDataDir.h"
#include "utils/services/GameCenterHandler.h"
#include "utils/save/GameStateHooks.h"
#include "utils/services/GoogleAnalytics.h"
#include "utils/services/GoogleGamesHandler.h"
#include "utils/base/HostCall.h"
#include "utils/services/LocalGameServices.h"
#include "utils/services/RatingPrompt.h"

using support::FakeGameStatePlayer;

namespace {
class GameServices : public ::testing::Test {
protected:
    support::TempDataDir dir;
    // Entry i of delays is the wait in seconds asked for the callback at entry i of delayed, so a
    // test can check the timing without sleeping.
    std::vector<double> delays;
    std::vector<std::function<void()>> delayed;

    void SetUp() override {
        FakeGameStatePlayer::install();
        GameStateHooks::delayedCall = [this](double s, std::function<void()> fn) {
            delays.push_back(s);
            delayed.push_back(std::move(fn));
        };
        GameStateHooks::createRecord();
        // These three creatures are the score of 3 that both leaderboards are expected to receive
        // below.
        FakeGameStatePlayer::current()->creatures = {"a", "b", "c"};
        auto& backend = LocalGameServices::instance();
        // The backend outlives each test, so the switches and the sign-in state left by the
        // previous one are overwritten here.
        backend.available = backend.signInWorks = true;
        backend.signOut();
        RatingPrompt::setups = RatingPrompt::launches = 0;
    }
    void TearDown() override {
        // Dropping the links brings the refs back to null, which the first test relies on whatever
        // order the tests run in.
        GameCenterHandler::reset();
        GoogleGamesHandler::reset();
        GoogleAnalytics::reset();
        GoogleAnalytics::TRACKER_FAILS = false;
        HostCall::host = nullptr;
        FakeGameStatePlayer::uninstall();
    }
    void runDelayed() {
        // The list is moved out before the loop because a callback may ask for another delay, and
        // the hook would then append to the vector being walked. Such a new call waits for the
        // next runDelayed.
        auto calls = std::move(delayed);
        delayed.clear();
        for (auto& fn : calls) fn();
        eng::MainQueue::instance().drain();
    }
};
}  // namespace

TEST_F(GameServices, WithoutALinkTheRefsStayEmpty) {
    EXPECT_EQ(GameCenterHandler::ref, nullptr);
    EXPECT_EQ(GoogleGamesHandler::ref, nullptr);
    EXPECT_EQ(GoogleAnalytics::ref, nullptr);
}

TEST_F(GameServices, GameCenterReportsOnlyWhenSignedIn) {
    auto gc = GameCenterHandler::create();
    EXPECT_EQ(GameCenterHandler::create(), gc);
    EXPECT_TRUE(gc->bannersOn());
    // One entry after two create() calls: the second returned the existing link and scheduled no
    // further sign-in.
    ASSERT_EQ(delays, std::vector<double>{1.0});
    {
        eng::TraceCapture trace;
        gc->submitCreaturesCaught();
        gc->submitAchievement("catch10");
        gc->showLeaderboard();
        // Drained before the checks so that a report wrongly queued while signed out would show up
        // in the score.
        eng::MainQueue::instance().drain();
        EXPECT_EQ(trace.lines(), (std::vector<std::string>{"not logged in!", "not logged in!", "not logged in!"}));
        EXPECT_EQ(LocalGameServices::instance().bestScore("001"), 0);
    }
    runDelayed();  // authenticateUser
    ASSERT_TRUE(gc->signedIn());
    gc->submitCreaturesCaught();
    gc->submitAchievement("catch10");
    eng::MainQueue::instance().drain();
    EXPECT_EQ(LocalGameServices::instance().bestScore("001"), 3);
    EXPECT_TRUE(LocalGameServices::instance().unlocked("catch10"));
    eng::TraceCapture trace;
    gc->showLeaderboard();
    EXPECT_TRUE(trace.contains("Leaderboard 001: 3"));
    EXPECT_TRUE(trace.contains("Achievement: catch10"));
}

TEST_F(GameServices, GooglePlayGamesSignsInLaterAndSetsUpTheRatingPrompt) {
    auto gg = GoogleGamesHandler::create();
    ASSERT_EQ(delays, std::vector<double>{3.0});
    {
        eng::TraceCapture trace;
        gg->unlockAchievement("CgkI");
        gg->submitCreaturesCaught();
        gg->showLeaderboard();  // attempted even when signed out
        EXPECT_EQ(trace.lines().at(0), "Not signed in!");
        EXPECT_EQ(trace.lines().at(1), "Not signed in!");
        EXPECT_TRUE(trace.contains("Leaderboard creatures_caught"));
    }
    runDelayed();
    ASSERT_TRUE(gg->signedIn());
    EXPECT_EQ(RatingPrompt::setups, 1);
    EXPECT_EQ(RatingPrompt::title, "Rate Zorode Vezuvede");
    EXPECT_EQ(RatingPrompt::appID, "");
    eng::TraceCapture trace;
    gg->unlockAchievement("CgkI");
    gg->submitCreaturesCaught();
    eng::MainQueue::instance().drain();
    EXPECT_EQ(trace.lines().at(0), "Unlocking achievement id CgkI");
    EXPECT_TRUE(LocalGameServices::instance().unlocked("CgkI"));
    EXPECT_EQ(LocalGameServices::instance().bestScore(GoogleGamesHandler::LEADERBOARD_ID), 3);
}

TEST_F(GameServices, AFailedSignInIsTracedAndSetsUpTheRatingPromptAgain) {
    LocalGameServices::instance().signInWorks = false;
    auto gg = GoogleGamesHandler::create();
    eng::TraceCapture trace;
    // Only the sign-in fails here; the rating prompt is still expected to be set up once.
    runDelayed();
    EXPECT_FALSE(gg->signedIn());
    EXPECT_TRUE(trace.contains("sign-in failed"));
    EXPECT_EQ(RatingPrompt::setups, 1);
}

TEST_F(GameServices, AnalyticsDropEventsUntilTheTrackerIsReadyAndKeepTheFirstLink) {
    auto ga = GoogleAnalytics::create();
    eng::TraceCapture trace;
    ga->trackEvent("Generic", "WorldExplorerLoad");
    EXPECT_EQ(ga->eventsSent(), 0);  // lost, not queued
    // The tracker becomes ready during this drain, so the event before it is lost and the one
    // after it counts as the first sent.
    eng::MainQueue::instance().drain();
    EXPECT_EQ(GoogleAnalytics::create(), ga);
    ga->trackEvent("Maps", "MapLoaded", "Greenway");
    EXPECT_EQ(ga->eventsSent(), 1);
    // The call gives no value, and the trace shows -1 in its place.
    EXPECT_EQ(trace.lines().back(), "Analytics event: Maps / MapLoaded / Greenway / -1");

    // Without the reset, create() would hand back the link that already has a tracker, and the
    // failure switch would have no effect.
    GoogleAnalytics::reset();
    GoogleAnalytics::TRACKER_FAILS = true;
    auto none = GoogleAnalytics::create();
    eng::MainQueue::instance().drain();
    none->trackEvent("Quests", "Start", "x");
    EXPECT_FALSE(none->hasTracker());
    EXPECT_EQ(none->eventsSent(), 0);
}

TEST_F(GameServices, TheRatingPromptCountsLaunchesAndTheHostCallNeedsAHost) {
    RatingPrompt::appLaunched();
    RatingPrompt::appLaunched();
    EXPECT_EQ(RatingPrompt::launches, 2);
    HostCall::call("ogc", eng::Value(27));  // no host: nothing happens
    std::vector<double> got;
    HostCall::host = [&](const std::string& name, const eng::Value& v) {
        EXPECT_EQ(name, "ogc");
        got.push_back(v.asNumber());
        // The value is recorded before the throw, so the check below shows that the host was
        // reached, while the test running on shows that call() let no exception out.
        throw std::runtime_error("host failed");
    };
    HostCall::call("ogc", eng::Value(27));
    EXPECT_EQ(got, std::vector<double>{27});
}
