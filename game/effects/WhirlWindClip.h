#pragma once
// A whirlwind (its composition moves and removes it).
#include <functional>

#include "effects/AtlasEffectClip.h"

class WhirlWindClip : public AtlasEffectClip {
public:
    static const Look LOOK;
    WhirlWindClip(const eng::NodePtr& aParent, double aX, double aY);
};
