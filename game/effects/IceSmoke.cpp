/*
 * Sets up one sprite and starts no motion of its own.
 */
#include "effects/IceSmoke.h"

IceSmoke::IceSmoke(const eng::NodePtr& aParent, double aX, double aY) : SpriteEffectBase(aParent, aX, aY) {
    setSprite("clipIceSmoke1", "clipIceSmoke1");
}
