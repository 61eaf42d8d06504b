#pragma once
// A pillar of fire shoots up with smoke rising high.
#include "effects/MoveComposition.h"

class MoveFirePillar : public MoveComposition {
public:
    MoveFirePillar(const eng::NodePtr& aParent, double aScaleX);
};
