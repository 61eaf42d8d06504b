/*
 * Mirrors an atlas clip by the given x scale, keeps the callback in the shared state and starts
 * the fade from a frame handler.
 */
#include "effects/PurpleCircleBorder.h"

#include "creatureinfo/CreatureTweens.h"
#include "engine/core/Log.h"

const AtlasEffectClip::Look PurpleCircleBorder::LOOK = {"PurpleCircleBorder", "PurpleCircleBorderPNG", "PurpleCircleBorderXML", "noxiousblast 1a instance 1", 1, 1, 2, true, 15, 0, false, true};

PurpleCircleBorder::PurpleCircleBorder(const eng::NodePtr& aParent, double aX, double aY, std::function<void()> aOnComplete, double aXScale) : AtlasEffectClip(LOOK, aParent, aX, aY) {
    if (auto& c = transform()) c->scaleX = aXScale;
    // Stored before the frame handler is set, so it is in place when frame 6 comes. It may be
    // null, as in MoveNoxiousBlast.
    _s->completion = std::move(aOnComplete);
    onFrames([](const StatePtr& s, int f) {
        if (f <= 6) eng::trace("Frame: " + std::to_string(f));
        if (f == 6) fadeAndReport(s);
    });
}
