/*
 * Adds up frame lengths, taken from a monotonic source or a fixed step, and derives wall time from
 * the wall source or from an anchor plus that total. The anchor is set by the first fixed-step
 * frame, or when a step is switched on later.
 */
#include "engine/core/Clock.h"

#include <chrono>

namespace eng {

Clock::Clock() : _wall(&Clock::systemWallMs), _mono(&Clock::systemMonotonicMs) {}

void Clock::setWallSource(WallSource source) { _wall = source ? std::move(source) : WallSource(&Clock::systemWallMs); }

void Clock::setMonotonicSource(MonotonicSource source) {
    _mono = source ? std::move(source) : MonotonicSource(&Clock::systemMonotonicMs);
    // Two sources need not share an origin, so their readings must not be subtracted from each
    // other.
    _haveLast = false;
}

void Clock::setFixedStep(double ms) {
    // The negated test also turns NaN into 0.
    if (!(ms > 0)) ms = 0;
    // Keeps wall time continuous: at wall 10,000 with 400 ms run, the anchor is 9,600.
    if (ms > 0 && _fixedStep <= 0) _fixedWallStart = _wall() - static_cast<std::int64_t>(_frameTotal);
    _fixedStep = ms;
}

double Clock::beginFrame() {
    double elapsed;
    if (_fixedStep > 0) {
        if (_frames == 0) _fixedWallStart = _wall();
        elapsed = _fixedStep;
    } else {
        double now = _mono();
        elapsed = _haveLast ? now - _last : 0;
        if (elapsed < 0) elapsed = 0;
        _last = now;
        _haveLast = true;
    }
    _frameMs = elapsed;
    _frameTotal += elapsed;
    ++_frames;
    return elapsed;
}

void Clock::resetFrameTimer() { _haveLast = false; }

std::int64_t Clock::wallMs() const {
    if (_fixedStep > 0) {
        std::int64_t start = _frames == 0 ? _wall() : _fixedWallStart;
        return start + static_cast<std::int64_t>(_frameTotal) + _wallSkip;
    }
    return _wall() + _wallSkip;
}

std::int64_t Clock::wallSeconds() const {
    std::int64_t ms = wallMs();
    // Rounds down for times before the epoch too: -1500 ms gives -2, where plain division gives
    // -1.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

std::int64_t Clock::systemWallMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

double Clock::systemMonotonicMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace eng
