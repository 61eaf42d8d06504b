/*
 * Sets up a sprite effect with clipMudSmoke1 for both names.
 */
#include "effects/MudSmoke.h"

MudSmoke::MudSmoke(const eng::NodePtr& aParent, double aX, double aY) : SpriteEffectBase(aParent, aX, aY) {
    setSprite("clipMudSmoke1", "clipMudSmoke1");
}
