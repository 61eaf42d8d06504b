#pragma once
// A big flame on the target over rising smoke.
#include "effects/MoveComposition.h"

class MoveLargerFlame : public MoveComposition {
public:
    MoveLargerFlame(const eng::NodePtr& aParent, double aScaleX, double aScale = 2);
};
