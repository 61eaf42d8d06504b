/*
 * Drives the title screen with taps at the button positions that MainMenu publishes and checks
 * what each tap opens, hides or loads. Slot loading is replaced by a recorder, so a test decides
 * for itself when a player exists. The interface camera and the analytics link are static and pass
 * from one menu to the next, while the buttons and windows belong to a single menu. A menu that
 * has not left by itself is cleaned up before it goes out of scope.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "inter/CreditsPage.h"
#include "inter/LoadGameWindow.h"
#include "inter/kit/LongButton.h"
#include "inter/kit/PlainButton.h"
#include "inter/SettingsScreen.h"
#include "tests/game/inter/KitFixture.h"
#include "tests/support/TempDataDir.h"
#include "utils/base/InitGame.h"
#include "utils/services/GoogleAnalytics.h"

namespace {

class MainMenuTest : public KitFixture {
protected:
    void SetUp() override {
        // Runs first, because the lines below use the base fixture's engine and camera.
        KitFixture::SetUp();
        // The title screen makes its own interface camera.
        engine->root()->removeChild(camera.get());
        // Notes the slot and answers at once with an empty value, so a load by itself never brings
        // a player into being.
        KitServices::hooks().loadGameState = [this](int slot, std::function<void(const eng::Value&)> cb) {
            loads.push_back(slot);
            if (cb) cb(eng::Value());
        };
    }
    void tapAt(double x, double y) { tap(x, y); }
    // The settings and the last-slot pointer the title reads.
    support::TempDataDir dataDir;
    std::vector<int> loads;
};

TEST_F(MainMenuTest, MakesTheInterfaceCameraOnceAndOneAnalyticsLink) {
    // The link is static. Dropping it first means the comparison below is about a link made by
    // these two menus, not one left by an earlier test.
    GoogleAnalytics::reset();
    InitGame::RESCALE = 1.25;
    auto first = std::make_unique<MainMenu>();
    auto cam = MainMenu::_interfaceCamera;
    ASSERT_TRUE(cam);
    EXPECT_EQ(cam->mask, 2u);
    EXPECT_DOUBLE_EQ(cam->zoom, 1.25);
    first->cleanUp();
    EXPECT_EQ(cam->parent(), engine->root().get()) << "the camera outlives the title screen";
    auto link = GoogleAnalytics::ref;
    ASSERT_TRUE(link);
    auto second = std::make_unique<MainMenu>();
    EXPECT_EQ(MainMenu::_interfaceCamera, cam);
    EXPECT_EQ(GoogleAnalytics::ref, link) << "one analytics link";
    GoogleAnalytics::reset();
    second->cleanUp();
}

// At every device size the picture covers the whole visible screen and keeps its proportions.
TEST_F(MainMenuTest, BackgroundCoversTheScreenUnstretched) {
    for (const auto& [w, h] : {std::pair{960, 640}, std::pair{1280, 800}, std::pair{2400, 1080}, std::pair{800, 480}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        InitGame::STAGE_WIDTH = w;
        MapBase::STAGE_HEIGHT = h;
        InitGame::RESCALE = InitGame::rescaleFor(w, h);
        // Must follow the new scale and come before the menu is built. At 1280x800 the scale is
        // 1.25, so the visible screen is 1280 * 0.8 = 1024 by 800 * 0.8 = 640 design units, which
        // the picture has to cover.
        InitGame::RESCALE_REVERSE = 1 / InitGame::RESCALE;
        MainMenu menu;
        const auto& bg = menu.background();
        ASSERT_GT(bg->textureWidth(), 0);
        EXPECT_DOUBLE_EQ(bg->scaleX, bg->scaleY);
        // The 1e-9 absorbs rounding on the side where the picture fits exactly.
        EXPECT_GE(bg->scaleX * bg->textureWidth(), w * InitGame::RESCALE_REVERSE - 1e-9);
        EXPECT_GE(bg->scaleY * bg->textureHeight(), h * InitGame::RESCALE_REVERSE - 1e-9);
        EXPECT_EQ(bg->cameraGroup, 2u);
        menu.cleanUp();
    }
}

TEST_F(MainMenuTest, OnAFirstLaunchContinueIsHalfVisibleAndDoesNothing) {
    MainMenu menu;
    EXPECT_DOUBLE_EQ(menu.continueButton()->alpha(), 0.5);
    tapAt(MainMenu::CONTINUE_X, MainMenu::CONTINUE_Y);
    EXPECT_TRUE(loads.empty());
    EXPECT_FALSE(menu.cleanedUp());
    menu.cleanUp();
}

TEST_F(MainMenuTest, ContinueLoadsTheLastSlotAndLeavesOnceAPlayerExists) {
    // Stored before the menu is built, because the button's opacity is checked straight after
    // construction.
    eng::KeyValueStore::open("lastsave")->set("lastGame", eng::Value(2));
    bool player = false;
    // Reads the local by reference, so flipping it changes the outcome of the second tap on the
    // same menu.
    KitServices::hooks().playerExists = [&] { return player; };
    MainMenu menu;
    EXPECT_DOUBLE_EQ(menu.continueButton()->alpha(), 1);
    tapAt(MainMenu::CONTINUE_X, MainMenu::CONTINUE_Y);
    EXPECT_EQ(loads, std::vector<int>({2}));
    EXPECT_FALSE(menu.cleanedUp()) << "no player record was loaded";
    player = true;
    tapAt(MainMenu::CONTINUE_X, MainMenu::CONTINUE_Y);
    EXPECT_TRUE(menu.cleanedUp());
    EXPECT_EQ(menu.background(), nullptr);
}

TEST_F(MainMenuTest, PlayOpensTheSaveSlotWindowAndMainMenuBringsTheButtonsBack) {
    MainMenu menu;
    auto background = menu.background();
    tapAt(MainMenu::PLAY_X, MainMenu::PLAY_Y);
    // The buttons are dropped here, not just hidden, so they have to be fetched from the menu
    // again after the window closes.
    EXPECT_EQ(menu.playButton(), nullptr);
    ASSERT_NE(menu.loadGameWindow(), nullptr);
    auto* back = menu.loadGameWindow()->mainMenuButton();
    // The tap takes away the window that owns this button, so the pointer is not used afterwards.
    tapAt(back->x(), back->y());
    EXPECT_EQ(menu.loadGameWindow(), nullptr);
    ASSERT_NE(menu.playButton(), nullptr);
    EXPECT_EQ(menu.background(), background);
    EXPECT_EQ(menu.creditsButton()->caption()->text(), "CREDITS");
    engine->runFrame();  // the closed window is released after the dispatch
    menu.cleanUp();
}

TEST_F(MainMenuTest, SettingsHideCreditsAndClosingRebuildsNothingThatExists) {
    MainMenu menu;
    // Kept to compare identity: unlike the save-slot window, the settings leave the Play button
    // standing.
    PlainButton* play = menu.playButton();
    tapAt(MainMenu::SETTINGS_X, MainMenu::SETTINGS_Y);
    EXPECT_TRUE(SettingsScreen::OPEN);
    // Credits is hidden by taking its node off the root; the button object itself stays.
    EXPECT_EQ(menu.creditsButton()->node()->parent(), nullptr);
    tapAt(SettingsScreen::CLOSE_X, SettingsScreen::CLOSE_Y);  // the settings screen's close mark
    EXPECT_FALSE(SettingsScreen::OPEN);
    EXPECT_EQ(menu.playButton(), play);
    EXPECT_EQ(menu.creditsButton()->node()->parent(), engine->root().get());
    // No frame has run since the close, so the node is back on the root but still fully
    // transparent.
    EXPECT_DOUBLE_EQ(menu.creditsButton()->node()->alpha, 0);
    engine->runFrame();
    menu.cleanUp();
}

TEST_F(MainMenuTest, CreditsOpensThePageAndLeavesTheTitleAlone) {
    MainMenu menu;
    tapAt(MainMenu::CREDITS_X, MainMenu::CREDITS_Y);
    EXPECT_TRUE(CreditsPage::OPEN);
    EXPECT_NE(menu.playButton(), nullptr);
    tapAt(CreditsPage::CLOSE_X, CreditsPage::CLOSE_Y);
    EXPECT_FALSE(CreditsPage::OPEN);
    menu.cleanUp();
    // A repeated clean-up must do no harm.
    menu.cleanUp();
}

}  // namespace
