// Headless pictures of two side views in a battle-like scene, mid-animation, with the game's own
// species, move animations and effect atlases. The pictures go to $ZV_SHOT_DIR when it is set
// (to look at them), else to a fresh temporary folder.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <memory>

#include "creatureinfo/CreatureData.h"
#include "creatureinfo/CreatureServices.h"
#include "creatureinfo/sideview/SideviewCreature.h"
#include "effects/MoveComposition.h"
#include "engine/app/Engine.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/core/Log.h"
#include "engine/gfx/TextureRegistry.h"
#include "engine/scene/Camera.h"
#include "library/CreatureLibrary.h"
#include "library/CreatureLibraryData.h"
#include "library/MovesAnimLibrary.h"
#include "library/MovesLibrary.h"
#include "utils/media/Assets.h"
#include "utils/media/SoundManager.h"
#include "support/ShotDir.h"

namespace fs = std::filesystem;

namespace {

// Runs a real engine at a fixed step without a window, with the game's own libraries and pictures
// in place of made-up ones. The members form a chain of use, so TearDown() takes them apart in a
// set order.
class SideviewScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 keeps a value that is already in the environment, so a run can still
        // pick another driver from outside.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        eng::setTraceQuiet(true);
        CreatureServices::reset();
        // What install() returns is kept in audio and given back to it in TearDown(), once the
        // engine is gone.
        audio = eng::AudioBackend::install(std::make_shared<eng::RecordingBackend>());
        SoundManager::resetForTests();
        eng::AppOptions o;
        o.headless = true;
        // One frame is 1/60 s of engine time however long it takes to draw. run() relies on this
        // when it turns seconds into frames.
        o.fixedStepMs = 1000.0 / 60;
        engine = std::make_unique<eng::Engine>(o);
        ASSERT_TRUE(engine->init());
        engine->root()->addChild(eng::Camera::create(2, 1));
        creatures = std::make_unique<CreatureLibrary>(false, true);
        moves = std::make_unique<MovesLibrary>(false);
        anims = std::make_unique<MovesAnimLibrary>();
        // The species pictures the content build drew (creatures/<picture name>.png).
        CreatureLibraryData::sideViewSource = [](const std::string& aName) -> eng::TexturePtr {
            auto& reg = eng::Engine::current()->textures();
            // Asking the registry first means a species picture is read from disk once and then
            // shared by the views that show it.
            if (auto t = reg.get(aName)) return t;
            std::ifstream in(Assets::root() / "creatures" / (aName + ".png"), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // A missing file leaves the stream empty, and the caller gets a null texture rather
            // than a decode of nothing.
            if (bytes.empty()) return nullptr;
            return reg.createFromImage(aName, bytes.data(), bytes.size());
        };
        shots = support::shotDir("display");
    }
    void TearDown() override {
        // Six seconds let effects still in flight end by themselves while the libraries and
        // textures they may use exist.
        run(6);
        // The function looks up the current engine, so it is taken away before the engine is
        // destroyed.
        CreatureLibraryData::sideViewSource = nullptr;
        engine->root()->removeAllChildren();
        anims.reset();
        moves.reset();
        creatures.reset();
        engine.reset();
        SoundManager::resetForTests();
        eng::AudioBackend::install(audio);
        CreatureServices::reset();
    }
    void run(double aSeconds) {
        // Adding 0.5 rounds to the nearest frame: 0.35 s is 21 frames even if the product comes
        // out a hair under 21.
        for (int i = 0; i < static_cast<int>(aSeconds * 60 + 0.5); ++i) engine->runFrame();
    }
    // The picture, and how many of its pixels are not the background.
    int shoot(const std::string& aName) {
        const auto path = shots / (aName + ".png");
        EXPECT_TRUE(engine->screenshot(path.string()));
        SDL_Surface* s = engine->capture();
        int drawn = 0;
        // Every fourth pixel of every fourth row is looked at, one in sixteen. A 960 by 640
        // picture gives 240 * 160 = 38400 samples, and the result counts samples.
        for (int y = 0; y < s->h; y += 4)
            for (int x = 0; x < s->w; x += 4) {
                // pitch is the row length in bytes and may include padding, so it is divided by
                // the 4 bytes of a pixel instead of using the width.
                auto p = static_cast<const std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
                // The mask drops alpha, and the colour compared with is that of the test's sky.
                // The two must be changed together or the whole background would count as drawn.
                drawn += (p & 0xFFFFFF) != 0xD8EEF6;
            }
        // The surface from capture() is the caller's to free.
        SDL_FreeSurface(s);
        return drawn;
    }
    std::unique_ptr<eng::Engine> engine;
    std::shared_ptr<eng::AudioBackend> audio;
    std::unique_ptr<CreatureLibrary> creatures;
    std::unique_ptr<MovesLibrary> moves;
    std::unique_ptr<MovesAnimLibrary> anims;
    fs::path shots;
};

TEST_F(SideviewScreenshotTest, ABattleSceneMidAnimation) {
    auto& reg = engine->textures();
    auto sky = eng::Sprite::create(reg.createSolid("test_sky", 960, 640, 0xFFD8EEF6u));
    sky->cameraGroup = 2;
    // Index 0 puts the sky behind everything added to the root after it, the field included.
    engine->root()->addChildAt(sky, 0);
    auto field = eng::Node::create();
    field->cameraGroup = 2;
    engine->root()->addChild(field);
    auto ground = eng::Sprite::create(reg.createSolid("test_ground", 960, 200, 0xFF8FC46Au));
    ground->y = 260;
    field->addChild(ground);

    auto mine = std::make_shared<CreatureData>();
    mine->setCreatureDebugData(1, 1, 12);
    auto wild = std::make_shared<CreatureData>();
    wild->setCreatureDebugData(2, 13, 10);
    // The bits are set before the view is attached, so the icons are already there in the first
    // picture.
    wild->setStatusEffects(CreatureDataBase::STATUS_BURNED | CreatureDataBase::STATUS_POISONED);
    auto player = std::make_shared<SideviewCreature>(field);
    player->setCreatureData(mine);
    player->x(-250);
    player->y(160);
    auto opponent = std::make_shared<SideviewCreature>(field);
    opponent->setCreatureData(wild);
    opponent->flipCreature();
    opponent->x(250);
    opponent->y(100);
    run(0.2);
    const int still = shoot("display_01_still");
    EXPECT_GT(still, 1000) << "both creatures are drawn";

    // A fire move: the lunge, the opponent's reaction at the hit moment and the flame of code 61.
    std::weak_ptr<SideviewCreature> target = opponent;
    // The callback holds the opponent weakly, so an animation still running does not keep that
    // view alive. If it is gone at the hit moment, nothing happens.
    player->doAnimation(anims->getMoveAnim("", "Fireball"), nullptr, [target] {
        if (auto t = target.lock()) t->onHit();
    }, nullptr);
    run(0.35);
    shoot("display_02_lunge");
    run(0.4);
    // The still picture is the baseline: the same scene with the flame over it must cover more of
    // the sky.
    EXPECT_GT(shoot("display_03_flame"), still) << "the effect adds to the picture";
    // The opponent answers with ice: a storm of shards over the player's side.
    opponent->onEnvironmentSpawn(85, 0, 0, nullptr);
    opponent->onEnvironmentSpawn(1, 120, -60, nullptr);
    run(0.5);
    shoot("display_04_hail");
    run(1.0);
    shoot("display_05_after");
    player->cleanUp(true);
    opponent->cleanUp(true);
}

}  // namespace
