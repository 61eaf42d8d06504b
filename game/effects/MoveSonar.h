#pragma once
// A sonar hoop slides across the field.
#include "effects/MoveComposition.h"

class MoveSonar : public MoveComposition {
public:
    MoveSonar(const eng::NodePtr& aParent, double aScaleX);
};
