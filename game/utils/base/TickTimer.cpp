/*
 * Runs callbacks about once a second and once every ten seconds from frame times, and makes up for
 * time spent away. onFrame adds each frame's milliseconds to two accumulators and runs a list when
 * its accumulator passes the period. handleReactivation calls the lists directly with the seconds
 * away and leaves a credit in alreadyCounted, which the next onFrame takes off, so it has to run
 * before that frame. Lists, accumulators and replaceable hooks sit in one static State without a
 * lock, so all calls belong on one thread.
 */
#include "utils/base/TickTimer.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "engine/app/Engine.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Num.h"

namespace {

// Held by shared_ptr in the lists, so a pass can keep a ticker alive while the vector is changed
// or reallocated under it.
struct Ticker {
    TickerKey key;
    TickerFunction fn;
    std::weak_ptr<const void> alive;
    bool guarded = false;  // has a lifetime token
    // expired() is also true for a weak_ptr that was never set, so without guarded a ticker added
    // with no token would count as dead at once.
    bool dead() const { return guarded && alive.expired(); }
};
using TickerList = std::vector<std::shared_ptr<Ticker>>;

struct State {
    TickerList secondTickers;
    TickerList tenSecondTickers;
    std::int32_t timeSinceLast = 0;
    std::int32_t timeSinceLast10Count = 0;
    // Milliseconds of time away already handed out by the catch-up, taken off the next frame.
    std::int64_t alreadyCounted = 0;
    std::vector<TickerKey> reactivationSkips;
    std::function<std::int64_t()> wallClock;
    std::function<void(std::exception_ptr)> errorReporter;
};

// Built on first use, so a ticker can be registered during static initialisation in another source
// file.
State& state() {
    static State s;
    return s;
}

// Rethrows the exception to recover its type, since an exception_ptr cannot be inspected directly.
// The pointer must not be null.
std::string describe(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (const std::string& s) {
        return s;
    } catch (const char* s) {
        return s ? s : "";
    } catch (...) {
        return "unknown error";
    }
}

// A reporter that itself throws does not break the pass: the original exception is then traced
// instead.
void report(std::exception_ptr e) {
    auto& reporter = state().errorReporter;
    if (reporter) {
        try {
            reporter(e);
            return;
        } catch (...) {
            // fall through to the trace
        }
    }
    eng::trace("Ticker Error! " + describe(e));
}

void prune(TickerList& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](auto& t) { return t->dead(); }), list.end());
}

// The first registration of a key wins: a second add with the same key is dropped along with its
// function. Pruning comes first so that a dead ticker cannot block a new owner that was allocated
// at the same address.
void add(TickerList& list, const void* owner, std::string tag, TickerFunction fn, std::weak_ptr<const void> alive) {
    prune(list);
    TickerKey key{owner, std::move(tag)};
    for (auto& t : list)
        if (t->key == key) return;
    // A token that was never set shares no owner with an empty one.
    const std::weak_ptr<const void> none;
    // Two weak_ptrs are equivalent when neither orders before the other, so a difference either
    // way means a token was given, even one that has already expired.
    const bool guarded = alive.owner_before(none) || none.owner_before(alive);
    list.push_back(std::make_shared<Ticker>(Ticker{std::move(key), std::move(fn), std::move(alive), guarded}));
}

void remove(TickerList& list, const void* owner, const std::string& tag) {
    prune(list);
    TickerKey key{owner, tag};
    auto it = std::find_if(list.begin(), list.end(), [&](auto& t) { return t->key == key; });
    if (it != list.end()) list.erase(it);
}

// The list is const and cannot be pruned here, so dead tickers are filtered out by hand.
bool has(const TickerList& list, const void* owner, const std::string& tag) {
    TickerKey key{owner, tag};
    return std::any_of(list.begin(), list.end(), [&](auto& t) { return t->key == key && !t->dead(); });
}

// One regular pass: by index, reading the length at every step, so a ticker added during the pass
// is called in it. A ticker that throws is reported and the pass goes on.
void regularPass(TickerList& list) {
    prune(list);
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::shared_ptr<Ticker> t = list[i];  // keeps the callable alive if it removes itself
        // An earlier ticker in this same pass may have destroyed this one's owner after the prune.
        if (t->dead()) continue;
        try {
            t->fn(std::nullopt);
        } catch (...) {
            report(std::current_exception());
        }
    }
}

// Adds in 64 bits and clamps, because signed 32-bit overflow is undefined: 2147483000 + 1000 gives
// 2147483647.
std::int32_t addSaturated(std::int32_t a, std::int32_t b) {
    std::int64_t sum = std::int64_t(a) + b;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

}  // namespace

void TickTimer::StartTicking(eng::Signal<double>& aPostUpdate) {
    aPostUpdate.add(&state(), "TickTimer.onFrame", [](double ms) { onFrame(ms); });
}

void TickTimer::StartTicking(eng::Engine& aEngine) { StartTicking(aEngine.onPostUpdate()); }

