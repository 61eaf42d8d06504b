/*
 * Plays 17 named frames of a shared sheet once and calls the stored callback at frame 16, the last
 * when counting from 0.
 */
#include "effects/RocksmashMovieClip.h"

#include "engine/core/Log.h"

const AtlasEffectClip::Look RocksmashMovieClip::LOOK = {"rocksmashclip", "BattleEffects", "BattleEffectsXML", "", 2, 2, 1,
                                                        false, 16, 2, false, true};

const std::vector<std::string>& RocksmashMovieClip::FRAMES() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<std::string> names = frameNames("rocksmashInner2", 17);
    return names;
}

RocksmashMovieClip::RocksmashMovieClip(const eng::NodePtr& aParent, double aX, double aY,
                                       std::function<void()> aOnComplete)
    : AtlasEffectClip(LOOK, aParent, aX, aY, FRAMES()) {
    _s->completion = std::move(aOnComplete);
    onFrames([](const StatePtr& s, int f) {
        if (f != 16) return;
        eng::trace("onRockEnterFrame: " + std::to_string(f));
        // The copy keeps the callback alive while it runs, even if it leads to cleanUp, which
        // clears the stored one.
        if (auto cb = s->completion) cb();
    });
}

void RocksmashMovieClip::cleanUp() {
    // Clearing it also releases whatever the callback captured, and a later frame 16 finds nothing
    // to call.
    _s->completion = nullptr;
    AtlasEffectClip::cleanUp();
}
