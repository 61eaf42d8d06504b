#pragma once
// A splash; at frame 8 it removes itself (its atlas stays).
#include <functional>

#include "effects/AtlasEffectClip.h"

class WaterSplash : public AtlasEffectClip {
public:
    static const Look LOOK;
    WaterSplash(const eng::NodePtr& aParent, double aX, double aY);
};
