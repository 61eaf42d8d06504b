#pragma once
// A jet of water at the target.
#include "effects/MoveComposition.h"

class MoveWatergun : public MoveComposition {
public:
    MoveWatergun(const eng::NodePtr& aParent, double aScaleX);
};
