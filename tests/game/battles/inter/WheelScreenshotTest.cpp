// Draws each wheel headless mid-sweep and checks the picture shows it: the face's gauge arc and
// the needles leave coloured pixels at the centre of the screen. The pictures stay under the test
// shots for a look.
#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "../../creatureinfo/CreatureTestWorld.h"
#include "support/TempDataDir.h"
#include "WheelFixture.h"
#include "battles/inter/CrystalTutorialWheel.h"
#include "battles/inter/CrystalWheel.h"
#include "battles/inter/PowerWheel.h"
#include "creatureinfo/CreatureData.h"
#include "inventory/Item.h"
#include "moves/MoveData.h"
#include "support/ShotDir.h"

namespace {

class WheelScreenshotTest : public WheelFixture {
protected:
    // Saves a shot and counts the opaque, non-black pixels in a box round the screen centre.
    int shoot(const std::string& aName) {
        std::string path = (support::shotDir("wheels") / (aName + ".png")).string();
        EXPECT_TRUE(engine->screenshot(path));
        EXPECT_TRUE(std::filesystem::exists(path));
        SDL_Surface* s = engine->capture();
        if (!s) return 0;
        int lit = 0;
        const int cx = s->w / 2, cy = s->h / 2;
        for (int y = cy - 100; y < cy + 100; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = cx - 100; x < cx + 100; ++x)
                if ((row[x] & 0x00FFFFFFu) != 0) ++lit;
        }
        SDL_FreeSurface(s);
        return lit;
    }
    support::TempDataDir dataDir;
};

TEST_F(WheelScreenshotTest, PowerWheelMidSweep) {
    auto creature = std::make_shared<CreatureData>();
    creature->setEnergy(100);
    creature->_talentAccuracyEffect = 1.2;
    PowerWheel w(creature, std::make_shared<MoveData>(), 0, parent, nullptr);
    w.doTutorial();
    step(1.2);
    tap(0, 0);  // the power caption, needle paused
    step(1);    // the automatic tap: the accuracy needle starts
    step(1.4);
    EXPECT_GT(shoot("power_wheel"), 1000);
}

TEST_F(WheelScreenshotTest, CrystalWheelsMidSweep) {
    eng::setTraceQuiet(true);
    creaturetest::Libraries libraries;
    auto target = std::make_shared<CreatureData>();
    target->setCreatureDebugData(2, 3, 10);
    auto crystal = std::make_shared<Item>();
    {
        CrystalWheel w(target, crystal, parent, nullptr);
        step(0.3);
        tap(0, 0);
        step(0.4);
        tap(0, 0);
        step(0.9);
        EXPECT_GT(shoot("crystal_wheel"), 1000);
    }
    CrystalTutorialWheel t(target, crystal, parent, nullptr);
    step(0.4);
    tap(0, 0);
    step(0.3);
    EXPECT_GT(shoot("crystal_tutorial_wheel"), 1000);
}

}  // namespace
