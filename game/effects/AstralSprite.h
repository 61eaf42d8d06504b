#pragma once
// A glowing astral star that turns while it grows and shrinks (it starts that motion itself).
#include "effects/SpriteEffectBase.h"

class AstralSprite : public SpriteEffectBase {
public:
    AstralSprite(const eng::NodePtr& aParent, double aX, double aY);
};
