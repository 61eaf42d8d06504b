/*
 * Sweeps a TerrifyFace from x -100 to x 300 while it fades out over 1 s, then hands it to end.
 */
#include "effects/MoveTerrify.h"

#include "creatureinfo/CreatureTweens.h"
#include "effects/TerrifyFace.h"
#include "effects/EffectTextures.h"
#include "engine/core/Num.h"
#include "engine/scene/NodeTweens.h"
#include "utils/media/CleaningUtils.h"

MoveTerrify::MoveTerrify(const eng::NodePtr& aParent, double aScaleX)
    : MoveComposition(aParent, aScaleX, Mirror::ZeroOrBelow, Join::AtConstruction) {
    auto s = _s;
    startIn(s, 0.01, false, [](const StatePtr& st) {
        auto face = std::make_shared<TerrifyFace>(st->container, -100, 130);
        // The state owns the face from here on, in addition to the completion lambda, so the
        // composition can reach it before the tween is over.
        st->clips.push_back(face);
        auto& node = face->transform();
        if (!node) return;
        CreatureTweens::manager()
            .to(node.get(), 1.0, {eng::nodeProp(node, eng::NodeProp::X, 300), eng::nodeProp(node, eng::NodeProp::Alpha, 0)})
            ->onComplete([st, face] { end(st, {face}, true); });
    });
}
