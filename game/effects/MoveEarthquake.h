#pragma once
// The ground splits under the target.
#include "effects/MoveComposition.h"

class MoveEarthquake : public MoveComposition {
public:
    MoveEarthquake(const eng::NodePtr& aParent, double aScaleX);
};
