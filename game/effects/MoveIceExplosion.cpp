/*
 * Plays one IceHit at the spot held in the shared state and ends when the hit calls back.
 */
#include "effects/MoveIceExplosion.h"

#include "creatureinfo/CreatureTweens.h"
#include "effects/IceHit.h"
#include "effects/EffectTextures.h"
#include "engine/core/Num.h"
#include "engine/scene/NodeTweens.h"
#include "utils/media/CleaningUtils.h"

MoveIceExplosion::MoveIceExplosion(const eng::NodePtr& aParent, double aScaleX)
    : MoveComposition(aParent, aScaleX, Mirror::ZeroOrBelow, Join::AtConstruction) {
    auto s = _s;
    // These defaults stand unless the maker overwrites them before the start step, as MoveHail
    // does.
    s->x = 240;
    s->y = 120;
    startIn(s, 0.01, false, [](const StatePtr& st) {
        IceHit hit(st->container, st->x, st->y, [st] { end(st); });
    });
}
