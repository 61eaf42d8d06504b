#pragma once
// A lightning bolt; at frame 6 it fades out over 0.5 s and then reports once.
#include <functional>

#include "effects/AtlasEffectClip.h"

class LightningStrike : public AtlasEffectClip {
public:
    static const Look LOOK;
    LightningStrike(const eng::NodePtr& aParent, double aX, double aY, std::function<void()> aOnComplete);
};
