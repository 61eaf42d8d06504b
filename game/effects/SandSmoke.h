#pragma once
// A sandy dust puff.
#include "effects/SpriteEffectBase.h"

class SandSmoke : public SpriteEffectBase {
public:
    SandSmoke(const eng::NodePtr& aParent, double aX, double aY);
};
