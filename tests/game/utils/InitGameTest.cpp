/*
 * Drives the start-up sequence of InitGame with its hooks replaced by lambdas that log their
 * names, so the order of the steps can be compared as a list. The fixture keeps the notices and
 * the engine-ready callback that InitGame hands out, and each test fires them when it wants, to
 * act out libraries and engine finishing in different orders. The title screen may open only once
 * the engine is ready and both libraries report 100 percent, and only once. Settings, hooks and
 * stage sizes are static, so they are reset around each test.
 */
#include "utils/base/InitGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "maps/MapBase.h"
#include "utils/base/TickTimer.h"

namespace {

class InitGameTest : public ::testing::Test {
protected:
    // The sizes must start at 0: the buildMovesAnimLibrary hook checks that STAGE_WIDTH is still
    // 0, and a width left by an earlier test would fail it.
    void SetUp() override {
        InitGame::resetForTests();
        TickTimer::resetForTests();
        InitGame::STAGE_WIDTH = 0;
        MapBase::STAGE_HEIGHT = 0;
    }
    void TearDown() override {
        InitGame::resetForTests();
        TickTimer::resetForTests();
        InitGame::STAGE_WIDTH = 0;
        MapBase::STAGE_HEIGHT = 0;
    }
    // Fills every hook with one that logs its name; the libraries report the given percentages.
    void logAllHooks() {
        // Taken by reference so the assignments reach InitGame's own hooks. The lambdas capture
        // this fixture, so the reset in TearDown must remove them before the fixture is gone.
        auto& h = InitGame::hooks();
        h.buildCreatureLibrary = [this](InitGame::Notice done) {
            log.push_back("CreatureLibrary");
            // The notice is stored, not called, so the library counts as finished only when a test
            // calls it.
            creatureDone = done;
        };
        h.buildMovesLibrary = [this](InitGame::Notice done) {
            log.push_back("MovesLibrary");
            movesDone = done;
        };
        h.buildMovesAnimLibrary = [this] {
            log.push_back("MovesAnimLibrary");
            // The stage size and the zoom are set after the libraries.
            EXPECT_EQ(InitGame::STAGE_WIDTH, 0);
        };
        // Runs after the stage size and zoom are set, the reverse of the check in
        // buildMovesAnimLibrary; together the two hooks pin the moment of the change.
        h.initDecorationDefinitions = [this] {
            log.push_back("DecorationDefinitionRecord");
            EXPECT_EQ(InitGame::STAGE_WIDTH, InitGame::stage.fullScreenWidth);
            EXPECT_EQ(InitGame::RESCALE, InitGame::rescaleFor(InitGame::stage.fullScreenWidth,
                                                              InitGame::stage.fullScreenHeight));
        };
        h.startEngine = [this](const InitGame::EngineConfig& config, InitGame::EngineReady ready) {
            log.push_back("engine");
            engineConfig = config;
            engineReady = ready;
        };
        h.buildQuestDB = [this] { log.push_back("QuestDB"); };
        h.buildItemsManager = [this] { log.push_back("ItemsManager"); };
        // Reads the member at each call, so a test can change the percentage after start-up.
        h.creatureLibraryPercentLoaded = [this] { return creaturePercent; };
        h.movesLibraryPercentLoaded = [this] { return movesPercent; };
        h.initAssets = [this] { log.push_back("Assets"); };
        h.openMainMenu = [this] { log.push_back("MainMenu"); };
    }
    std::vector<std::string> log;
    InitGame::Notice creatureDone, movesDone;
    InitGame::EngineReady engineReady;
    InitGame::EngineConfig engineConfig;
    double creaturePercent = 100, movesPercent = 100;
};

TEST_F(InitGameTest, RescaleFitsTheDesignScreenIntoTheDevice) {
    struct Case {
        double width, height, rescale, reverse, visibleWidth, visibleHeight;
    };
    // The zoom is the smaller of width / 960 and height / 640. For 1024x768 these are 1.0667 and
    // 1.2, so 1.0667 is taken and 960 x 720 design units are visible. For 1280x800 they are 1.333
    // and 1.25, so 1.25 is taken and 1024 x 640 are visible.
    const Case cases[] = {
        {1136, 640, 1, 1, 1136, 640},
        {1024, 768, 1024.0 / 960, 0.9375, 960, 720},
        {1280, 800, 1.25, 0.8, 1024, 640},
        {960, 640, 1, 1, 960, 640},
        {480, 320, 0.5, 2, 960, 640},
    };
    for (const Case& c : cases) {
        InitGame::InitFullStageGame({c.width, c.height});
        EXPECT_EQ(InitGame::STAGE_WIDTH, c.width);
        EXPECT_EQ(MapBase::STAGE_HEIGHT, c.height);
        EXPECT_EQ(InitGame::rescaleFor(c.width, c.height), c.rescale);
        EXPECT_EQ(InitGame::RESCALE, c.rescale) << c.width << "x" << c.height;
        // Compared exactly, as both sides are the same division; the decimal in the table is
        // compared with a tolerance on the next line because its last bits may differ.
        EXPECT_EQ(InitGame::RESCALE_REVERSE, 1 / c.rescale);
        EXPECT_DOUBLE_EQ(InitGame::RESCALE_REVERSE, c.reverse);
        EXPECT_DOUBLE_EQ(InitGame::visibleWidth(), c.visibleWidth);
        EXPECT_DOUBLE_EQ(InitGame::visibleHeight(), c.visibleHeight);
        // The origin lies in the middle of the screen: a visible width of 960 runs from -480 to
        // 480, and negative y is up.
        EXPECT_DOUBLE_EQ(InitGame::screenLeft(), c.visibleWidth / -2);
        EXPECT_DOUBLE_EQ(InitGame::screenRight(), c.visibleWidth / 2);
        EXPECT_DOUBLE_EQ(InitGame::screenTop(), c.visibleHeight / -2);
        EXPECT_DOUBLE_EQ(InitGame::screenBottom(), c.visibleHeight / 2);
    }
}

TEST_F(InitGameTest, StartUpRunsItsStepsInOrderAndConfiguresTheEngine) {
    logAllHooks();
    InitGame::InitFullStageGame({1280, 800});
    // The whole list is compared, so this also proves that neither Assets nor MainMenu ran before
    // the engine was ready.
    EXPECT_EQ(log, (std::vector<std::string>{"CreatureLibrary", "MovesLibrary", "MovesAnimLibrary",
                                             "DecorationDefinitionRecord", "engine", "QuestDB", "ItemsManager"}));
    EXPECT_EQ(InitGame::stage.fullScreenWidth, 1280);
    EXPECT_EQ(engineConfig.viewportX, 0);
    EXPECT_EQ(engineConfig.viewportY, 0);
    EXPECT_EQ(engineConfig.viewportWidth, 1280);
    EXPECT_EQ(engineConfig.viewportHeight, 800);
    EXPECT_FALSE(engineConfig.showStats);
    EXPECT_FALSE(engineConfig.fixedTimeStep);
    EXPECT_TRUE(engineConfig.nativeTouchCapture);
    EXPECT_TRUE(engineConfig.depthAndStencil);
    EXPECT_EQ(engineConfig.antiAlias, 0);
}

TEST_F(InitGameTest, TitleOpensWhenTheEngineIsReadyAndTheTickersRun) {
    logAllHooks();
    InitGame::InitFullStageGame({960, 640});
    log.clear();
    ASSERT_TRUE(engineReady);
    eng::Signal<double> postUpdate;
    eng::TraceCapture capture;
    engineReady(postUpdate);
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(log, (std::vector<std::string>{"Assets", "MainMenu"}));
    int ticks = 0;
    // One dispatch of 1001 through the signal gives one tick, which shows that the ready step
    // connected TickTimer to postUpdate.
    TickTimer::addSecondTicker(&ticks, "t", [&](std::optional<int>) { ++ticks; });
    postUpdate.dispatch(1001);
    EXPECT_EQ(ticks, 1);
    // A late "complete" notice opens no second title screen.
    creatureDone();
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(InitGameTest, ALibraryStillLoadingOpensTheTitleWithItsCompleteNotice) {
    logAllHooks();
    // Must be set before the engine is ready, because at 100 the title would open straight away.
    movesPercent = 40;
    InitGame::InitFullStageGame({960, 640});
    log.clear();
    eng::Signal<double> postUpdate;
    engineReady(postUpdate);
    EXPECT_TRUE(log.empty());
    creatureDone();  // the other library: still waiting for the moves
    EXPECT_TRUE(log.empty());
    // Raised before the notice: the creature notice above opened nothing while this stood at 40.
    movesPercent = 100;
    movesDone();
    EXPECT_EQ(log, (std::vector<std::string>{"Assets", "MainMenu"}));
}

TEST_F(InitGameTest, LibrariesDoneBeforeTheEngineWaitForIt) {
    logAllHooks();
    InitGame::InitFullStageGame({960, 640});
    log.clear();
    creatureDone();
    movesDone();
    // Both libraries report 100 here, so only the missing engine holds the title back.
    EXPECT_TRUE(log.empty());
    eng::Signal<double> postUpdate;
    engineReady(postUpdate);
    EXPECT_EQ(log, (std::vector<std::string>{"Assets", "MainMenu"}));
}

TEST_F(InitGameTest, EmptyHooksAreSkipped) {
    InitGame::InitFullStageGame({1024, 768});
    eng::Signal<double> postUpdate;
    InitGame::onEngineInitialised(postUpdate);  // no libraries: no title screen, no crash
    // The ticker connection does not depend on the hooks: one listener is added even with none
    // set.
    EXPECT_EQ(postUpdate.size(), 1u);
}

}  // namespace
