#pragma once
// A brown mud splatter.
#include "effects/SpriteEffectBase.h"

class MudSmoke : public SpriteEffectBase {
public:
    MudSmoke(const eng::NodePtr& aParent, double aX, double aY);
};
