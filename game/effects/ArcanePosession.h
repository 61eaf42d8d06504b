#pragma once
// A shadowy arcane flame (its composition removes it).
#include <functional>

#include "effects/AtlasEffectClip.h"

class ArcanePosession : public AtlasEffectClip {
public:
    static const Look LOOK;
    ArcanePosession(const eng::NodePtr& aParent, double aX, double aY);
};
