/*
 * Runs property tweens and delayed calls from one list that step walks. For a live tween, advance
 * uses up the delay, has start read the start values and take properties over from running tweens,
 * then has apply turn the elapsed time into a leg, a fraction and an eased value for the setters.
 * Killing or finishing only sets a flag; step drops dead entries at its end, so callbacks can kill
 * and add tweens while it runs.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {
namespace {

std::uint64_t gTweenSteps = 0;

// Casting NaN or an out-of-range double to int is undefined, so NaN becomes 0 and large values
// stop at the int limits. -2.7 becomes -2.
int truncToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(std::trunc(v));
}

}  // namespace

TweenProp prop(std::string key, double& field, double to) {
    double* p = &field;
    return TweenProp{std::move(key), [p] { return *p; }, [p](double v) { *p = v; }, to, false};
}

TweenProp prop(std::string key, int& field, double to) {
    int* p = &field;
    return TweenProp{std::move(key), [p] { return static_cast<double>(*p); }, [p](double v) { *p = truncToInt(v); },
                     to, true};
}

TweenProp prop(std::string key, std::function<double()> get, std::function<void(double)> set, double to,
               bool integer) {
    return TweenProp{std::move(key), std::move(get), std::move(set), to, integer};
}

// ---- Tween -----------------------------------------------------------------------------------

Tween& Tween::ease(Ease e) {
    _ease = easeFn(e);
    return *this;
}
Tween& Tween::ease(EaseFn fn) {
    // An empty function leaves the present easing in place.
    if (fn) _ease = std::move(fn);
    return *this;
}
Tween& Tween::delay(double seconds) {
    _delay = seconds > 0 ? seconds : 0;
    // Before the start this begins the wait anew; once started, the remaining delay is left alone.
    if (!_started) _delayLeft = _delay;
    return *this;
}
Tween& Tween::yoyo(bool on) {
    _yoyo = on;
    return *this;
}
Tween& Tween::repeat(int count) {
    _repeat = count < -1 ? -1 : count;
    return *this;
}
Tween& Tween::onUpdate(std::function<void()> fn) {
    _onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::onComplete(std::function<void()> fn) {
    _onComplete = std::move(fn);
    return *this;
}

void Tween::kill() { _killed = true; }

bool Tween::legIsBackward(int legIndex) const { return _yoyo && (legIndex % 2) == 1; }

double Tween::legNumber() const {
    if (_duration <= 0) return _repeat < 0 ? 0 : _repeat;
    double legs = _repeat < 0 ? std::numeric_limits<double>::infinity() : _repeat + 1.0;
    double i = std::floor(_elapsed / _duration);
    // At the very end the division counts one leg too many: 0.5 s legs with one repeat give 2 at
    // 1.0 s, held to leg 1 so that legTime reads a full leg.
    if (i >= legs) i = legs - 1;
    if (i < 0) i = 0;
    return i;
}

int Tween::leg() const {
    // An endless tween runs past any int's count of legs: the count goes round, keeping whether
    // the leg runs forward or back.
    double i = legNumber();
    // 2^30 is even, so the remainder keeps the parity that legIsBackward tests.
    if (i >= 1073741824.0) i = std::fmod(i, 1073741824.0);
    return static_cast<int>(i);
}

double Tween::legTime() const {
    if (_duration <= 0) return 0;
    double i = legNumber();
    double t = _elapsed - i * _duration;
    if (t > _duration) t = _duration;
    if (t < 0) t = 0;
    return legIsBackward(leg()) ? _duration - t : t;
}

double Tween::progress() const {
    if (_duration <= 0) return _done || _started ? 1.0 : 0.0;
    return legTime() / _duration;
}

double Tween::totalProgress() const {
    if (_repeat < 0) return 0;
    double total = _duration * (_repeat + 1.0);
    if (total <= 0) return _done || _started ? 1.0 : 0.0;
    return std::min(1.0, _elapsed / total);
}

double Tween::easedAt(double fraction) const {
    if (fraction <= 0) return 0;
    if (fraction >= 1) return 1;
    return _ease ? _ease(fraction) : fraction;
}

void Tween::start() {
    _started = true;
    // Read only now, so a tween that replaces a running one sets off from the value that one has
    // reached.
    for (auto& tr : _tracks)
        if (tr.prop.get) tr.from = tr.prop.get();
    if (_manager) _manager->takeOver(*this);
}

void Tween::apply() {
    if (!_tracks.empty()) ++gTweenSteps;
    // A backward leg feeds a falling fraction to the same easing. From 0 to 100 with quadratic
    // ease-out and 1 s yoyo legs, 1.25 s gives fraction 0.75, eased 0.9375, value 93.75.
    double fraction = _duration <= 0 ? (legIsBackward(leg()) ? 0.0 : 1.0) : legTime() / _duration;
    double e = easedAt(fraction);
    for (auto& tr : _tracks) {
        if (!tr.active || !tr.prop.set) continue;
        double v;
        // Both ends are assigned outright, so rounding cannot leave the property just short of
        // them.
        if (fraction >= 1)
            v = tr.prop.to;
        else if (fraction <= 0)
            v = tr.from;
        else
            v = tr.from + (tr.prop.to - tr.from) * e;
        if (tr.prop.integer) v = truncToInt(v);
        tr.prop.set(v);
    }
}

bool Tween::advance(double dt) {
    if (_killed || _done) return true;
    if (_paused) return false;
    if (_isCall) {
        bool due;
        if (_countFrames) {
            due = --_framesLeft <= 0;
        } else {
            _elapsed += dt;
            due = _elapsed >= _duration;
        }
        if (!due) return false;
        // Marked done and emptied before the call: inside fn the tween is no longer alive, and a
        // closure holding its own TweenPtr is released afterwards.
        _done = true;
        if (_onComplete) {
            auto fn = std::move(_onComplete);
            _onComplete = nullptr;
            fn();
        }
        return true;
    }
    if (_delayLeft > 0) {
        _delayLeft -= dt;
        if (_delayLeft > 0) return false;
        // Time past the delay counts towards the tween: a 0.25 s step over a 0.1 s delay leaves
        // 0.15 s.
        dt = -_delayLeft;
        _delayLeft = 0;
    }
    if (!_started) start();
    _elapsed += dt;
    bool endless = _repeat < 0;
    double total = endless ? 0 : _duration * (_repeat + 1.0);
    bool ended = !endless && _elapsed >= total;
    if (ended) _elapsed = total;
    if (endless && _duration <= 0) ended = true;  // an endless zero-length tween would spin forever
    apply();
    if (_onUpdate && !_killed) _onUpdate();
    // A tween killed during apply or _onUpdate ends here, without its completion callback.
    if (!ended || _killed) return _killed;
    _done = true;
    if (_onComplete) {
        auto fn = std::move(_onComplete);
        _onComplete = nullptr;
        fn();
    }
    return true;
}

// ---- TweenManager ----------------------------------------------------------------------------

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() {
    // Callers may hold a TweenPtr longer than the manager lives, so the back pointers must not
    // dangle.
    for (auto& t : _tweens) t->_manager = nullptr;
}

TweenPtr TweenManager::to(const void* target, double seconds, std::vector<TweenProp> props) {
    TweenPtr t(new Tween());
    t->_manager = this;
    t->_target = target;
    t->_duration = seconds > 0 ? seconds : 0;
    t->_ease = easeFn(_defaultEase);
    for (auto& p : props) t->_tracks.push_back(Tween::Track{std::move(p), 0, true});
    _tweens.push_back(t);
    return t;
}

TweenPtr TweenManager::delayedCall(double seconds, std::function<void()> fn, const void* target) {
    TweenPtr t(new Tween());
    t->_manager = this;
    t->_target = target;
    t->_isCall = true;
    t->_duration = seconds > 0 ? seconds : 0;
    t->_onComplete = std::move(fn);
    _tweens.push_back(t);
    return t;
}

TweenPtr TweenManager::delayedCallFrames(int frames, std::function<void()> fn, const void* target) {
    TweenPtr t = delayedCall(0, std::move(fn), target);
    t->_countFrames = true;
    t->_framesLeft = frames < 1 ? 1 : frames;
    return t;
}

void TweenManager::killTweensOf(const void* target) {
    // Calls made without a target hold null, so matching on null would cancel all of them.
    if (!target) return;
    for (auto& t : _tweens)
        if (t->_target == target) t->_killed = true;
}

void TweenManager::killAll() {
    for (auto& t : _tweens) t->_killed = true;
}

bool TweenManager::isTweening(const void* target) const {
    for (auto& t : _tweens)
        if (t->_target == target && t->alive()) return true;
    return false;
}

std::vector<TweenPtr> TweenManager::tweensOf(const void* target) const {
    std::vector<TweenPtr> out;
    for (auto& t : _tweens)
        if (t->_target == target && t->alive()) out.push_back(t);
    return out;
}

std::size_t TweenManager::count() const {
    std::size_t n = 0;
    for (auto& t : _tweens)
        if (t->alive()) ++n;
    return n;
}

void TweenManager::takeOver(Tween& starting) {
    if (!_overwrite || !starting._target) return;
    for (auto& other : _tweens) {
        // Tweens that have not started are left alone: they take over in their turn, so the last
        // to start wins.
        if (other.get() == &starting || other->_isCall || !other->alive() || !other->_started) continue;
        if (other->_target != starting._target) continue;
        bool any = false;
        for (auto& tr : other->_tracks) {
            if (!tr.active) continue;
            for (auto& mine : starting._tracks)
                if (!mine.prop.key.empty() && mine.prop.key == tr.prop.key) tr.active = false;
            any = any || tr.active;
        }
        if (!any) other->_killed = true;
    }
}

std::uint64_t TweenManager::steps() { return gTweenSteps; }

void TweenManager::step(double seconds) {
    // Written this way round so that NaN becomes 0 along with negative times.
    if (!(seconds >= 0)) seconds = 0;
    // The copy keeps the tweens alive and the walk valid while callbacks add to _tweens.
    auto snapshot = _tweens;
    for (auto& t : snapshot) {
        if (!t->alive()) continue;
        if (_onError) {
            try {
                t->advance(seconds);
            } catch (...) {
                t->_killed = true;  // a tween whose callback failed does not run again
                _onError(std::current_exception());
            }
        } else {
            // Without a handler an exception leaves step at once: later tweens miss this step and
            // dead entries stay listed until the next.
            t->advance(seconds);
        }
    }
    std::erase_if(_tweens, [](const TweenPtr& t) { return !t->alive(); });
}

}  // namespace eng
