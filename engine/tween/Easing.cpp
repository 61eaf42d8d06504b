/*
 * Turns a time fraction into an eased progress value. applyEase picks the formula from the enum
 * value: short curves are written in place, while powers, bounce, elastic and several of the
 * symmetrical in-out curves go through small helpers. easeFn wraps the same call as a function
 * object. Nothing is shared between calls, and t is not clamped on the way in, so it has to arrive
 * within [0, 1].
 */
#include "engine/tween/Easing.h"

#include <cmath>

namespace eng {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBack = 1.70158;

// Four parabolas that meet at 1. As 7.5625 is 2.75 squared, an arc of half-width 0.5 / 2.75 rises
// 0.25 above its low point: the second, centred on 1.5 / 2.75, runs from 1 down to 0.75 and back
// to 1.
double bounceOut(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

double elasticOut(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // The quarter-period shift s makes the sine start at -1, so the curve leaves from 0. At t = 1
    // the decay still leaves about 0.0005, which the early return removes.
    const double p = 0.3, s = p / 4;
    return std::pow(2, -10 * t) * std::sin((t - s) * (2 * kPi) / p) + 1;
}

double elasticIn(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const double p = 0.3, s = p / 4;
    t -= 1;
    return -(std::pow(2, 10 * t) * std::sin((t - s) * (2 * kPi) / p));
}

double elasticInOut(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const double p = 0.3 * 1.5, s = p / 4;
    // With t moved to [-1, 1] the halves meet at 0, where the sine is -1 and both formulas give
    // 0.5.
    t = t * 2 - 1;
    if (t < 0) return -0.5 * (std::pow(2, 10 * t) * std::sin((t - s) * (2 * kPi) / p));
    return std::pow(2, -10 * t) * std::sin((t - s) * (2 * kPi) / p) * 0.5 + 1;
}

template <class In>
double inOut(In in, double t) {
    // For the square at t = 0.75 the second half gives 1 - 0.25 / 2 = 0.875.
    return t < 0.5 ? in(t * 2) / 2 : 1 - in((1 - t) * 2) / 2;
}

double powIn(double t, int n) {
    double r = 1;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}

}  // namespace

double applyEase(Ease ease, double t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::QuadIn: return t * t;
        case Ease::QuadOut: return -t * (t - 2);
        case Ease::QuadInOut: return inOut([](double x) { return x * x; }, t);
        case Ease::CubicIn: return powIn(t, 3);
        case Ease::CubicOut: return 1 - powIn(1 - t, 3);
        case Ease::CubicInOut: return inOut([](double x) { return powIn(x, 3); }, t);
        case Ease::QuartIn: return powIn(t, 4);
        case Ease::QuartOut: return 1 - powIn(1 - t, 4);
        case Ease::QuartInOut: return inOut([](double x) { return powIn(x, 4); }, t);
        case Ease::QuintIn: return powIn(t, 5);
        case Ease::QuintOut: return 1 - powIn(1 - t, 5);
        case Ease::QuintInOut: return inOut([](double x) { return powIn(x, 5); }, t);
        case Ease::SineIn: return 1 - std::cos(t * (kPi / 2));
        case Ease::SineOut: return std::sin(t * (kPi / 2));
        case Ease::SineInOut: return -0.5 * (std::cos(kPi * t) - 1);
        // The formula alone would give 2^-10 at t = 0, hence the separate case.
        case Ease::ExpoIn: return t <= 0 ? 0 : std::pow(2, 10 * (t - 1));
        case Ease::ExpoOut: return t >= 1 ? 1 : 1 - std::pow(2, -10 * t);
        case Ease::ExpoInOut:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            return t < 0.5 ? 0.5 * std::pow(2, 10 * (t * 2 - 1)) : 0.5 * (2 - std::pow(2, -10 * (t * 2 - 1)));
        // The root is NaN once t leaves [-1, 1].
        case Ease::CircIn: return -(std::sqrt(1 - t * t) - 1);
        case Ease::CircOut: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::CircInOut: return inOut([](double x) { return -(std::sqrt(1 - x * x) - 1); }, t);
        case Ease::BackIn: return t * t * ((kBack + 1) * t - kBack);
        case Ease::BackOut: {
            double u = t - 1;
            return u * u * ((kBack + 1) * u + kBack) + 1;
        }
        case Ease::BackInOut: {
            const double s = kBack * 1.525;
            double u = t * 2;
            if (u < 1) return 0.5 * (u * u * ((s + 1) * u - s));
            u -= 2;
            return 0.5 * (u * u * ((s + 1) * u + s) + 2);
        }
        case Ease::ElasticIn: return elasticIn(t);
        case Ease::ElasticOut: return elasticOut(t);
        case Ease::ElasticInOut: return elasticInOut(t);
        case Ease::BounceIn: return 1 - bounceOut(1 - t);
        case Ease::BounceOut: return bounceOut(t);
        case Ease::BounceInOut: return t < 0.5 ? (1 - bounceOut(1 - t * 2)) * 0.5 : bounceOut(t * 2 - 1) * 0.5 + 0.5;
    }
    // Reached only by a value outside the enum, which is eased linearly.
    return t;
}

EaseFn easeFn(Ease ease) {
    return [ease](double t) { return applyEase(ease, t); };
}

}  // namespace eng
