#pragma once
// A rock smashing into the ground, from the fixed frames "rocksmashInner20000" to
// "rocksmashInner20016" of the shared battle-effects sheet; it plays once and reports when its
// last frame shows (its composition removes it; the sheet stays).
#include <functional>

#include "effects/AtlasEffectClip.h"

class RocksmashMovieClip : public AtlasEffectClip {
public:
    static const Look LOOK;
    static const std::vector<std::string>& FRAMES();
    // The clip goes under the given sprite's node.
    RocksmashMovieClip(const eng::NodePtr& aParent, double aX, double aY, std::function<void()> aOnComplete);
    // Removes the clip; its callback is dropped first.
    void cleanUp() override;
};
