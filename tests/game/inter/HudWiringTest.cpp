// The start-up wiring links the HUD bar with the bag screen below it and the ranch above it, and
// the reset takes the links away again.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/app/Engine.h"
#include "inter/GeneralInterface.h"
#include "inventory/bag/BagScreenServices.h"
#include "tests/support/TempDataDir.h"
#include "utils/startup/StartupWiring.h"
#include "utils/base/TickTimer.h"

namespace {

TEST(HudWiring, TheStartUpWiringSetsTheBarsLinksAndTheResetEmptiesThem) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    StartupWiring::reset();
    support::TempDataDir dir;
    eng::AppOptions o;
    o.dataDir = dir.path();
    o.headless = true;
    auto engine = std::make_unique<eng::Engine>(o);
    StartupWiring::install(*engine);
    auto& bag = BagScreenServices::hooks();
    EXPECT_TRUE(bag.removeWorldBar && bag.reAddWorldBar);
    auto& hud = GeneralInterface::hooks();
    EXPECT_TRUE(hud.openLineup && hud.ranchOpen);
    StartupWiring::reset();
    EXPECT_FALSE(bag.removeWorldBar || bag.reAddWorldBar);
    EXPECT_FALSE(hud.openLineup || hud.ranchOpen);
    engine.reset();
    TickTimer::resetForTests();
}

}  // namespace
