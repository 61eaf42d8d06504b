#pragma once
// Venom draining from the target: it reports false at every frame 6 and true at every frame 19;
// its composition removes it.
#include <functional>

#include "effects/AtlasEffectClip.h"

class DrainingVenomClip : public AtlasEffectClip {
public:
    static const Look LOOK;
    DrainingVenomClip(const eng::NodePtr& aParent, double aX, double aY, std::function<void(bool)> aOnReport);
    // Drops the callback, then removes the clip.
    void cleanUp() override {
        _s->flagCompletion = nullptr;
        AtlasEffectClip::cleanUp();
    }
};
