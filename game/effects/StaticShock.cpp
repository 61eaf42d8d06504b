/*
 * Builds an atlas clip from LOOK and sets its removal time in the constructor, so making one is
 * enough.
 */
#include "effects/StaticShock.h"

#include "engine/core/Log.h"

const AtlasEffectClip::Look StaticShock::LOOK = {"staticschock", "StaticShock", "StaticShockXML", "static shock2a instance 1", 2, 2, 2, true, 20, 0, true, true};

StaticShock::StaticShock(const eng::NodePtr& aParent, double aX, double aY) : AtlasEffectClip(LOOK, aParent, aX, aY) {
    removeAfter(0.5);
}
