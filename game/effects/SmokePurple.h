#pragma once
// A purple smoke puff.
#include "effects/SpriteEffectBase.h"

class SmokePurple : public SpriteEffectBase {
public:
    SmokePurple(const eng::NodePtr& aParent, double aX, double aY);
};
