#pragma once
// A vine bursting from the ground: at frame 14 it slows to 5 frames a second, at frame 15 it
// stops, and 1.5 s after it was made it removes itself.
#include <functional>

#include "effects/AtlasEffectClip.h"

class OvergrowthClip : public AtlasEffectClip {
public:
    static const Look LOOK;
    OvergrowthClip(const eng::NodePtr& aParent, double aX, double aY, double aXScale = 1, double aYScale = 1, int aFramesPerSecond = 20);
};
