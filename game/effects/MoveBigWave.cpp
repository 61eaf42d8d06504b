/*
 * Moves one wave clip in two chained tweens and ends when the second is done. It fades in from x
 * -100 to 50 over 0.5 s, then fades out on the way to 250 over 1 s, about 1.51 s with the start
 * delay.
 */
#include "effects/MoveBigWave.h"

#include "creatureinfo/CreatureTweens.h"
#include "effects/BigWaveClip.h"
#include "effects/EffectTextures.h"
#include "engine/core/Num.h"
#include "engine/scene/NodeTweens.h"
#include "utils/media/CleaningUtils.h"

MoveBigWave::MoveBigWave(const eng::NodePtr& aParent, double aScaleX)
    : MoveComposition(aParent, aScaleX, Mirror::ZeroOrBelow, Join::AtConstruction) {
    auto s = _s;
    startIn(s, 0.01, false, [](const StatePtr& st) {
        auto wave = std::make_shared<BigWaveClip>(st->container, -100, 130);
        st->clips.push_back(wave);
        auto& node = wave->transform();
        if (!node) return;
        // Hidden before the first tween, which brings alpha up to 1.
        node->alpha = 0;
        CreatureTweens::manager()
            .to(node.get(), 0.5, {eng::nodeProp(node, eng::NodeProp::X, 50), eng::nodeProp(node, eng::NodeProp::Alpha, 1)})
            ->ease(eng::Ease::QuintIn)
            .onComplete([st, wave] {
                // Fetched again, since the clip may have lost its node while the first tween ran.
                auto& n = wave->transform();
                if (!n) return;
                CreatureTweens::manager()
                    .to(n.get(), 1.0, {eng::nodeProp(n, eng::NodeProp::X, 250), eng::nodeProp(n, eng::NodeProp::Alpha, 0)})
                    ->onComplete([st, wave] { end(st, {wave}); });
            });
    });
}
