#pragma once
// The game screens over a real player record and real save slots in a fresh data directory, on a
// headless engine with the interface camera: taps in design units, the storage thread settled by
// hand, the world's entry counted, and screenshots kept beside the test binary for a look.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/Engine.h"
#include "engine/scene/Camera.h"
#include "engine/text/Fonts.h"
#include "game/player/PlayerTestWorld.h"
#include "inter/kit/KitServices.h"
#include "inter/MainMenu.h"
#include "inter/SettingsScreen.h"
#include "inter/CreditsPage.h"
#include "inter/questlog/QuestLog.h"
#include "utils/base/InitGame.h"
#include "utils/base/MapGate.h"
#include "utils/media/MusicManager.h"

namespace screenstest {

class ScreensTest : public playertest::PlayerTest {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        playertest::PlayerTest::SetUp();
        KitServices::resetForTests();
        MainMenu::resetForTests();
        InitGame::resetForTests();
        InitGame::STAGE_WIDTH = 960;
        MapBase::STAGE_HEIGHT = 640;
        MapGate::ALLOW_INPUT = true;
        SettingsScreen::OPEN = CreditsPage::OPEN = QuestLog::QUESTLOGOPEN = false;
        // What applying the settings reaches.
        GameStateHooks::toggleMusic = [this] { ++musicToggles; };
        GameStateHooks::setSoundsAllowed = [this](std::int32_t v) { soundsAllowed = v; };
        GameStateHooks::enterWorld = [this] { ++worldsEntered; };
        eng::AppOptions o;
        o.headless = true;
        engine = std::make_unique<eng::Engine>(o);
        ASSERT_TRUE(engine->init());
        camera = eng::Camera::create(2, 1);
        engine->root()->addChild(camera);
    }
    void TearDown() override {
        engine->root()->removeAllChildren();
        MusicManager::reset();
        MainMenu::resetForTests();
        playertest::PlayerTest::TearDown();
        eng::MainQueue::instance().drain();
        engine.reset();
        eng::Fonts::closeAll();
        KitServices::resetForTests();
        InitGame::resetForTests();
        InitGame::STAGE_WIDTH = MapBase::STAGE_HEIGHT = 0;
        MapGate::ALLOW_INPUT = true;
        MapBase::MAP_ACTIVE = false;
        PlayerDataWithQuests::questLogOpen = nullptr;
    }
    void tap(double x, double y) {
        eng::Point p = engine->designToDevice(x, y);
        engine->injectTouch(eng::TouchPhase::Began, p.x, p.y);
        engine->injectTouch(eng::TouchPhase::Ended, p.x, p.y);
    }
    // The design position of a node's origin (its parents' offsets and scales applied).
    static std::pair<double, double> designPos(const eng::NodePtr& n) {
        double x = 0, y = 0;
        for (eng::Node* at = n.get(); at; at = at->parent()) {
            x = x * at->scaleX + at->x;
            y = y * at->scaleY + at->y;
        }
        return {x, y};
    }
    void tapNode(const eng::NodePtr& n) {
        auto [x, y] = designPos(n);
        tap(x, y);
    }
    void shot(const std::string& name) {
        engine->runFrame();
        std::filesystem::path dir = std::filesystem::path(ZV_BIN_DIR).parent_path() / "test-shots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(engine->screenshot((dir / (name + ".png")).string()));
    }

    std::unique_ptr<eng::Engine> engine;
    eng::CameraPtr camera;
    int musicToggles = 0, worldsEntered = 0;
    std::int32_t soundsAllowed = 0;
};

}  // namespace screenstest
