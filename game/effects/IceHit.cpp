/*
 * Plays an atlas clip up to a set frame, then takes it down and tells the owner.
 */
#include "effects/IceHit.h"

#include "engine/core/Log.h"

const AtlasEffectClip::Look IceHit::LOOK = {"icehit", "IceDrillHit", "IceDrillHitXML", "ice drill hit", 2, 2, 2, true, 20, 0, true, true};

IceHit::IceHit(const eng::NodePtr& aParent, double aX, double aY, std::function<void()> aOnComplete) : AtlasEffectClip(LOOK, aParent, aX, aY) {
    _s->completion = std::move(aOnComplete);
    onFrames([](const StatePtr& s, int f) {
        if (f != 5) return;
        dropFrames(s);
        remove(s, true);
        // Reported after the removal, so the callback may go on to remove the parent.
        complete(s);
    });
}
