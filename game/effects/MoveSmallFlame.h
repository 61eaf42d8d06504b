#pragma once
// A flame on the target over rising smoke.
#include "effects/MoveComposition.h"

class MoveSmallFlame : public MoveComposition {
public:
    MoveSmallFlame(const eng::NodePtr& aParent, double aScaleX);
};
