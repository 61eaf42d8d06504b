/*
 * Shows a large flame from an atlas and sizes it on construction.
 */
#include "effects/LargerEmber.h"

#include "creatureinfo/CreatureTweens.h"
#include "engine/core/Log.h"

const AtlasEffectClip::Look LargerEmber::LOOK = {"largerflameclip", "LargerFlamePNG", "LargerFlameXML", "shadow 1 instance 1", 1, 1, 1.2, true, 25, 0, true, true};

LargerEmber::LargerEmber(const eng::NodePtr& aParent, double aX, double aY, double aScale) : AtlasEffectClip(LOOK, aParent, aX, aY) {
    // Assigned, not multiplied into the present scale: aScale 1.5 gives 1.5 on both axes.
    if (auto& c = transform()) c->scaleX = c->scaleY = aScale;
}
