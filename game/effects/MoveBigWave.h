#pragma once
// A big wave surges in and breaks over the target.
#include "effects/MoveComposition.h"

class MoveBigWave : public MoveComposition {
public:
    MoveBigWave(const eng::NodePtr& aParent, double aScaleX);
};
