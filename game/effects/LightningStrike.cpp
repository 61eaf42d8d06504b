/*
 * Plays an atlas clip, traces its opening frames and hands over to the shared fade at frame 6.
 * Later frames pass neither test, so they do nothing here.
 */
#include "effects/LightningStrike.h"

#include "engine/core/Log.h"

const AtlasEffectClip::Look LightningStrike::LOOK = {"LightningStrike", "LightningStrike", "LightningStrikeXML", "lightning1 instance 1", 2, 2, 2, true, 15, 0, false, true};

LightningStrike::LightningStrike(const eng::NodePtr& aParent, double aX, double aY, std::function<void()> aOnComplete) : AtlasEffectClip(LOOK, aParent, aX, aY) {
    _s->completion = std::move(aOnComplete);
    onFrames([](const StatePtr& s, int f) {
        if (f <= 6) eng::trace("Frame: " + std::to_string(f));
        if (f == 6) fadeAndReport(s);
    });
}
