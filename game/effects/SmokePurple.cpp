/*
 * Sets up a sprite effect named clipSmokePurple that uses clipPurpleSmoke1.
 */
#include "effects/SmokePurple.h"

SmokePurple::SmokePurple(const eng::NodePtr& aParent, double aX, double aY) : SpriteEffectBase(aParent, aX, aY) {
    setSprite("clipSmokePurple", "clipPurpleSmoke1");
}
