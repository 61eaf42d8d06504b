/*
 * Plays a venom clip whose reports drive the rest: the first false report starts the smoke, and a
 * true report removes the clip. The smoke counts its own calls and ends the composition 3 s after
 * the last one.
 */
#include "effects/MoveDrainingVenom.h"

#include "creatureinfo/CreatureTweens.h"
#include "effects/DrainingVenomClip.h"
#include "effects/SmokePurple.h"
#include "effects/EffectTextures.h"
#include "engine/core/Num.h"
#include "engine/scene/NodeTweens.h"
#include "utils/media/CleaningUtils.h"

MoveDrainingVenom::MoveDrainingVenom(const eng::NodePtr& aParent, double aScaleX)
    : MoveComposition(aParent, aScaleX, Mirror::ZeroOrBelow, Join::AtConstruction) {
    auto s = _s;
    s->x = 170;
    s->y = 120;
    startIn(s, 0.01, false, [](const StatePtr& st) {
        // Lets the callback reach the clip it is passed to. Clip and callback then hold each other
        // until the true report empties the holder and cleanUp drops the callback.
        auto holder = std::make_shared<std::shared_ptr<DrainingVenomClip>>();
        *holder = std::make_shared<DrainingVenomClip>(st->container, st->x, st->y, [st, holder](bool aDone) {
            if (aDone) {
                if (auto clip = *holder) {
                    holder->reset();
                    clip->cleanUp();
                }
                return;
            }
            // The clip can report false again on a later pass; the smoke must start only once.
            if (st->hooked || st->calls > 0) return;
            auto call = [](const StatePtr& e) {
                SmokePurple a(e->container, 270 + 20 * r(), 140 - 20 * r());
                a.inAndRiseAndLongFadeOut(1);
                SmokePurple b(e->container, 280 + 20 * r(), 140 - 20 * r());
                b.inAndRiseAndLongFadeOut(1);
                if (++e->calls < 11) return false;
                after(e, 3.0, [](const StatePtr& f) { end(f); });
                return true;
            };
            // The first pair appears at once and counts as call 1; the emitter adds ten more, 22
            // puffs in all.
            if (!call(st)) emit(st, true, call);
        });
    });
}
