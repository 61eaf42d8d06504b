#pragma once
// An ice shard flies at the target and bursts into ice.
#include "effects/MoveComposition.h"

class MoveIceShardSmash : public MoveComposition {
public:
    MoveIceShardSmash(const eng::NodePtr& aParent, double aScaleX);
};
