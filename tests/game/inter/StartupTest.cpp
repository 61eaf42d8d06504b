// The whole start-up on a headless engine: the title screen opens at the engine's initialised
// notice, and an error escaping a frame handler is reported and the game goes on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/storage/Storage.h"
#include "tests/support/LoopbackGateway.h"
#include "tests/support/TempDataDir.h"
#include "inter/kit/LongButton.h"
#include "inter/MainMenu.h"
#include "inter/kit/PlainButton.h"
#include "maps/MapBase.h"
#include "utils/base/Compressor.h"
#include "utils/base/InitGame.h"
#include "battles/inter/BattleScreenServices.h"
#include "creatureinfo/sideview/SideviewCreatureBattle.h"
#include "inventory/bag/BagScreenServices.h"
#include "utils/startup/StartupWiring.h"
#include "utils/base/TickTimer.h"
#include "utils/startup/ZorodevezuvedeMobile.h"

namespace {

// Holds one started game per test. start() picks the device size and whether server calls end in a
// recorder or go on to the gateway; TearDown takes the game apart and clears the static state that
// would otherwise reach the next test.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 keeps a value already set in the environment, so a run can still
        // choose other drivers.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        StartupWiring::reset();
        TickTimer::resetForTests();
    }
    void TearDown() override {
        // Shutting down comes while the entry object and the engine still exist, and is skipped
        // when a test never got as far as making an engine.
        if (engine) StartupWiring::shutdown();
        // Goes before the engine, which it was given by reference.
        entry.reset();
        engine.reset();
        StartupWiring::reset();
        TickTimer::resetForTests();
        InitGame::STAGE_WIDTH = MapBase::STAGE_HEIGHT = 0;
    }
    void start(int w, int h, bool fakeServerLink = true) {
        eng::AppOptions o;
        o.dataDir = dir.path();
        o.headless = true;
        o.width = w;
        o.height = h;
        // A fixed step makes each frame advance game time equally, however fast the machine is.
        o.fixedStepMs = 16;
        engine = std::make_unique<eng::Engine>(o);
        StartupWiring::install(*engine);
        eng::Storage::useDataDir(dir.path());
        if (fakeServerLink)
            ZorodevezuvedeMobile::hooks().doCall = [this](const std::string& s, const std::string& m,
                                                      const eng::ValueList& args) {
            // Service and method are joined, so "maps" and "insertError" are recorded as
            // "maps.insertError". Only a leading text argument is unpacked into reports, so the
            // two lists need not have the same length.
            calls.push_back(s + "." + m);
            if (!args.empty() && args[0].isString()) reports.push_back(Compressor::UnCompress(args[0].asString()));
        };
        // Has to exist before init(), which gives the notice that opens the title screen.
        entry = std::make_unique<ZorodevezuvedeMobile>(*engine);
        // A failed assertion here leaves only start(), not the test that called it.
        ASSERT_TRUE(engine->init());
    }
    support::TempDataDir dir;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<ZorodevezuvedeMobile> entry;
    std::vector<std::string> calls, reports;
};

TEST_F(StartupTest, TheTitleScreenOpensAtTheInitialisedNoticeScaledToTheDevice) {
    start(1280, 800);
    auto title = StartupWiring::titleScreen();
    ASSERT_TRUE(title);
    // Against a 960 by 640 stage the height gives 800 / 640 = 1.25 and the width about 1.33; the
    // smaller one is expected.
    EXPECT_DOUBLE_EQ(InitGame::RESCALE, 1.25);
    EXPECT_DOUBLE_EQ(InitGame::STAGE_WIDTH, 1280);
    ASSERT_TRUE(MainMenu::_interfaceCamera);
    EXPECT_DOUBLE_EQ(MainMenu::_interfaceCamera->zoom, 1.25);
    ASSERT_NE(title->playButton(), nullptr);
    EXPECT_EQ(title->playButton()->text(), "PLAY");
    EXPECT_TRUE(engine->runFrame());
}

