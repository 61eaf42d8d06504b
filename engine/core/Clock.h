#pragma once
// The game's one clock: frame time (the milliseconds each frame reports and their running total)
// and wall time (epoch seconds and milliseconds, 64-bit). With a fixed step every frame advances
// both by exactly that step, whatever real time passed, so runs repeat exactly.
#include <cstdint>
#include <functional>

namespace eng {

class Clock {
public:
    // Epoch milliseconds of the wall clock. Tests inject their own.
    using WallSource = std::function<std::int64_t()>;
    // A monotonic reading in milliseconds, used to measure real frame lengths. Tests inject their own.
    using MonotonicSource = std::function<double()>;

    Clock();

    void setWallSource(WallSource source);
    void setMonotonicSource(MonotonicSource source);
    // 0 switches the fixed step off (frames report real elapsed time).
    void setFixedStep(double ms);
    double fixedStep() const { return _fixedStep; }
    bool isFixedStep() const { return _fixedStep > 0; }

    // Starts a new frame and returns its length in milliseconds: the fixed step, or the real time
    // since the previous frame (0 for the very first one). A pause between frames is reported as
    // elapsed by the frame after it.
    double beginFrame();
    // Forgets the time since the last frame: the next frame reports 0 (real time) or one step.
    void resetFrameTimer();

    // Length of the current (last begun) frame in ms.
    double frameMs() const { return _frameMs; }
    // Sum of all frame lengths so far, in ms and whole seconds.
    double frameTimeMs() const { return _frameTotal; }
    std::int64_t frameTimeMsInt() const { return static_cast<std::int64_t>(_frameTotal); }
    std::int64_t frameTimeSeconds() const { return static_cast<std::int64_t>(_frameTotal / 1000.0); }
    std::uint64_t frameCount() const { return _frames; }

    // Wall time: the wall source, or with a fixed step the wall time at the first frame plus the
    // sum of the steps.
    std::int64_t wallMs() const;
    std::int64_t wallSeconds() const;
    // Moves the wall time on by ms from now on, as if that much time had passed at once (the frame
    // time is not touched).
    void skipWall(std::int64_t ms) { _wallSkip += ms; }

    // The default sources.
    static std::int64_t systemWallMs();
    static double systemMonotonicMs();

private:
    WallSource _wall;
    MonotonicSource _mono;
    double _fixedStep = 0;
    double _frameMs = 0;
    double _frameTotal = 0;
    std::uint64_t _frames = 0;
    bool _haveLast = false;
    double _last = 0;
    std::int64_t _fixedWallStart = 0;
    std::int64_t _wallSkip = 0;
};

}  // namespace eng
