#pragma once
// Property tweens and delayed calls, keyed by a target object.
//
//   auto t = tweens.to(node.get(), 0.5, {nodeProp(node, NodeProp::Alpha, 0)});
//   t->ease(Ease::QuadOut).onComplete([] { ... });
//   tweens.delayedCall(1.0, [] { ... });
//
// A tween starts counting at the first step after it was made and reads its start values then
// (after its delay), not at creation. Values are eased from start to end over the duration; a
// yoyo tween runs back on every other leg; repeat n adds n legs (-1: forever). Integer properties
// take the truncated value. Tweens that name no easing use quadratic ease-out.
//
// Overwriting: by default a tween, when it starts, takes its properties away from the tweens of
// the same target already running (a running tween left without properties is killed). With
// setOverwrite(false) tweens of the same property of one target all keep running.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/tween/Easing.h"

namespace eng {

// One tweened property: how to read and write it, its end value and whether it is an integer.
struct TweenProp {
    std::string key;  // names the property for overwriting ("x", "alpha", ...)
    std::function<double()> get;
    std::function<void(double)> set;
    double to = 0;
    bool integer = false;
};

// A double field tweened by reference (the field must outlive the tween or the tween be killed).
TweenProp prop(std::string key, double& field, double to);
// An integer field: it takes the truncated value.
TweenProp prop(std::string key, int& field, double to);
// Any property through a getter and a setter.
TweenProp prop(std::string key, std::function<double()> get, std::function<void(double)> set, double to,
               bool integer = false);

class TweenManager;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    // Settings (chainable); meant to be set right after creation.
    Tween& ease(Ease e);
    Tween& ease(EaseFn fn);
    Tween& delay(double seconds);
    Tween& yoyo(bool on = true);
    // Extra legs after the first; -1 repeats forever.
    Tween& repeat(int count);
    Tween& onUpdate(std::function<void()> fn);
    Tween& onComplete(std::function<void()> fn);

    const void* target() const { return _target; }
    double duration() const { return _duration; }
    bool isDelayedCall() const { return _isCall; }

    // Time into the current leg as it would stand on a forward leg: on a backward yoyo leg it runs
    // down from the duration to 0; after the end it stays where the last leg ended.
    double legTime() const;
    // legTime / duration, in [0, 1] (1 for a zero-length tween once it has run).
    double progress() const;
    // Seconds since the tween started (after its delay), over all legs.
    double time() const { return _elapsed; }
    // The leg now running, counted from 0.
    int leg() const;
    // Fraction of all legs done (0 for an endless tween).
    double totalProgress() const;
    bool started() const { return _started; }

    void pause() { _paused = true; }
    void resume() { _paused = false; }
    bool paused() const { return _paused; }
    // Stops the tween where it stands; no completion callback.
    void kill();
    bool alive() const { return !_killed && !_done; }
    bool finished() const { return _done; }

private:
    friend class TweenManager;
    Tween() = default;
    void start();
    void apply();
    // Advances by dt seconds (or one frame for a frame-counted call); returns true when it ended.
    bool advance(double dt);
    double easedAt(double fraction) const;
    bool legIsBackward(int legIndex) const;
    double legNumber() const;  // the leg now running, uncapped

    TweenManager* _manager = nullptr;
    const void* _target = nullptr;
    double _duration = 0;
    double _delay = 0;
    double _delayLeft = 0;
    double _elapsed = 0;
    int _repeat = 0;
    bool _yoyo = false;
    bool _isCall = false;
    bool _countFrames = false;
    std::int64_t _framesLeft = 0;
    bool _started = false;
    bool _paused = false;
    bool _killed = false;
    bool _done = false;
    EaseFn _ease;
    struct Track {
        TweenProp prop;
        double from = 0;
        bool active = true;
    };
    std::vector<Track> _tracks;
    std::function<void()> _onUpdate;
    std::function<void()> _onComplete;
};

using TweenPtr = std::shared_ptr<Tween>;

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // A property tween on target over `seconds`.
    TweenPtr to(const void* target, double seconds, std::vector<TweenProp> props);
    // Calls fn once, `seconds` after the next step begins counting. The target (optional) lets
    // killTweensOf cancel it.
    TweenPtr delayedCall(double seconds, std::function<void()> fn, const void* target = nullptr);
    // Calls fn at the step `frames` steps from now (1: the next step).
    TweenPtr delayedCallFrames(int frames, std::function<void()> fn, const void* target = nullptr);

    void killTweensOf(const void* target);
    void killAll();
    bool isTweening(const void* target) const;
    std::vector<TweenPtr> tweensOf(const void* target) const;
    std::size_t count() const;
    // How many times a tween step has written property values, over every manager so far (the
    // loop draws a frame in which any tween moved).
    static std::uint64_t steps();

    // One step of every tween and delayed call (the loop calls it once a frame with the frame time
    // in seconds). Callbacks may make and kill tweens; new ones start with the next step.
    void step(double seconds);

    void setOverwrite(bool on) { _overwrite = on; }
    bool overwrite() const { return _overwrite; }
    void setDefaultEase(Ease e) { _defaultEase = e; }
    Ease defaultEase() const { return _defaultEase; }
    // Where exceptions thrown by callbacks go (the loop hands them on to the app's error handler).
    // Without one they propagate.
    void setErrorHandler(std::function<void(std::exception_ptr)> handler) { _onError = std::move(handler); }

private:
    friend class Tween;
    void takeOver(Tween& starting);

    std::vector<TweenPtr> _tweens;
    bool _overwrite = true;
    Ease _defaultEase = Ease::QuadOut;
    std::function<void(std::exception_ptr)> _onError;
};

}  // namespace eng
