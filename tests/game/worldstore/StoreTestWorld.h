#pragma once
// A headless engine over a player record in a fresh data directory, with a store catalogue, for
// the store and encyclopedia tests: taps in design units, tween steps by hand and screenshots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/Engine.h"
#include "engine/scene/Camera.h"
#include "engine/text/Fonts.h"
#include "events/PlayerEvent.h"
#include "game/inventory/ItemFixtures.h"
#include "game/player/PlayerTestWorld.h"
#include "inter/kit/KitServices.h"
#include "maps/MapBase.h"
#include "utils/media/Assets.h"
#include "utils/base/InitGame.h"
#include "inter/kit/StoreScreenServices.h"
#include "support/ShotDir.h"

namespace storetest {

using itemtest::makeItem;
using I = ItemsManager;

// Item ids of the store catalogue.
constexpr int POTION = 1, REVIVE = 12, CRYSTAL = 34, FOOD = 40, MONSTER = 50, EVO = 60, GEM = 70, FREE = 80;

// Crystals: eight, so the page runs over; a revive item under both BOOSTS and POTIONS; a creature
// item of species 4; a stone with both prices (sold for dollars only); a crystal without a price.
inline std::vector<std::shared_ptr<Item>> storeCatalogue() {
    std::vector<std::shared_ptr<Item>> v;
    v.push_back(makeItem(POTION, {{I::USAGE_RESTOREHEALTH, 30, 0}}, 50));
    v.push_back(makeItem(REVIVE, {{I::USAGE_REVIVE, 50, 0}}, 200));
    for (int id = 30; id < 38; ++id) v.push_back(makeItem(id, {{I::USAGE_CRYSTAL, 0, -1}}, 100 + id));
    v.push_back(makeItem(38, {{I::USAGE_CRYSTAL, 0, -1}}));  // no price: never listed
    v.push_back(makeItem(FOOD, {{I::USAGE_FOOD, 10, 0}}, 20));
    v.push_back(makeItem(MONSTER, {{I::USAGE_MONSTER, 4, 0}}, 0, 5));
    v.push_back(makeItem(EVO, {{I::USAGE_EVOLVECREATURE, 2, 0}}, 300, 7));
    v.push_back(makeItem(GEM, {{I::USAGE_BOOSTXP, 3600, 10}}, 0, 3));
    v.push_back(makeItem(FREE, {{I::USAGE_REPELCREATURES, 10, 60}}));
    v[1]->name = "Revive";
    return v;
}

class StoreTest : public playertest::PlayerTest {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        playertest::PlayerTest::SetUp();
        KitServices::resetForTests();
        InitGame::resetForTests();
        InitGame::STAGE_WIDTH = 960;
        MapBase::STAGE_HEIGHT = 640;
        eng::AppOptions o;
        o.headless = true;
        engine = std::make_unique<eng::Engine>(o);
        ASSERT_TRUE(engine->init());
        camera = eng::Camera::create(2, 1);
        engine->root()->addChild(camera);
        items.reset();
        items = std::make_unique<itemtest::ScopedCatalogue>(storeCatalogue());
        auto& kit = KitServices::hooks();
        kit.playerExists = [] { return PlayerData::ref != nullptr; };
        kit.softCurrency = [] { return PlayerData::ref ? static_cast<int>(PlayerData::ref->softCurrency()) : 0; };
        kit.hardCurrency = [] { return PlayerData::ref ? static_cast<int>(PlayerData::ref->hardCurrency()) : 0; };
        kit.listenCurrency = [](const void* aOwner, bool aPremium, std::function<void(double)> aFn) {
            if (!PlayerData::ref) return;
            const char* type = aPremium ? PlayerEvent::PREMIUM_CURRENCY_CHANGE : PlayerEvent::SOFT_CURRENCY_CHANGE;
            PlayerData::ref->addEventListener(type, aOwner, "CurrencyHolder",
                                              [aFn](const eng::Event& e) { aFn(e.param("old").asNumber()); });
        };
        kit.unlistenCurrency = [](const void* aOwner) {
            if (PlayerData::ref) PlayerData::ref->removeListenersOf(aOwner);
        };
        record = PlayerData::create();
    }
    void TearDown() override {
        engine->tweens().step(5);
        eng::MainQueue::instance().drain();
        engine->root()->removeAllChildren();
        if (PlayerData::ref) PlayerData::ref->cleanUp();
        PlayerData::ref.reset();
        record.reset();
        engine.reset();
        eng::Fonts::closeAll();
        KitServices::resetForTests();
        InitGame::resetForTests();
        InitGame::STAGE_WIDTH = 0;
        MapBase::STAGE_HEIGHT = 0;
        playertest::PlayerTest::TearDown();
    }
    void tap(double x, double y) {
        eng::Point p = engine->designToDevice(x, y);
        engine->injectTouch(eng::TouchPhase::Began, p.x, p.y);
        engine->injectTouch(eng::TouchPhase::Ended, p.x, p.y);
    }
    void step(double seconds) { engine->tweens().step(seconds); }
    int bagCount(int aItem) { return record->hasItem(aItem); }
    // Renders a frame and writes it to build's test output folder; returns the path.
    std::string shot(const std::string& aName) {
        step(1);
        engine->render();
        const std::filesystem::path dir = support::shotDir("store");
        std::string path = (dir / (aName + ".png")).string();
        EXPECT_TRUE(engine->screenshot(path));
        return path;
    }

    std::unique_ptr<eng::Engine> engine;
    eng::CameraPtr camera;
    std::shared_ptr<PlayerData> record;
};

}  // namespace storetest
