#pragma once
// A splash of water on the target.
#include "effects/MoveComposition.h"

class MoveWaterSplash : public MoveComposition {
public:
    MoveWaterSplash(const eng::NodePtr& aParent, double aScaleX);
};
