/*
 * Drops ice shards from above the target at uneven intervals and sets off a MoveIceExplosion for
 * each. The 21st shard schedules the end.
 */
#include "effects/MoveHail.h"

#include "creatureinfo/CreatureTweens.h"
#include "effects/IceShardClip.h"
#include "effects/MoveIceExplosion.h"
#include "effects/EffectTextures.h"
#include "engine/core/Num.h"
#include "engine/scene/NodeTweens.h"
#include "utils/media/CleaningUtils.h"

MoveHail::MoveHail(const eng::NodePtr& aParent, double aScaleX)
    : MoveComposition(aParent, aScaleX, Mirror::BelowZero, Join::AtStart) {
    auto s = _s;
    startIn(s, 0.01, true, [](const StatePtr& st) {
        emit(st, false, [](const StatePtr& e) {
            // A skipped call leaves the count alone, so 21 is the number of shards and not of
            // calls.
            if (r() >= 0.5) return false;
            const int x = eng::num::toInt32(230 + 200 * r());
            const int y = eng::num::toInt32(-600 + 30 * r());
            IceShardClip shard(e->container, x, y, 1.5);
            shard.tween(0.3, {{"y", 140}});
            // The burst comes 0.08 s before the 0.3 s fall is over, so the two overlap. A shard
            // made at y -585 bursts at y 65.
            after(e, 0.22, [x, y](const StatePtr& f) {
                MoveIceExplosion ex(f->container, 1);
                // Moving the explosion after construction works because it reads its spot only in
                // its own later start step.
                ex.x(x);
                ex.y(y + 650);
            });
            if (++e->calls < 21) return false;
            after(e, 1.5, [](const StatePtr& f) { end(f); });
            return true;
        });
    });
}
