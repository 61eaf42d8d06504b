#pragma once
// Sparks of static on the target.
#include "effects/MoveComposition.h"

class MoveStaticShock : public MoveComposition {
public:
    MoveStaticShock(const eng::NodePtr& aParent, double aScaleX);
};
