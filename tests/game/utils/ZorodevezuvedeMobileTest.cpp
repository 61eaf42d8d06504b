/*
 * Exercises the startup entry and its error reporting by replacing the static hooks of
 * ZorodevezuvedeMobile and InitGame with lambdas that log, answer or throw. The hooks and the
 * TickTimer are static, so the fixture resets them before and after each test to keep one test's
 * lambdas out of the next. Report tests send doCall into the shared call list and compare the
 * packed argument with what Compressor gives, while TraceCapture shows what was traced. One test
 * runs on a real headless engine, to prove that its frames drive the ticker and its errors take
 * the same report path.
 */
#include "utils/base/InitGame.h"
#include "utils/startup/ZorodevezuvedeMobile.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "maps/MapBase.h"
#include "utils/base/Compressor.h"
#include "utils/base/TickTimer.h"

namespace {

struct Call {
    std::string service, method;
    eng::ValueList args;
};

class ZorodevezuvedeMobileTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    // Assigning fresh Hooks drops the old lambdas. Many capture locals of a test body by
    // reference, and those are gone by the time TearDown runs.
    static void reset() {
        ZorodevezuvedeMobile::hooks() = ZorodevezuvedeMobile::Hooks{};
        InitGame::resetForTests();
        TickTimer::resetForTests();
    }
    // The lambda captures the fixture, so it may only stay installed while the fixture lives; the
    // reset in TearDown removes it in time.
    void recordCalls() {
        ZorodevezuvedeMobile::hooks().doCall = [this](const std::string& s, const std::string& m,
                                                      const eng::ValueList& a) { calls.push_back({s, m, a}); };
    }
    std::vector<Call> calls;
};

TEST_F(ZorodevezuvedeMobileTest, EntryStepsRunInOrder) {
    std::vector<std::string> log;
    auto& h = ZorodevezuvedeMobile::hooks();
    h.listenForUncaughtErrors = [&](ZorodevezuvedeMobile::ErrorHandler handler) {
        EXPECT_TRUE(handler);
        log.push_back("errors");
    };
    h.isGameCenterSupported = [&] { return false; };
    // This would add a log entry if it ran, so the exact comparison below also proves that an
    // unsupported service gets no handler.
    h.createGameCenterHandler = [&] { log.push_back("GameCenterHandler"); };
    h.isGoogleGamesSupported = [&] { return true; };
    h.createGoogleGamesHandler = [&] { log.push_back("GoogleGamesHandler"); };
    h.createDB = [&] { log.push_back("CreateDB"); };
    InitGame::hooks().buildCreatureLibrary = [&](InitGame::Notice) { log.push_back("InitFullStageGame"); };
    ZorodevezuvedeMobile entry({1024, 768});
    EXPECT_EQ(log, (std::vector<std::string>{"errors", "GoogleGamesHandler", "CreateDB",
                                             "InitFullStageGame"}));
    EXPECT_EQ(InitGame::stage.fullScreenWidth, 1024);
}

TEST_F(ZorodevezuvedeMobileTest, GameServicesPreferGameCenterAndTheirErrorsAreIgnored) {
    std::vector<std::string> log;
    auto& h = ZorodevezuvedeMobile::hooks();
    // Both services claim support here, so a log with only the first one shows that the choice is
    // exclusive.
    h.isGameCenterSupported = [] { return true; };
    h.createGameCenterHandler = [&] { log.push_back("GameCenterHandler"); };
    h.isGoogleGamesSupported = [] { return true; };
    h.createGoogleGamesHandler = [&] { log.push_back("GoogleGamesHandler"); };
    h.createDB = [&] { log.push_back("CreateDB"); };
    { ZorodevezuvedeMobile entry({960, 640}); }
    EXPECT_EQ(log, (std::vector<std::string>{"GameCenterHandler", "CreateDB"}));
    log.clear();
    // The throw must be swallowed inside the entry: CreateDB still follows. Google Games is not
    // tried as a fallback either, or its name would be in the log.
    h.createGameCenterHandler = [] { throw std::runtime_error("no services"); };
    { ZorodevezuvedeMobile entry({960, 640}); }
    EXPECT_EQ(log, (std::vector<std::string>{"CreateDB"}));
}

TEST_F(ZorodevezuvedeMobileTest, ReportTextIsTheMessageFollowedByTheStack) {
    // The stack brings its own leading newline, so the two texts are joined without a separator.
    EXPECT_EQ(ZorodevezuvedeMobile::errorReportText("TypeError: null", std::string("\n\tat Map/update()")),
              "TypeError: null\n\tat Map/update()");
    EXPECT_EQ(ZorodevezuvedeMobile::errorReportText("TypeError: null", std::nullopt), "TypeError: null");
}

