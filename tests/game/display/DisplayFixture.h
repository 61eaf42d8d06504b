#pragma once
// A headless engine with an interface camera, the creature test data set, a move-animation
// library of hand-made strings, species pictures of one colour each, and a sound log: the side
// views and effects are stepped frame by frame (10 ms each).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../creatureinfo/CreatureTestWorld.h"
#include "AnimationStrings.h"
#include "creatureinfo/sideview/SideviewCreature.h"
#include "effects/AtlasEffectClip.h"
#include "effects/MoveComposition.h"
#include "effects/SpriteEffectBase.h"
#include "engine/app/Engine.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/gfx/TextureRegistry.h"
#include "engine/scene/Camera.h"
#include "library/CreatureLibraryData.h"
#include "library/MovesAnimLibrary.h"
#include "utils/media/SoundManager.h"

namespace displaytest {

// The animations of the test library: the hit reaction and the test moves' "hit".
inline std::string animText(const std::vector<StepSpec>& aSteps, const std::string& aName) {
    return animation(aSteps, aName).substr(3);
}

class DisplayFixture : public creaturetest::CreatureTest {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        creaturetest::CreatureTest::SetUp();
        backend = std::make_shared<eng::RecordingBackend>();
        previousAudio = eng::AudioBackend::install(backend);
        SoundManager::resetForTests();
        SoundManager::readSoundSetting = [] { return true; };
        eng::AppOptions o;
        o.headless = true;
        o.fixedStepMs = 10;
        engine = std::make_unique<eng::Engine>(o);
        ASSERT_TRUE(engine->init());
        camera = eng::Camera::create(2, 1);
        engine->root()->addChild(camera);
        field = eng::Node::create();
        field->cameraGroup = 2;
        engine->root()->addChild(field);

        zvtools::ZipWriter zip;
        // The hit reaction: a shake back and forth with a flash at its first step.
        zip.add("2 hit.an", Compressor::LegacyCompress(animText(
                                {StepSpec{{-60, 0, 80, 80, 10}, "", 0}, StepSpec{{0, 0, 80, 80, 10}, "3$100$-20"}}, "2 hit")));
        // The test moves' animation: a lunge with the hit at step 2 and a flash after it.
        zip.add("hit.an", Compressor::LegacyCompress(animText({StepSpec{{300, 0, 100, 100, 10}},
                                                               StepSpec{{600, 0, 100, 100, 10}, "1$560$-110", 1},
                                                               StepSpec{{0, 0, 150, 150, 10}}},
                                                              "hit")));
        anims = std::make_unique<MovesAnimLibrary>(
            std::make_shared<ZipArchiveReader>(std::make_shared<const std::string>(zip.finish())));

        CreatureLibraryData::sideViewSource = [](const std::string& aName) -> eng::TexturePtr {
            auto& reg = eng::Engine::current()->textures();
            if (auto t = reg.get(aName)) return t;
            return reg.createSolid(aName, 120, 100, 0xFF6DAF3Cu);
        };
    }
    void TearDown() override {
        run(8);  // every effect and animation ends
        EXPECT_EQ(MoveComposition::activeCount(), 0);
        CreatureLibraryData::sideViewSource = nullptr;
        anims.reset();
        field->removeFromParent();
        field.reset();
        engine->root()->removeAllChildren();
        engine.reset();
        SoundManager::resetForTests();
        SoundManager::readSoundSetting = nullptr;
        eng::AudioBackend::install(previousAudio);
        creaturetest::CreatureTest::TearDown();
    }
    void run(double aSeconds) {
        const int frames = static_cast<int>(aSeconds * 100 + 0.5);
        for (int i = 0; i < frames; ++i) engine->runFrame();
    }
    std::shared_ptr<SideviewCreature> view(const std::shared_ptr<CreatureData>& aRecord) {
        auto v = std::make_shared<SideviewCreature>(field);
        v->setCreatureData(aRecord);
        return v;
    }
    // Names of the sounds played so far, in order.
    std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        for (auto& c : backend->callsOf("play")) out.push_back(c.clip);
        return out;
    }
    std::unique_ptr<eng::Engine> engine;
    eng::CameraPtr camera;
    eng::NodePtr field;
    std::unique_ptr<MovesAnimLibrary> anims;
    std::shared_ptr<eng::RecordingBackend> backend;
    std::shared_ptr<eng::AudioBackend> previousAudio;
};

// Every log line a side view sends.
struct ViewLog {
    explicit ViewLog(SideviewCreatureBase& aView) : view(aView) {
        for (const std::string& t : {std::string("bt_entity_log_event"), std::string("ce_domove"),
                                     std::string("ce_setmove"), std::string("ce_creaturecaught"), std::string("complete")})
            aView.addEventListener(t, this, "log", [this](const eng::Event& e) {
                types.push_back(e.type);
                if (e.type == "bt_entity_log_event") lines.push_back(e.param("text").asString());
                if (e.type == "ce_domove") hits.push_back(e.param("hit").asBool());
            });
    }
    ~ViewLog() { view.removeListenersOf(this); }
    int count(const std::string& aType) const {
        int n = 0;
        for (auto& t : types) n += t == aType;
        return n;
    }
    SideviewCreatureBase& view;
    std::vector<std::string> types, lines;
    std::vector<bool> hits;
};

}  // namespace displaytest
