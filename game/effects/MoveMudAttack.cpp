/*
 * Makes 15 mud pieces left of the field in the constructor, blows them to the right with random
 * delays, and ends after a fixed wait.
 */
#include "effects/MoveMudAttack.h"

#include "creatureinfo/CreatureTweens.h"
#include "effects/MudSmoke.h"
#include "effects/EffectTextures.h"
#include "engine/core/Num.h"
#include "engine/scene/NodeTweens.h"
#include "utils/media/CleaningUtils.h"

MoveMudAttack::MoveMudAttack(const eng::NodePtr& aParent, double aScaleX)
    : MoveComposition(aParent, aScaleX, Mirror::ZeroOrBelow, Join::AfterPieces) {
    auto s = _s;
    for (int i = 0; i < 15; ++i) {
        MudSmoke p(s->container, -290 + 10 * r(), 40 + 20 * r());
        // With r() at 1 a piece needs 0.5 + 1.5 = 2 s, well inside the 4.5 s wait.
        const double delay = 0.5 * r(), duration = 0.5 + r();
        p.tween(duration, {{"delay", delay}, {"x", 390 + 50 * r()}, {"y", 60 + 100 * r()}, {"alpha", 0},
                           {"scaleX", 1.4}, {"scaleY", 1.4}});
    }
    // Join::AfterPieces goes with this explicit call, made once the pieces are in the container.
    join(s);
    after(s, 4.5, [](const StatePtr& st) { end(st); });
}
