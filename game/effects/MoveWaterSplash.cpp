/*
 * Shows a WaterSplash at (230, 130) and ends after 1.5 s.
 */
#include "effects/MoveWaterSplash.h"

#include "creatureinfo/CreatureTweens.h"
#include "effects/WaterSplash.h"
#include "effects/EffectTextures.h"
#include "engine/core/Num.h"
#include "engine/scene/NodeTweens.h"
#include "utils/media/CleaningUtils.h"

MoveWaterSplash::MoveWaterSplash(const eng::NodePtr& aParent, double aScaleX)
    : MoveComposition(aParent, aScaleX, Mirror::ZeroOrBelow, Join::AtConstruction) {
    auto s = _s;
    startIn(s, 0.01, false, [](const StatePtr& st) {
        WaterSplash splash(st->container, 230, 130);
        // The splash is given no callback, so a longer or shorter splash needs this wait changed
        // with it.
        after(st, 1.5, [](const StatePtr& st2) { end(st2); });
    });
}
