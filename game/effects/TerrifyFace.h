#pragma once
// A terrifying face (its composition moves and removes it).
#include <functional>

#include "effects/AtlasEffectClip.h"

class TerrifyFace : public AtlasEffectClip {
public:
    static const Look LOOK;
    TerrifyFace(const eng::NodePtr& aParent, double aX, double aY);
};
