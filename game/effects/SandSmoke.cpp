/*
 * Sets up a sprite effect with clipSandSmoke1 for both names.
 */
#include "effects/SandSmoke.h"

SandSmoke::SandSmoke(const eng::NodePtr& aParent, double aX, double aY) : SpriteEffectBase(aParent, aX, aY) {
    setSprite("clipSandSmoke1", "clipSandSmoke1");
}
