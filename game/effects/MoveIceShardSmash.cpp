/*
 * Slides an ice shard from x -80 to x 240 in 0.2 s, sets off a MoveIceExplosion and ends 1.5 s
 * after that.
 */
#include "effects/MoveIceShardSmash.h"

#include "creatureinfo/CreatureTweens.h"
#include "effects/IceShardClip.h"
#include "effects/MoveIceExplosion.h"
#include "effects/EffectTextures.h"
#include "engine/core/Num.h"
#include "engine/scene/NodeTweens.h"
#include "utils/media/CleaningUtils.h"

MoveIceShardSmash::MoveIceShardSmash(const eng::NodePtr& aParent, double aScaleX)
    : MoveComposition(aParent, aScaleX, Mirror::BelowZero, Join::AtStart) {
    auto s = _s;
    startIn(s, 0.01, true, [](const StatePtr& st) {
        IceShardClip shard(st->container, -80, 70);
        shard.tween(0.2, {{"x", 240}});
        after(st, 0.12, [](const StatePtr& st2) {
            // At 0.12 s the shard is still moving, so the burst covers its arrival. The explosion
            // keeps its default spot, whose x of 240 is where the shard stops.
            MoveIceExplosion e(st2->container, 1);
            after(st2, 1.5, [](const StatePtr& st3) { end(st3); });
        });
    });
}