TEST_F(StartupTest, AnErrorInAFrameHandlerIsReportedPackedAndTheGameGoesOn) {
    start(960, 640);
    int frames = 0;
    engine->onPreUpdate().add(this, "boom", [&](double) {
        // Throws on the second of four frames, so the handler is seen to run both before and after
        // the error. A count of 4 shows that throwing did not unsubscribe it.
        if (++frames == 2) throw std::runtime_error("Frame handler failed");
    });
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(engine->runFrame());
    EXPECT_EQ(frames, 4);
    ASSERT_EQ(calls, std::vector<std::string>({"maps.insertError"}));
    // No stack trace is available here, so the report is the message alone.
    EXPECT_EQ(reports, std::vector<std::string>({"Frame handler failed"}));
    // The handler refers to a local of this test, so it must be gone before the engine outlives
    // that local.
    engine->onPreUpdate().remove(this, "boom");
}

TEST_F(StartupTest, TheReportReachesTheGatewayAsPackedText) {
    // Made before start(), because start-up already sends a call of its own.
    support::LoopbackGateway gateway;
    start(960, 640, false);
    engine->onPreUpdate().add(this, "boom", [](double) { throw std::runtime_error("Lost in a frame"); });
    ASSERT_TRUE(engine->runFrame());
    // Removed after a single frame, so that later frames do not throw again and the count of one
    // report holds.
    engine->onPreUpdate().remove(this, "boom");
    // Start-up also asks for a fresh quest table; only the report matters here.
    auto reportsSent = [&] {
        // Collected afresh on each call, since the report may arrive only while the test is
        // waiting.
        std::vector<support::LoopbackGateway::Call> out;
        for (auto& c : gateway.calls())
            if (c.target == "maps.insertError") out.push_back(c);
        return out;
    };
    ASSERT_TRUE(support::pumpUntil([&] { return !reportsSent().empty(); }));
    // Hides the fixture's list of the same name, which stays empty here because the recorder is
    // not installed.
    auto calls = reportsSent();
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].arguments.size(), 1u);
    EXPECT_EQ(Compressor::UnCompress(calls[0].arguments[0].asString()), "Lost in a frame");
    EXPECT_TRUE(engine->runFrame()) << "the game goes on";
}

}  // namespace

namespace {

TEST_F(StartupTest, TheBattleSeamsAreSetAtStartUpAndClearedByTheReset) {
    start(960, 640);
    const auto& bag = BagScreenServices::hooks();
    const auto& screens = BattleScreenServices::hooks();
    // Whether each hook is set is copied into a flag at this point. A failure prints the place in
    // this list, counted from 0: 10, for example, is openCrystalWheel.
    const std::vector<bool> set = {static_cast<bool>(bag.wantedClick), static_cast<bool>(bag.allowClick),
                                   static_cast<bool>(bag.closeTutorialDialog), static_cast<bool>(bag.closeHighResistanceWarning),
                                   static_cast<bool>(bag.describeTarget), static_cast<bool>(bag.makeSideView),
                                   static_cast<bool>(bag.sideViewDisplay), static_cast<bool>(bag.cleanUpSideView),
                                   static_cast<bool>(bag.openEvolveWindow), static_cast<bool>(bag.openLearnMoveWindow),
                                   static_cast<bool>(SideviewCreatureBattle::openCrystalWheel),
                                   static_cast<bool>(screens.openTalentScreen), static_cast<bool>(screens.openReviveStore),
                                   static_cast<bool>(screens.openCreatureStats)};
    for (std::size_t i = 0; i < set.size(); ++i) EXPECT_TRUE(set[i]) << i;
    // Runs while the engine is still up, and TearDown then calls shutdown() and reset() again, so
    // both must bear hooks that are already cleared.
    StartupWiring::reset();
    // One hook from each of the three holders stands for the rest.
    EXPECT_FALSE(SideviewCreatureBattle::openCrystalWheel);
    EXPECT_FALSE(BattleScreenServices::hooks().openCreatureStats);
    EXPECT_FALSE(BagScreenServices::hooks().openEvolveWindow);
}

}  // namespace
