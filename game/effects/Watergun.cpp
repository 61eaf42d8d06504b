/*
 * Plays the atlas clip described by LOOK and has its removal time set as it is constructed.
 */
#include "effects/Watergun.h"

#include "engine/core/Log.h"

const AtlasEffectClip::Look Watergun::LOOK = {"watergun", "Watergun", "WatergunXML", "watercanon 1 instance 1", 2, 2, 2, true, 20, 0, true, true};

Watergun::Watergun(const eng::NodePtr& aParent, double aX, double aY) : AtlasEffectClip(LOOK, aParent, aX, aY) {
    removeAfter(1.0);
}
