#pragma once
// A cloud of purple poison blows across the field.
#include "effects/MoveComposition.h"

class MovePoisonAttck : public MoveComposition {
public:
    MovePoisonAttck(const eng::NodePtr& aParent, double aScaleX);
};
