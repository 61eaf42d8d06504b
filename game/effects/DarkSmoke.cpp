/*
 * Sets up one sprite and leaves its motion to the caller.
 */
#include "effects/DarkSmoke.h"

DarkSmoke::DarkSmoke(const eng::NodePtr& aParent, double aX, double aY) : SpriteEffectBase(aParent, aX, aY) {
    setSprite("clipSmokeDark1", "clipSmokeDark1");
}