void TickTimer::addSecondTicker(const void* aOwner, std::string aTag, TickerFunction aFunction,
                                std::weak_ptr<const void> aAlive) {
    add(state().secondTickers, aOwner, std::move(aTag), std::move(aFunction), std::move(aAlive));
}
void TickTimer::add10SecondTicker(const void* aOwner, std::string aTag, TickerFunction aFunction,
                                  std::weak_ptr<const void> aAlive) {
    add(state().tenSecondTickers, aOwner, std::move(aTag), std::move(aFunction), std::move(aAlive));
}
void TickTimer::removeSecondTicker(const void* aOwner, const std::string& aTag) {
    remove(state().secondTickers, aOwner, aTag);
}
void TickTimer::remove10SecondTicker(const void* aOwner, const std::string& aTag) {
    remove(state().tenSecondTickers, aOwner, aTag);
}
bool TickTimer::hasSecondTicker(const void* aOwner, const std::string& aTag) {
    return has(state().secondTickers, aOwner, aTag);
}
bool TickTimer::has10SecondTicker(const void* aOwner, const std::string& aTag) {
    return has(state().tenSecondTickers, aOwner, aTag);
}
std::function<bool()> TickTimer::ticksHeld;

std::size_t TickTimer::secondTickerCount() {
    prune(state().secondTickers);
    return state().secondTickers.size();
}
std::size_t TickTimer::tenSecondTickerCount() {
    prune(state().tenSecondTickers);
    return state().tenSecondTickers.size();
}

// The replaced clock comes first, then the running engine's, then the system's. The integer
// division drops the fraction, so 1999 ms gives 1.
std::int32_t TickTimer::time() {
    std::int64_t ms;
    if (state().wallClock) {
        ms = state().wallClock();
    } else if (eng::Engine* engine = eng::Engine::current()) {
        ms = engine->clock().wallMs();
    } else {
        ms = eng::Clock::systemWallMs();
    }
    return eng::num::toInt32(static_cast<double>(ms / 1000));
}

void TickTimer::onFrame(double aElapsedMs) {
    State& s = state();
    std::int32_t ms = eng::num::toInt32(aElapsedMs);
    if (s.alreadyCounted > 0) {
        // The first frame after the catch-up reports the time away once more; it was counted.
        std::int64_t taken = std::min<std::int64_t>(std::max<std::int32_t>(ms, 0), s.alreadyCounted);
        ms = static_cast<std::int32_t>(ms - taken);
        s.alreadyCounted = 0;
    }
    // Checked after the credit is used up, so a held frame still settles the time away and a later
    // one is not shortened by it.
    if (ticksHeld && ticksHeld()) return;
    s.timeSinceLast = addSaturated(s.timeSinceLast, ms);
    s.timeSinceLast10Count = addSaturated(s.timeSinceLast10Count, ms);
    // The comparison is strict, so exactly 10000 ms waits for the next frame. When both lists are
    // due, the ten-second one runs first.
    if (s.timeSinceLast10Count > 10000) {
        regularPass(s.tenSecondTickers);
        s.timeSinceLast10Count -= 10000;
    }
    if (s.timeSinceLast > 1000) {
        regularPass(s.secondTickers);
        // Subtracting the period instead of zeroing keeps the remainder: 1016 leaves 16. There is
        // at most one pass per frame, so a 3500 ms frame runs one pass, leaves 2500, and the
        // following frames work off the backlog.
        s.timeSinceLast -= 1000;
    }
}

void TickTimer::handleReactivation(std::int32_t aTimeDiff) {
    State& s = state();
    // Rounds towards zero: 59999 ms gives 59. Under a second away, the tickers are still called,
    // with 0.
    int seconds = aTimeDiff / 1000;
    // Replaces any earlier credit instead of adding to it; a zero or negative difference leaves it
    // as it was.
    if (aTimeDiff > 0) s.alreadyCounted = aTimeDiff;
    prune(s.tenSecondTickers);
    prune(s.secondTickers);
    for (std::size_t i = 0; i < s.tenSecondTickers.size(); ++i) {
        std::shared_ptr<Ticker> t = s.tenSecondTickers[i];
        if (t->dead()) continue;
        try {
            t->fn(seconds);
        } catch (...) {
            eng::trace("10 Second Ticker Error! " + describe(std::current_exception()));
        }
    }
    // The skipped keys are read once: a ticker that changes them affects the next catch-up only.
    std::vector<TickerKey> skips = s.reactivationSkips;
    for (std::size_t i = 0; i < s.secondTickers.size(); ++i) {
        std::shared_ptr<Ticker> t = s.secondTickers[i];
        if (t->dead() || std::find(skips.begin(), skips.end(), t->key) != skips.end()) continue;
        try {
            t->fn(seconds);
        } catch (...) {
            report(std::current_exception());
        }
    }
}

// The accumulators, the hooks and the frame handler stay in place, so tickers added afterwards run
// on the time already gathered.
void TickTimer::cleanUp() {
    state().secondTickers.clear();
    state().tenSecondTickers.clear();
}

void TickTimer::setReactivationSkips(std::vector<TickerKey> aKeys) { state().reactivationSkips = std::move(aKeys); }
void TickTimer::setWallClock(std::function<std::int64_t()> aClock) { state().wallClock = std::move(aClock); }
void TickTimer::setErrorReporter(std::function<void(std::exception_ptr)> aReporter) {
    state().errorReporter = std::move(aReporter);
}

std::int32_t TickTimer::timeSinceLast() { return state().timeSinceLast; }
std::int32_t TickTimer::timeSinceLast10Count() { return state().timeSinceLast10Count; }

void TickTimer::resetForTests() {
    State& s = state();
    s.secondTickers.clear();
    s.tenSecondTickers.clear();
    s.timeSinceLast = 0;
    s.timeSinceLast10Count = 0;
    s.alreadyCounted = 0;
    s.reactivationSkips.clear();
    s.wallClock = nullptr;
    s.errorReporter = nullptr;
}
