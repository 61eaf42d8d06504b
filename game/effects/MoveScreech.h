#pragma once
// A screech: a hoop slides across and icy mist bursts at the target.
#include "effects/MoveComposition.h"

class MoveScreech : public MoveComposition {
public:
    MoveScreech(const eng::NodePtr& aParent, double aScaleX);
};
