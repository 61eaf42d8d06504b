#pragma once
// A spray of mud blows across the field.
#include "effects/MoveComposition.h"

class MoveMudAttack : public MoveComposition {
public:
    MoveMudAttack(const eng::NodePtr& aParent, double aScaleX);
};
