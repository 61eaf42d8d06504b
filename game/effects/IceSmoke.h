#pragma once
// A pale icy mist puff.
#include "effects/SpriteEffectBase.h"

class IceSmoke : public SpriteEffectBase {
public:
    IceSmoke(const eng::NodePtr& aParent, double aX, double aY);
};
