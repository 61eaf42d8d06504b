/*
 * Plays an atlas clip and turns two of its frames into reports for the owner through a callback
 * kept in the shared clip state.
 */
#include "effects/DrainingVenomClip.h"

#include "creatureinfo/CreatureTweens.h"
#include "engine/core/Log.h"

const AtlasEffectClip::Look DrainingVenomClip::LOOK = {"drainingvenomclip", "VenomDrainPNG", "VenomDrainXML", "draining venom instance 1", 1, 1, 1, true, 25, 0, true, false};

DrainingVenomClip::DrainingVenomClip(const eng::NodePtr& aParent, double aX, double aY, std::function<void(bool)> aOnReport) : AtlasEffectClip(LOOK, aParent, aX, aY) {
    _s->flagCompletion = std::move(aOnReport);
    onFrames([](const StatePtr& s, int f) {
        eng::trace(std::to_string(f));
        if ((f == 6 || f == 19) && s->flagCompletion) {
            // Copied first, because the callback may call cleanUp, which clears flagCompletion
            // while it is still running.
            auto cb = s->flagCompletion;
            cb(f == 19);
        }
    });
}
