#pragma once
// The whole start-up on a headless engine with the real wiring, a data folder of its own and a
// quiet server link; taps and typed keys go in as the player's would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"
#include "engine/storage/Storage.h"
#include "maps/MapBase.h"
#include "tests/support/TempDataDir.h"
#include "utils/base/InitGame.h"
#include "utils/startup/StartupWiring.h"
#include "utils/base/TickTimer.h"
#include "utils/startup/ZorodevezuvedeMobile.h"

namespace shelltest {

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        eng::setTraceQuiet(true);
        StartupWiring::reset();
        TickTimer::resetForTests();
    }
    void TearDown() override {
        if (engine) StartupWiring::shutdown();
        entry.reset();
        engine.reset();
        StartupWiring::reset();
        TickTimer::resetForTests();
        InitGame::STAGE_WIDTH = MapBase::STAGE_HEIGHT = 0;
        eng::setTraceQuiet(false);
    }
    // Starts the game on a device of that size, in aDataDir (the fixture's folder when empty).
    void start(int aWidth = 960, int aHeight = 640, const std::string& aDataDir = "") {
        eng::AppOptions o;
        o.dataDir = aDataDir.empty() ? dir.path() : aDataDir;
        o.headless = true;
        o.width = aWidth;
        o.height = aHeight;
        o.fixedStepMs = 16;
        engine = std::make_unique<eng::Engine>(o);
        StartupWiring::install(*engine);
        eng::Storage::useDataDir(o.dataDir);
        ZorodevezuvedeMobile::hooks().doCall = [](const std::string&, const std::string&, const eng::ValueList&) {};
        entry = std::make_unique<ZorodevezuvedeMobile>(*engine);
        ASSERT_TRUE(engine->init());
        frames(3);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->runFrame();
    }
    // A tap in design units: down on one frame, up on the next.
    void tap(double aX, double aY) {
        eng::Point p = engine->designToDevice(aX, aY);
        engine->injectTouch(eng::TouchPhase::Began, p.x, p.y);
        engine->runFrame();
        engine->injectTouch(eng::TouchPhase::Ended, p.x, p.y);
        frames(2);
    }
    // Lets the storage thread finish and its answers arrive.
    void settle() {
        for (int i = 0; i < 5; ++i) {
            eng::Storage::flush();
            engine->runFrame();
        }
    }

    support::TempDataDir dir;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<ZorodevezuvedeMobile> entry;
};

// Places on the title screen and the new-game screens, in design units.
constexpr double PLAY_X = -170, PLAY_Y = 90;
constexpr double SETTINGS_X = 170, SETTINGS_Y = 90;
constexpr double CREDITS_X = 0, CREDITS_Y = 270;
constexpr double CLOSE_X = 340, CLOSE_Y = -210;
constexpr double SLOT_X = -20;
inline double slotY(int aSlot) { return aSlot * 80 - 120; }
constexpr double MALE_X = -200, BOX_Y = 20;
constexpr double NAME_FIELD_Y = 165;
constexpr double NAME_CONTINUE_Y = 250;

}  // namespace shelltest
