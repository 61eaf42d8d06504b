#pragma once
// A dark cloud over the target that vanishes at once.
#include "effects/MoveComposition.h"

class MoveDarkCloud : public MoveComposition {
public:
    MoveDarkCloud(const eng::NodePtr& aParent, double aScaleX);
};
