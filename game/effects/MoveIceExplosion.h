#pragma once
// A burst of ice at the spot (x, y), (240, 120) unless its maker moves it.
#include "effects/MoveComposition.h"

class MoveIceExplosion : public MoveComposition {
public:
    MoveIceExplosion(const eng::NodePtr& aParent, double aScaleX);
    // The spot of the clip, read at the start step.
    int x() const { return _s->x; }
    void x(int aX) { _s->x = aX; }
    int y() const { return _s->y; }
    void y(int aY) { _s->y = aY; }
};
