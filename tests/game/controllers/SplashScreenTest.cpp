// The map-loading screen: its fade (0.5 s from transparent right after it was made, else 0.1 s),
// the five fields fed on five post-updates with the base last and the map handed over on the
// sixth, and a second text arriving mid-build.
#include <string>
#include <vector>

#include "game/maps/WorldTestWorld.h"

namespace worldtest {
namespace {

using maptest::mapText;
using maptest::openBase;

class SplashScreenTest : public WorldTest {};

TEST_F(SplashScreenTest, FadesThenFeedsOneFieldAFrameAndHandsTheMapOverOnTheSixth) {
    struct Case {
        const char* what;
        int waitFrames;
        double fade;
    };
    for (const Case c : {Case{"at once", 0, 0.5}, Case{"later", 10, 0.1}}) {
        auto splash = std::make_shared<SplashScreen>();
        frames(c.waitFrames);
        std::vector<std::shared_ptr<MapWithUnits>> handed;
        splash->loadMap(mapText(openBase(14, 9, 2, 3)), "Testmoor", [&](const std::shared_ptr<MapWithUnits>& m) { handed.push_back(m); });
        if (c.waitFrames == 0) EXPECT_EQ(splash->background()->alpha, 0) << c.what;
        // Nothing is built while the background fades in.
        const int fadeFrames = static_cast<int>(c.fade * 1000 / 16);
        frames(fadeFrames - 1);
        EXPECT_FALSE(splash->map()) << c.what;
        ASSERT_TRUE(runUntil([&] { return splash->map() != nullptr; }, 1)) << c.what;
        EXPECT_EQ(splash->background()->alpha, 1) << c.what;
        auto map = splash->map();
        EXPECT_EQ(map->mapName, "Testmoor");
        // The fade's end starts the build: that frame's post-update feeds the decorations, the
        // next four the NPCs, doorways, spawn areas and the base.
        EXPECT_EQ(splash->fieldsFed(), 1) << c.what;
        for (int fed = 1; fed < 5; ++fed) {
            EXPECT_EQ(map->widthInTiles(), 0) << c.what << " after " << fed << " fields";
            frames(1);
            EXPECT_EQ(splash->fieldsFed(), fed + 1) << c.what;
        }
        EXPECT_EQ(map->widthInTiles(), 14) << c.what;
        EXPECT_TRUE(handed.empty()) << c.what;
        frames(1);
        ASSERT_EQ(handed.size(), 1u) << c.what;
        EXPECT_EQ(handed[0], map);
        // Covered until its clean-up, which starts the map.
        EXPECT_FALSE(map->camera());
        handed[0]->initUnit();
        splash->cleanUp();
        EXPECT_TRUE(map->camera());
        EXPECT_TRUE(map->loopRunning());
        EXPECT_EQ(SplashScreen::REF, nullptr);
        EXPECT_FALSE(splash->background());
        map->cleanUp();
    }
}

TEST_F(SplashScreenTest, ASecondTextMidBuildReplacesTheFirst) {
    auto splash = std::make_shared<SplashScreen>();
    std::vector<std::shared_ptr<MapWithUnits>> handed;
    auto done = [&](const std::shared_ptr<MapWithUnits>& m) { handed.push_back(m); };
    splash->loadMap(mapText(openBase(14, 9, 2, 3)), "Fallback", done);
    ASSERT_TRUE(runUntil([&] { return splash->fieldsFed() >= 2; }, 2));
    auto first = splash->map();
    splash->loadMap(mapText(openBase(20, 12, 5, 5)), "Answered", done);
    EXPECT_TRUE(first->cleanedUp());
    ASSERT_TRUE(runUntil([&] { return !handed.empty(); }, 2));
    frames(10);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0]->mapName, "Answered");
    EXPECT_EQ(handed[0]->widthInTiles(), 20);
    splash->cleanUp();
    handed[0]->cleanUp();
}

}  // namespace
}  // namespace worldtest
