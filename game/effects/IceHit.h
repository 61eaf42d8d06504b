#pragma once
// A burst of ice; at frame 5 it removes itself and then reports once.
#include <functional>

#include "effects/AtlasEffectClip.h"

class IceHit : public AtlasEffectClip {
public:
    static const Look LOOK;
    IceHit(const eng::NodePtr& aParent, double aX, double aY, std::function<void()> aOnComplete);
};
