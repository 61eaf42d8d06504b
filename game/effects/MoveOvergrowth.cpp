/*
 * Plants six OvergrowthClips with random spots, facings and speeds, then ends after a fixed wait.
 */
#include "effects/MoveOvergrowth.h"

#include "creatureinfo/CreatureTweens.h"
#include "effects/OvergrowthClip.h"
#include "effects/EffectTextures.h"
#include "engine/core/Num.h"
#include "engine/scene/NodeTweens.h"
#include "utils/media/CleaningUtils.h"

MoveOvergrowth::MoveOvergrowth(const eng::NodePtr& aParent, double aScaleX)
    : MoveComposition(aParent, aScaleX, Mirror::ZeroOrBelow, Join::AtConstruction) {
    auto s = _s;
    startIn(s, 0.01, false, [](const StatePtr& st) {
        for (int i = 0; i < MAX_OVERGROWTHS; ++i) {
            const double x = 200 + 180 * r(), y = 100 + 30 * r();
            const double xScale = r() < 0.5 ? -1 : 1;
            // An r() of 0.5 gives 20 frames a second; the spread keeps the vines from growing in
            // step.
            const int fps = eng::num::toInt32(16 + 8 * r());
            st->clips.push_back(std::make_shared<OvergrowthClip>(st->container, x, y, xScale, 1, fps));
        }
        // Each vine removes itself 1.5 s after it was made, so a wait of 2 s lets all six finish
        // first.
        after(st, 2.0, [](const StatePtr& st2) { end(st2); });
    });
}
