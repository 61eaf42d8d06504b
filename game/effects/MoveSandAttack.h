#pragma once
// A storm of sand blows across the field.
#include "effects/MoveComposition.h"

class MoveSandAttack : public MoveComposition {
public:
    MoveSandAttack(const eng::NodePtr& aParent, double aScaleX);
};
