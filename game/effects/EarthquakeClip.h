#pragma once
// The ground splitting: at frame 16 it stops, 0.5 s later it removes itself and then reports once
// (when it was given a callback).
#include <functional>

#include "effects/AtlasEffectClip.h"

class EarthquakeClip : public AtlasEffectClip {
public:
    static const Look LOOK;
    EarthquakeClip(const eng::NodePtr& aParent, double aX, double aY, std::function<void()> aOnComplete = nullptr);
};
