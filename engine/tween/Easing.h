#pragma once
// Penner easing equations: each maps a time fraction t in [0, 1] to a progress value, 0 at 0 and 1
// at 1 (back and elastic overshoot in between).
#include <functional>

namespace eng {

enum class Ease {
    Linear,
    QuadIn, QuadOut, QuadInOut,
    CubicIn, CubicOut, CubicInOut,
    QuartIn, QuartOut, QuartInOut,
    QuintIn, QuintOut, QuintInOut,
    SineIn, SineOut, SineInOut,
    ExpoIn, ExpoOut, ExpoInOut,
    CircIn, CircOut, CircInOut,
    BackIn, BackOut, BackInOut,
    ElasticIn, ElasticOut, ElasticInOut,
    BounceIn, BounceOut, BounceInOut,
};

using EaseFn = std::function<double(double)>;

double applyEase(Ease ease, double t);
// The easing as a function object.
EaseFn easeFn(Ease ease);

}  // namespace eng
