#pragma once
// A whirlwind sweeps across the field.
#include "effects/MoveComposition.h"

class MoveGust : public MoveComposition {
public:
    MoveGust(const eng::NodePtr& aParent, double aScaleX);
};
