/*
 * Sets up one sprite, then starts its motion from the constructor.
 */
#include "effects/BlazeClip.h"

BlazeClip::BlazeClip(const eng::NodePtr& aParent, double aX, double aY) : SpriteEffectBase(aParent, aX, aY) {
    setSprite("blazeclip", "clipFirePillar1");
    scaleInYAndFadeOut();
}
