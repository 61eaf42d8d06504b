#pragma once
// An ice drill falls on the target and bursts into ice.
#include "effects/MoveComposition.h"

class MoveIceDrill : public MoveComposition {
public:
    MoveIceDrill(const eng::NodePtr& aParent, double aScaleX);
};
