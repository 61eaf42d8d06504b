/*
 * Shows two PurpleCircleBorder rings, the left one mirrored, and sends a pair of smoke puffs
 * inwards on each emit call. The 21st call schedules the end, which receives the rings.
 */
#include "effects/MoveNoxiousBlast.h"

#include "creatureinfo/CreatureTweens.h"
#include "effects/PurpleCircleBorder.h"
#include "effects/SmokePurple.h"
#include "effects/EffectTextures.h"
#include "engine/core/Num.h"
#include "engine/scene/NodeTweens.h"
#include "utils/media/CleaningUtils.h"

MoveNoxiousBlast::MoveNoxiousBlast(const eng::NodePtr& aParent, double aScaleX)
    : MoveComposition(aParent, aScaleX, Mirror::BelowZero, Join::AtConstruction) {
    auto s = _s;
    s->ignoreErrors = true;
    startIn(s, 0.1, false, [](const StatePtr& st) {
        // The rings get no callback because the emit count decides the end; clips keeps them until
        // then.
        st->clips.push_back(std::make_shared<PurpleCircleBorder>(st->container, 170, 0, nullptr, -1));
        st->clips.push_back(std::make_shared<PurpleCircleBorder>(st->container, 370, 0, nullptr, 1));
        emit(st, false, [](const StatePtr& e) {
            SmokePurple a(e->container, 200, 0);
            // This puff goes from x 200 to between 270 and 310, its partner from 340 to between
            // 230 and 270, so the streams meet and cross at x 270.
            a.tween(0.5 + r() / 2, {{"x", 270 + 40 * r()}, {"y", 200 * r() - 100}});
            SmokePurple b(e->container, 340, 0);
            b.tween(0.5 + r() / 2, {{"x", 270 - 40 * r()}, {"y", 200 * r() - 100}});
            if (++e->calls < 21) return false;
            after(e, 1.0, [](const StatePtr& f) { end(f, f->clips); });
            return true;
        });
    });
}
