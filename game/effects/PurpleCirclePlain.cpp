/*
 * Sets up the hoop's sprite and lowers its default scale to 0.1.
 */
#include "effects/PurpleCirclePlain.h"

PurpleCirclePlain::PurpleCirclePlain(const eng::NodePtr& aParent, double aX, double aY) : SpriteEffectBase(aParent, aX, aY) {
    setSprite("clipEnlargedPurpleHoop1", "clipEnlargedPurpleHoop1");
    defaultScale(0.1);
}
