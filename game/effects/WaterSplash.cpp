/*
 * The frame callback captures nothing and works on the state passed to it, so it does not depend
 * on the WaterSplash object.
 */
#include "effects/WaterSplash.h"

#include "engine/core/Log.h"

const AtlasEffectClip::Look WaterSplash::LOOK = {"watersplashclip", "WaterSplash", "WaterSplashXML", "waterSplashInner", 2, 2, 1, true, 20, 2, false, true};

WaterSplash::WaterSplash(const eng::NodePtr& aParent, double aX, double aY) : AtlasEffectClip(LOOK, aParent, aX, aY) {
    onFrames([](const StatePtr& s, int f) {
        if (f != 8) return;
        dropFrames(s);
        remove(s, false);
    });
}
