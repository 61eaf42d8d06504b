/*
 * Emits two turning sprites per drawn frame, one tilting each way, and ends after a pause. An
 * aScaleX of 0 is not mirrored here.
 */
#include "effects/MoveAstralBlast.h"

#include "creatureinfo/CreatureTweens.h"
#include "effects/AstralSprite.h"
#include "effects/EffectTextures.h"
#include "engine/core/Num.h"
#include "engine/scene/NodeTweens.h"
#include "utils/media/CleaningUtils.h"

MoveAstralBlast::MoveAstralBlast(const eng::NodePtr& aParent, double aScaleX)
    : MoveComposition(aParent, aScaleX, Mirror::BelowZero, Join::AtConstruction) {
    auto s = _s;
    // Makes end trace an exception from the clean-up instead of passing it on.
    s->ignoreErrors = true;
    startIn(s, 0.1, false, [](const StatePtr& st) {
        emit(st, false, [](const StatePtr& e) {
            AstralSprite a(e->container, 190 + 20 * r(), -10 + 20 * r());
            a.tween(0.5 + r() / 2, {{"x", 270 + 40 * r()}, {"y", 200 * r() - 100}, {"rotation", -4}});
            AstralSprite b(e->container, 190 + 20 * r(), -10 + 20 * r());
            b.tween(0.5 + r() / 2, {{"x", 270 - 40 * r()}, {"y", 200 * r() - 100}, {"rotation", 4}});
            // 21 calls make 42 sprites. A flight lasts 0.5 s to just under 1 s, so the 1 s wait
            // covers even the last pair.
            if (++e->calls < 21) return false;
            after(e, 1.0, [](const StatePtr& f) { end(f); });
            return true;
        });
    });
}
