/*
 * Slides one purple hoop from x -200 to x 370 as it fades out, then ends.
 */
#include "effects/MoveSonar.h"

#include "creatureinfo/CreatureTweens.h"
#include "effects/PurpleCirclePlain.h"
#include "effects/EffectTextures.h"
#include "engine/core/Num.h"
#include "engine/scene/NodeTweens.h"
#include "utils/media/CleaningUtils.h"

MoveSonar::MoveSonar(const eng::NodePtr& aParent, double aScaleX)
    : MoveComposition(aParent, aScaleX, Mirror::BelowZero, Join::AtConstruction) {
    auto s = _s;
    s->ignoreErrors = true;
    startIn(s, 0.1, false, [](const StatePtr& st) {
        PurpleCirclePlain hoop(st->container, -200, 75);
        hoop.tween(1.5, {{"x", 370}, {"scaleX", 1}, {"scaleY", 1}, {"alpha", 0}});
        // This wait matches the length of the hoop's tween; change the two together, or the end
        // comes while the hoop still moves.
        after(st, 1.5, [](const StatePtr& st2) { end(st2); });
    });
}
