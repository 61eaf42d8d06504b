#pragma once
// A dark smoke puff.
#include "effects/SpriteEffectBase.h"

class DarkSmoke : public SpriteEffectBase {
public:
    DarkSmoke(const eng::NodePtr& aParent, double aX, double aY);
};
