/*
 * Gives an atlas clip the caller's scale and speed, then lets a frame handler slow and stop it
 * while a timer sees to its removal.
 */
#include "effects/OvergrowthClip.h"

#include "creatureinfo/CreatureTweens.h"
#include "engine/core/Log.h"

const AtlasEffectClip::Look OvergrowthClip::LOOK = {"overgrowth", "OvergrowthPNG", "OvergrowthXML", "overgrowthInner instance 1", 1, 1, 2, false, 20, 0, true, true};

OvergrowthClip::OvergrowthClip(const eng::NodePtr& aParent, double aX, double aY, double aXScale, double aYScale, int aFramesPerSecond) : AtlasEffectClip(LOOK, aParent, aX, aY) {
    if (auto& c = transform()) {
        c->scaleX = aXScale;
        c->scaleY = aYScale;
        c->setFrameRate(aFramesPerSecond);
    }
    removeAfter(1.5);
    onFrames([](const StatePtr& s, int f) {
        eng::trace(std::to_string(f));
        if (!s->clip) return;
        // At 5 frames a second this frame stays for 0.2 s. Even a vine running at 16 gets here in
        // about 0.9 s, so it stands still before the timer removes it.
        if (f == 14) s->clip->setFrameRate(5);
        if (f == 15) s->clip->stop();
    });
}
