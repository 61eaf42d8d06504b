/*
 * Puts a ranch test on its own headless engine, with a camera and a player record, and turns
 * design-unit positions into injected touches. SetUp resets the shared statics before the engine
 * starts, then wires the currency hooks and stores one record in both rec and PlayerData::ref.
 * TearDown goes the other way: the scene and the record are let go while the engine still exists,
 * then the engine itself. Tests advance tweens by hand through step.
 */
#pragma once
// A player record in a temporary data directory with a headless engine and the interface camera,
// for driving the ranch's screens with taps and drags in design units.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/app/Engine.h"
#include "engine/scene/Camera.h"
#include "engine/text/Fonts.h"
#include "game/player/PlayerTestWorld.h"
#include "inter/kit/KitServices.h"
#include "inter/MainMenu.h"
#include "inter/kit/DialogBase.h"
#include "maps/MapBase.h"
#include "utils/base/InitGame.h"
#include "utils/base/MapGate.h"
#include "utils/media/MusicManager.h"
#include "support/ShotDir.h"

class RanchViewTest : public playertest::PlayerTest {
protected:
    void SetUp() override {
        // The last argument 0 keeps a value that is already in the environment, so a run can pick
        // other drivers from outside. All three must be set before the engine's init.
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
        DialogBase::DIALOG_OPEN = false;
        eng::AppOptions o;
        o.headless = true;
        engine = std::make_unique<eng::Engine>(o);
        ASSERT_TRUE(engine->init());
        camera = eng::Camera::create(2, 1);
        engine->root()->addChild(camera);
        // The balance as the game wires it: the record's Zenthi Dollars, never below 0.
        KitServices::hooks().hardCurrency = [] {
            return PlayerData::ref ? static_cast<int>(PlayerData::ref->hardCurrency()) : 0;
        };
        // Spending 4 from 10 leaves 6, and spending 4 from 3 leaves 0. The hook reports no
        // refusal, so a caller has to compare the balance with the price first.
        KitServices::hooks().spendHardCurrency = [](int aAmount) {
            auto& p = PlayerData::ref;
            if (!p || aAmount <= 0) return;
            p->setHardCurrency(p->hardCurrency() > aAmount ? p->hardCurrency() - aAmount : 0);
        };
        GameStateUtility::GAME_STATE_INDEX = 1;
        rec = PlayerData::create();
        // Both pointers own the same record. A test that loads another one has to replace both, or
        // the old record stays alive through the one left behind.
        PlayerData::ref = rec;
        rec->loadCreaturesFromString("", true, false, 0);
    }
    // This also runs after a failed assertion in SetUp, so the engine and the record are tested
    // before use.
    void TearDown() override {
        if (engine) engine->root()->removeAllChildren();
        if (PlayerData::ref) PlayerData::ref->cleanUp();
        PlayerData::ref.reset();
        rec.reset();
        MusicManager::reset();
        MainMenu::resetForTests();
        engine.reset();
        eng::Fonts::closeAll();
        KitServices::resetForTests();
        InitGame::resetForTests();
        InitGame::STAGE_WIDTH = 0;
        MapBase::STAGE_HEIGHT = 0;
        MapGate::ALLOW_INPUT = true;
        playertest::PlayerTest::TearDown();
    }
    void tap(double x, double y) {
        eng::Point p = engine->designToDevice(x, y);
        engine->injectTouch(eng::TouchPhase::Began, p.x, p.y);
        engine->injectTouch(eng::TouchPhase::Ended, p.x, p.y);
    }
    // Sends two moves, at the halfway point and at the end, so a dragged node gets a position
    // between start and drop.
    void drag(double x0, double y0, double x1, double y1) {
        eng::Point a = engine->designToDevice(x0, y0), b = engine->designToDevice(x1, y1);
        engine->injectTouch(eng::TouchPhase::Began, a.x, a.y);
        engine->injectTouch(eng::TouchPhase::Moved, (a.x + b.x) / 2, (a.y + b.y) / 2);
        engine->injectTouch(eng::TouchPhase::Moved, b.x, b.y);
        engine->injectTouch(eng::TouchPhase::Ended, b.x, b.y);
    }
    // Moves tweens only. Tickers on TickTimer need their own onFrame calls.
    void step(double seconds) { engine->tweens().step(seconds); }
    // Writes a picture of the screen for a look by eye, under the test shots.
    void shoot(const std::string& aName) {
        const std::filesystem::path d = support::shotDir("ranch");
        ASSERT_TRUE(engine->screenshot((d / ("ranch-" + aName + ".png")).string()));
    }

    std::shared_ptr<PlayerData> rec;
    std::unique_ptr<eng::Engine> engine;
    eng::CameraPtr camera;
};
