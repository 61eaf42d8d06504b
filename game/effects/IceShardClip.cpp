/*
 * Sets up one sprite and turns it, skipping the turn when there is no sprite.
 */
#include "effects/IceShardClip.h"

IceShardClip::IceShardClip(const eng::NodePtr& aParent, double aX, double aY, double aRotation) : SpriteEffectBase(aParent, aX, aY) {
    setSprite("IceShardClip", "clipIceDrill");
    if (sprite()) sprite()->rotation = aRotation;
}
