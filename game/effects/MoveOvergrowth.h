#pragma once
// Vines burst out of the ground around the target.
#include "effects/MoveComposition.h"

class MoveOvergrowth : public MoveComposition {
public:
    MoveOvergrowth(const eng::NodePtr& aParent, double aScaleX);
    static constexpr int MAX_OVERGROWTHS = 6;
};
