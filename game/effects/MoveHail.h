#pragma once
// A storm of ice shards hails down on the target.
#include "effects/MoveComposition.h"

class MoveHail : public MoveComposition {
public:
    MoveHail(const eng::NodePtr& aParent, double aScaleX);
};
