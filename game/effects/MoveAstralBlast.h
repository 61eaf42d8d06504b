#pragma once
// A stream of turning astral stars flies at the target.
#include "effects/MoveComposition.h"

class MoveAstralBlast : public MoveComposition {
public:
    MoveAstralBlast(const eng::NodePtr& aParent, double aScaleX);
};
