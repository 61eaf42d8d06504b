/*
 * Slides a hoop from x -200 to x 370 as it fades, and 0.6 s in throws pairs of IceSmoke around x
 * 270. The third emit call schedules the end.
 */
#include "effects/MoveScreech.h"

#include "creatureinfo/CreatureTweens.h"
#include "effects/IceSmoke.h"
#include "effects/PurpleCirclePlain.h"
#include "effects/EffectTextures.h"
#include "engine/core/Num.h"
#include "engine/scene/NodeTweens.h"
#include "utils/media/CleaningUtils.h"

MoveScreech::MoveScreech(const eng::NodePtr& aParent, double aScaleX)
    : MoveComposition(aParent, aScaleX, Mirror::BelowZero, Join::AtConstruction) {
    auto s = _s;
    s->ignoreErrors = true;
    startIn(s, 0.1, false, [](const StatePtr& st) {
        PurpleCirclePlain hoop(st->container, -200, 75);
        hoop.tween(1.5, {{"x", 370}, {"scaleX", 1}, {"scaleY", 1}, {"alpha", 0}});
        after(st, 0.6, [](const StatePtr& st2) {
            emit(st2, false, [](const StatePtr& e) {
                IceSmoke a(e->container, 250, 0);
                // With r() at 0.5 the puff lands at y 75, the height at which the hoop travels;
                // the full spread is from -50 to 200.
                a.tween(0.5 + r() / 2, {{"x", 270 + 40 * r()}, {"y", 250 * r() - 50}});
                IceSmoke b(e->container, 240, 0);
                b.tween(0.5 + r() / 2, {{"x", 270 - 40 * r()}, {"y", 250 * r() - 50}});
                if (++e->calls < 3) return false;
                // The end comes at the earliest 0.6 + 1.0 = 1.6 s after the hoop sets off, so its
                // 1.5 s slide is over by then.
                after(e, 1.0, [](const StatePtr& f) { end(f); });
                return true;
            });
        });
    });
}
