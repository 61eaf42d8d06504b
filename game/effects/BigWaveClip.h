#pragma once
// A breaking wave (its composition moves and removes it).
#include <functional>

#include "effects/AtlasEffectClip.h"

class BigWaveClip : public AtlasEffectClip {
public:
    static const Look LOOK;
    BigWaveClip(const eng::NodePtr& aParent, double aX, double aY);
};
