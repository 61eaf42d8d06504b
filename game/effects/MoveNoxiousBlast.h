#pragma once
// Two noxious rings and a stream of purple smoke at the target.
#include "effects/MoveComposition.h"

class MoveNoxiousBlast : public MoveComposition {
public:
    MoveNoxiousBlast(const eng::NodePtr& aParent, double aScaleX);
};
