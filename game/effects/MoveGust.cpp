/*
 * Sweeps one WhirlWindClip from x -100 to x 300 while it fades out over 1 s, then hands the clip
 * to end.
 */
#include "effects/MoveGust.h"

#include "creatureinfo/CreatureTweens.h"
#include "effects/WhirlWindClip.h"
#include "effects/EffectTextures.h"
#include "engine/core/Num.h"
#include "engine/scene/NodeTweens.h"
#include "utils/media/CleaningUtils.h"

MoveGust::MoveGust(const eng::NodePtr& aParent, double aScaleX)
    : MoveComposition(aParent, aScaleX, Mirror::ZeroOrBelow, Join::AtConstruction) {
    auto s = _s;
    startIn(s, 0.01, false, [](const StatePtr& st) {
        // The clip is shared because the completion lambda must still hold it when the tween
        // finishes, long after this callback has returned.
        auto wind = std::make_shared<WhirlWindClip>(st->container, -100, 130);
        auto& node = wind->transform();
        if (!node) return;
        CreatureTweens::manager()
            .to(node.get(), 1.0, {eng::nodeProp(node, eng::NodeProp::X, 300), eng::nodeProp(node, eng::NodeProp::Alpha, 0)})
            ->onComplete([st, wind] { end(st, {wind}); });
    });
}
