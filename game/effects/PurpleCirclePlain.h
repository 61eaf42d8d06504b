#pragma once
// A purple hoop; it grows only to 0.1 in the in-and-out motions.
#include "effects/SpriteEffectBase.h"

class PurpleCirclePlain : public SpriteEffectBase {
public:
    PurpleCirclePlain(const eng::NodePtr& aParent, double aX, double aY);
};
