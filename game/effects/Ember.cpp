/*
 * Shows a flame from an atlas with the settings in LOOK, with no frame handler or report.
 */
#include "effects/Ember.h"

#include "engine/core/Log.h"

const AtlasEffectClip::Look Ember::LOOK = {"flameclip", "Flame", "FlameXML", "flame test1 instance 1", 2, 2, 2, true, 15, 0, true, true};

Ember::Ember(const eng::NodePtr& aParent, double aX, double aY) : AtlasEffectClip(LOOK, aParent, aX, aY) {
}