TEST_F(ZorodevezuvedeMobileTest, ReportGoesToTheServerPacked) {
    recordCalls();
    eng::TraceCapture capture;
    ZorodevezuvedeMobile::uncaughtErrorHandler("Error #1009", std::string("\nat Battle/turn()"));
    EXPECT_TRUE(capture.contains("Uncaught error: Error #1009\nat Battle/turn()"));  // traced here as well
    // An exception gives its what() text and a thrown string gives itself; another type, such as
    // the int 42, becomes "Unknown error". The four texts must differ, because a repeated one
    // would be sent only once.
    ZorodevezuvedeMobile::uncaughtErrorHandler(std::make_exception_ptr(std::runtime_error("bad index")));
    ZorodevezuvedeMobile::uncaughtErrorHandler(std::make_exception_ptr(std::string("thrown text")));
    ZorodevezuvedeMobile::uncaughtErrorHandler(std::make_exception_ptr(42));
    ASSERT_EQ(calls.size(), 4u);
    const char* reports[] = {"Error #1009\nat Battle/turn()", "bad index", "thrown text", "Unknown error"};
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].service, "maps");
        EXPECT_EQ(calls[i].method, "insertError");
        ASSERT_EQ(calls[i].args.size(), 1u);
        EXPECT_EQ(calls[i].args[0].asString(), Compressor::Compress(reports[i]));
    }
}

TEST_F(ZorodevezuvedeMobileTest, TickerErrorsTakeTheUncaughtErrorPath) {
    recordCalls();
    { ZorodevezuvedeMobile entry({960, 640}); }
    int owner = 0;
    // The entry is already destroyed here, so the route from a ticker's throw to the report must
    // not depend on its lifetime. The owner's address serves only as a key.
    TickTimer::addSecondTicker(&owner, "t", [](std::optional<int>) { throw std::runtime_error("rest failed"); });
    TickTimer::onFrame(1001);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(Compressor::UnCompress(calls[0].args[0].asString()), "rest failed");
}

TEST_F(ZorodevezuvedeMobileTest, StartsOnTheAppsEngine) {
    eng::AppOptions options;
    options.headless = true;
    options.width = 1024;
    options.height = 768;
    options.fixedStepMs = 16;
    eng::Engine engine(options);
    recordCalls();
    std::vector<std::string> log;
    // Both libraries claim to be fully loaded, which leaves the engine's init as the one thing the
    // menu still waits for.
    InitGame::hooks().creatureLibraryPercentLoaded = [] { return 100.0; };
    InitGame::hooks().movesLibraryPercentLoaded = [] { return 100.0; };
    InitGame::hooks().openMainMenu = [&] { log.push_back("MainMenu"); };
    { ZorodevezuvedeMobile entry(engine); }
    EXPECT_EQ(InitGame::STAGE_WIDTH, 1024);
    EXPECT_EQ(InitGame::RESCALE, 1024.0 / 960);
    EXPECT_TRUE(log.empty());  // the title waits for the engine
    {
        eng::TraceCapture quiet;
        ASSERT_TRUE(engine.init());
    }
    EXPECT_EQ(log, (std::vector<std::string>{"MainMenu"}));
    int ticks = 0;
    TickTimer::addSecondTicker(&ticks, "t", [&](std::optional<int>) { ++ticks; });
    // At 16 ms a step, 64 frames give 1024 ms, or 1008 ms if the first reports 0. Both lie between
    // one and two seconds, so exactly one tick is due.
    for (int i = 0; i < 64; ++i) engine.runFrame();  // the first frame reports 0 or one step
    EXPECT_EQ(ticks, 1);
    engine.reportError(std::make_exception_ptr(std::runtime_error("from a handler")));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args[0].asString(), Compressor::Compress("from a handler"));
    TickTimer::setWallClock(nullptr);
    EXPECT_EQ(TickTimer::time(), engine.clock().wallSeconds());
    // These sizes are static, so they are zeroed by hand to keep this test's screen from reaching
    // later ones.
    InitGame::STAGE_WIDTH = 0;
    MapBase::STAGE_HEIGHT = 0;
}

TEST_F(ZorodevezuvedeMobileTest, WithoutAServerLinkTheReportIsTraced) {
    eng::TraceCapture capture;
    ZorodevezuvedeMobile::uncaughtErrorHandler("lost", std::nullopt);
    EXPECT_TRUE(capture.contains("lost"));
}

}  // namespace

// An error that repeats is reported once a run, and a stream of different ones only a few a
// minute; each is still traced.
TEST_F(ZorodevezuvedeMobileTest, ReportsAreRateLimited) {
    recordCalls();
    eng::TraceCapture capture;
    for (int i = 0; i < 100; ++i) ZorodevezuvedeMobile::uncaughtErrorHandler("Error #1009", std::nullopt);
    ASSERT_EQ(calls.size(), 1u);
    // "Error #0" to "Error #99" are all different and none equals "Error #1009", so only the limit
    // per minute can stop them. The report already sent counts towards that limit.
    for (int i = 0; i < 100; ++i)
        ZorodevezuvedeMobile::uncaughtErrorHandler("Error #" + std::to_string(i), std::nullopt);
    EXPECT_EQ(calls.size(), ZorodevezuvedeMobile::MAX_REPORTS_PER_MINUTE);
    // The hundredth text is far past the limit, which shows that tracing does not depend on
    // sending.
    EXPECT_TRUE(capture.contains("Uncaught error: Error #99"));
    EXPECT_TRUE(capture.contains("Error report not sent: too many reports"));
}
