#pragma once
// Crackling sparks; they remove themselves after 0.5 s.
#include <functional>

#include "effects/AtlasEffectClip.h"

class StaticShock : public AtlasEffectClip {
public:
    static const Look LOOK;
    StaticShock(const eng::NodePtr& aParent, double aX, double aY);
};
