/*
 * Plays an atlas clip, holds it on one frame, then removes it. The delayed call captures the
 * clip's state, not the object, so the EarthquakeClip itself may be gone by then.
 */
#include "effects/EarthquakeClip.h"

#include "creatureinfo/CreatureTweens.h"
#include "engine/core/Log.h"

const AtlasEffectClip::Look EarthquakeClip::LOOK = {"earthquake", "EarthquakePNG", "EarthquakeXML", "earthquakeInner instance 1", 1.3, 1.3, 1, true, 40, 0, true, true};

EarthquakeClip::EarthquakeClip(const eng::NodePtr& aParent, double aX, double aY, std::function<void()> aOnComplete) : AtlasEffectClip(LOOK, aParent, aX, aY) {
    _s->completion = std::move(aOnComplete);
    onFrames([](const StatePtr& s, int f) {
        if (f != 16 || !s->clip) return;
        s->clip->stop();
        CreatureTweens::manager().delayedCall(0.5, [s] {
            dropFrames(s);
            remove(s, true);
            // Comes last, so the callback finds the clip already removed.
            complete(s);
        });
    });
}
