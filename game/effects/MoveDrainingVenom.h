#pragma once
// Venom drains from the target in rising purple smoke.
#include "effects/MoveComposition.h"

class MoveDrainingVenom : public MoveComposition {
public:
    MoveDrainingVenom(const eng::NodePtr& aParent, double aScaleX);
    // The spot of the clip, read at the start step.
    int x() const { return _s->x; }
    void x(int aX) { _s->x = aX; }
    int y() const { return _s->y; }
    void y(int aY) { _s->y = aY; }
};
