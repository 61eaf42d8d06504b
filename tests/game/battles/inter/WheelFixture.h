#pragma once
// A headless engine for the wheel and lesson tests: taps anywhere, tweens stepped by hand, and
// the sounds the wheels ask for read back from the trace (no sound is packed here).
#include <string>
#include <vector>

#include "../../inter/KitFixture.h"
#include "engine/core/Log.h"
#include "utils/base/LastMouseAction.h"
#include "utils/media/SoundManager.h"
#include "utils/base/TutorialManager.h"

class WheelFixture : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        SoundManager::resetForTests();
        SoundManager::sounds().soundsAllowed = 2;
        TutorialManager::WANTED_CLICK = 0;
        LastMouseAction::allowPause();
        parent = eng::Node::create();
        engine->root()->addChild(parent);
    }
    void TearDown() override {
        parent.reset();
        SoundManager::resetForTests();
        TutorialManager::WANTED_CLICK = 0;
        KitFixture::TearDown();
    }
    void tapAnywhere() { tap(300, -250); }
    // The sounds asked for since the capture began, in order.
    std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        const std::string p = "Unplayable Sound: ";
        for (auto& l : trace.lines())
            if (l.rfind(p, 0) == 0) out.push_back(l.substr(p.size()));
        return out;
    }

    eng::TraceCapture trace;
    eng::NodePtr parent;
};
