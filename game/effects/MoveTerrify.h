#pragma once
// A terrifying face sweeps across the field.
#include "effects/MoveComposition.h"

class MoveTerrify : public MoveComposition {
public:
    MoveTerrify(const eng::NodePtr& aParent, double aScaleX);
};
