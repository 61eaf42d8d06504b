#pragma once
// An ice shard, turned by the rotation given (radians).
#include "effects/SpriteEffectBase.h"

class IceShardClip : public SpriteEffectBase {
public:
    IceShardClip(const eng::NodePtr& aParent, double aX, double aY, double aRotation = 0);
};
