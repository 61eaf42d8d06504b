#pragma once
// A lightning bolt strikes the target.
#include "effects/MoveComposition.h"

class MoveLightningStrike : public MoveComposition {
public:
    MoveLightningStrike(const eng::NodePtr& aParent, double aScaleX);
};
