#pragma once
// A jet of water; it removes itself after 1 s.
#include <functional>

#include "effects/AtlasEffectClip.h"

class Watergun : public AtlasEffectClip {
public:
    static const Look LOOK;
    Watergun(const eng::NodePtr& aParent, double aX, double aY);
};
