/*
 * Shows a BlazeClip at (260, 240) and adds two puffs of dark smoke on each emit call, over a
 * height range that grows with the call count.
 */
#include "effects/MoveFirePillar.h"

#include "creatureinfo/CreatureTweens.h"
#include "effects/BlazeClip.h"
#include "effects/DarkSmoke.h"
#include "effects/EffectTextures.h"
#include "engine/core/Num.h"
#include "engine/scene/NodeTweens.h"
#include "utils/media/CleaningUtils.h"

MoveFirePillar::MoveFirePillar(const eng::NodePtr& aParent, double aScaleX)
    : MoveComposition(aParent, aScaleX, Mirror::BelowZero, Join::AtStart) {
    auto s = _s;
    startIn(s, 0.1, true, [](const StatePtr& st) {
        BlazeClip blaze(st->container, 260, 240);
        emit(st, false, [](const StatePtr& e) {
            const int n = ++e->calls;
            // Multiplying by n stretches the range upwards: with r() at 0.5, call 1 puts the puff
            // at y 130 and call 26 at y -1120.
            DarkSmoke a(e->container, 180 + 20 * r(), 180 - 100 * n * r());
            a.inAndRiseAndLongFadeOut(1);
            DarkSmoke b(e->container, 290 + 20 * r(), 180 - 100 * n * r());
            b.inAndRiseAndLongFadeOut(1);
            if (n < 26) return false;
            after(e, 3.0, [](const StatePtr& f) { end(f); });
            return true;
        });
    });
}
