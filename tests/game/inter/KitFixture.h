/*
 * Gives each test a new engine and puts the static state of the kit services, menu, stage size,
 * map gate and dialog flag to known values first. Derived tests set their hooks after SetUp(),
 * since it resets them, and drive widgets through tap() and step().
 */
#pragma once
// A headless engine with an interface camera, for the widget tests: taps in design units and
// tween steps by hand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/app/Engine.h"
#include "engine/scene/Camera.h"
#include "inter/kit/KitServices.h"
#include "inter/MainMenu.h"
#include "inter/kit/DialogBase.h"
#include "maps/MapBase.h"
#include "utils/base/InitGame.h"
#include "utils/base/MapGate.h"
#include "utils/media/MusicManager.h"
#include "engine/audio/Audio.h"
#include "engine/text/Fonts.h"

class KitFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 keeps a driver already chosen in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        KitServices::resetForTests();
        MainMenu::resetForTests();
        InitGame::resetForTests();
        InitGame::STAGE_WIDTH = 960;
        MapBase::STAGE_HEIGHT = 640;
        MapGate::ALLOW_INPUT = true;
        DialogBase::DIALOG_OPEN = false;
        eng::AppOptions o;
        o.headless = true;
        engine = std::make_unique<eng::Engine>(o);
        ASSERT_TRUE(engine->init());
        camera = eng::Camera::create(2, 1);
        engine->root()->addChild(camera);
    }
    void TearDown() override {
        MusicManager::reset();
        MainMenu::resetForTests();
        // The scene is emptied while the engine still exists; the fonts are closed only after the
        // engine has gone.
        engine->root()->removeAllChildren();
        engine.reset();
        eng::Fonts::closeAll();
        KitServices::resetForTests();
        InitGame::resetForTests();
        InitGame::STAGE_WIDTH = 0;
        MapBase::STAGE_HEIGHT = 0;
    }
    // A tap (down, then up) at a point of the design screen.
    void tap(double x, double y) {
        // Touches are injected in device coordinates, so the design point is converted first. Both
        // phases use the same point, which makes it a tap without movement.
        eng::Point p = engine->designToDevice(x, y);
        engine->injectTouch(eng::TouchPhase::Began, p.x, p.y);
        engine->injectTouch(eng::TouchPhase::Ended, p.x, p.y);
    }
    void step(double seconds) { engine->tweens().step(seconds); }

    std::unique_ptr<eng::Engine> engine;
    eng::CameraPtr camera;
};
