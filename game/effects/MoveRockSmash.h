#pragma once
// A rock drops on the target with a bounce and smashes.
#include "effects/MoveComposition.h"

class MoveRockSmash : public MoveComposition {
public:
    MoveRockSmash(const eng::NodePtr& aParent, double aScaleX);
};
