#pragma once
// An arcane flame on the target over a rising mist.
#include "effects/MoveComposition.h"

class MoveArcaneFlame : public MoveComposition {
public:
    MoveArcaneFlame(const eng::NodePtr& aParent, double aScaleX);
};
