/*
 * Starts a ground clip and ends when that clip reports, so the clip alone sets the duration.
 */
#include "effects/MoveEarthquake.h"

#include "creatureinfo/CreatureTweens.h"
#include "effects/EarthquakeClip.h"
#include "effects/EffectTextures.h"
#include "engine/core/Num.h"
#include "engine/scene/NodeTweens.h"
#include "utils/media/CleaningUtils.h"

MoveEarthquake::MoveEarthquake(const eng::NodePtr& aParent, double aScaleX)
    : MoveComposition(aParent, aScaleX, Mirror::ZeroOrBelow, Join::AtConstruction) {
    auto s = _s;
    startIn(s, 0.01, false, [](const StatePtr& st) {
        // The local object goes at the end of this step. No clip is handed to end, because the
        // clip removes itself before it reports.
        EarthquakeClip quake(st->container, 80, 160, [st] { end(st); });
    });
}
