#pragma once
// A ring of noxious purple; at frame 6 it fades out over 0.5 s and then reports once (when it
// was given a callback), staying invisible until its composition removes it.
#include <functional>

#include "effects/AtlasEffectClip.h"

class PurpleCircleBorder : public AtlasEffectClip {
public:
    static const Look LOOK;
    PurpleCircleBorder(const eng::NodePtr& aParent, double aX, double aY, std::function<void()> aOnComplete = nullptr, double aXScale = 1);
};
