/*
 * Plays one LightningStrike at (200, 0) and ends when it reports back.
 */
#include "effects/MoveLightningStrike.h"

#include "creatureinfo/CreatureTweens.h"
#include "effects/LightningStrike.h"
#include "effects/EffectTextures.h"
#include "engine/core/Num.h"
#include "engine/scene/NodeTweens.h"
#include "utils/media/CleaningUtils.h"

MoveLightningStrike::MoveLightningStrike(const eng::NodePtr& aParent, double aScaleX)
    : MoveComposition(aParent, aScaleX, Mirror::ZeroOrBelow, Join::AtConstruction) {
    auto s = _s;
    startIn(s, 0.01, false, [](const StatePtr& st) {
        // The callback needs the clip that is still being built, so it looks it up through holder,
        // which is filled once construction returns.
        auto holder = std::make_shared<std::shared_ptr<LightningStrike>>();
        *holder = std::make_shared<LightningStrike>(st->container, 200, 0, [st, holder] {
            auto clip = *holder;
            // Emptying holder makes a second report do nothing, while the local copy keeps the
            // clip alive for end.
            holder->reset();
            if (clip) end(st, {clip});
        });
    });
}
