/*
 * Scatters 15 smoke puffs in a container, shows them together and removes them all after 1 s.
 * Puffs start at x 150 to 330 and y 40 to 200.
 */
#include "effects/MoveDarkCloud.h"

#include "creatureinfo/CreatureTweens.h"
#include "effects/DarkSmoke.h"
#include "effects/EffectTextures.h"
#include "engine/core/Num.h"
#include "engine/scene/NodeTweens.h"
#include "utils/media/CleaningUtils.h"

MoveDarkCloud::MoveDarkCloud(const eng::NodePtr& aParent, double aScaleX)
    : MoveComposition(aParent, aScaleX, Mirror::ZeroOrBelow, Join::AfterPieces) {
    auto s = _s;
    for (int i = 0; i < 15; ++i) {
        DarkSmoke p(s->container, 150 + 180 * r(), 40 + 160 * r());
        p.inAndLoiterAndFadeOut(0.8);
    }
    // The constructor's AfterPieces mode does not join, so without this call the cloud would not
    // appear.
    join(s);
    after(s, 1.0, [](const StatePtr& st) { end(st); });
}
