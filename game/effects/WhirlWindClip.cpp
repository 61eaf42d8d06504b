/*
 * Only supplies LOOK to the atlas clip base; the constructor adds no timer or frame callback.
 */
#include "effects/WhirlWindClip.h"

#include "engine/core/Log.h"

const AtlasEffectClip::Look WhirlWindClip::LOOK = {"whirlwindclip", "WhirlWind", "WhirlWindXML", "whirlwind 3", 4, 4, 2, true, 16, 0, true, false};

WhirlWindClip::WhirlWindClip(const eng::NodePtr& aParent, double aX, double aY) : AtlasEffectClip(LOOK, aParent, aX, aY) {
}
