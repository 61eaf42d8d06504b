#pragma once
// A flame on the target (its composition removes it).
#include <functional>

#include "effects/AtlasEffectClip.h"

class Ember : public AtlasEffectClip {
public:
    static const Look LOOK;
    Ember(const eng::NodePtr& aParent, double aX, double aY);
};
