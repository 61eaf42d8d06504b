#pragma once
// A big flame, scaled by the multiplier given (its composition removes it).
#include <functional>

#include "effects/AtlasEffectClip.h"

class LargerEmber : public AtlasEffectClip {
public:
    static const Look LOOK;
    LargerEmber(const eng::NodePtr& aParent, double aX, double aY, double aScale);
};
