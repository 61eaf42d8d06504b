#pragma once
// A blaze that shoots up from its base, stands a moment and goes out (it starts that motion itself).
#include "effects/SpriteEffectBase.h"

class BlazeClip : public SpriteEffectBase {
public:
    BlazeClip(const eng::NodePtr& aParent, double aX, double aY);
};
