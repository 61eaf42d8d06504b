/*
 * Shows StaticShock sparks at (240, 120) and ends after 1 s.
 */
#include "effects/MoveStaticShock.h"

#include "creatureinfo/CreatureTweens.h"
#include "effects/StaticShock.h"
#include "effects/EffectTextures.h"
#include "engine/core/Num.h"
#include "engine/scene/NodeTweens.h"
#include "utils/media/CleaningUtils.h"

MoveStaticShock::MoveStaticShock(const eng::NodePtr& aParent, double aScaleX)
    : MoveComposition(aParent, aScaleX, Mirror::ZeroOrBelow, Join::AtConstruction) {
    auto s = _s;
    startIn(s, 0.01, false, [](const StatePtr& st) {
        StaticShock sparks(st->container, 240, 120);
        // The sparks are given no callback, so this wait alone decides how long the composition
        // stays.
        after(st, 1.0, [](const StatePtr& st2) { end(st2); });
    });
}
