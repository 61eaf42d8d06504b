#pragma once
// The one-second and ten-second tickers, driven by the engine's frame updates, and the wall clock
// in whole seconds.
//
// A ticker is known by its key, an owner pointer and a tag (usually the method's name): the same
// key counts as the same ticker, so a list holds each key at most once. A ticker is called with no
// argument on a regular pass (it then uses its own default period) and with the whole seconds
// spent away on the catch-up after the app returns from the background.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Signal.h"

namespace eng {
class Engine;
}

struct TickerKey {
    const void* owner = nullptr;
    std::string tag;
    bool operator==(const TickerKey& o) const { return owner == o.owner && tag == o.tag; }
};

using TickerFunction = std::function<void(std::optional<int>)>;

class TickTimer {
public:
    // Hangs the frame handler on the engine's post-update signal (milliseconds since the previous
    // update). Called once, when the engine reports that it is initialised.
    static void StartTicking(eng::Signal<double>& aPostUpdate);
    static void StartTicking(eng::Engine& aEngine);

    // aAlive, when given, is the owner's lifetime token: once it has expired the ticker is never
    // called again and is dropped, so an owner's destructor need not reach the lists.
    static void addSecondTicker(const void* aOwner, std::string aTag, TickerFunction aFunction,
                                std::weak_ptr<const void> aAlive = {});
    static void add10SecondTicker(const void* aOwner, std::string aTag, TickerFunction aFunction,
                                  std::weak_ptr<const void> aAlive = {});
    static void removeSecondTicker(const void* aOwner, const std::string& aTag);
    static void remove10SecondTicker(const void* aOwner, const std::string& aTag);
    static bool hasSecondTicker(const void* aOwner, const std::string& aTag);
    static bool has10SecondTicker(const void* aOwner, const std::string& aTag);
    static std::size_t secondTickerCount();
    static std::size_t tenSecondTickerCount();

    // Wall-clock seconds since 1970-01-01 00:00 UTC, truncated, as a signed 32-bit integer.
    static std::int32_t time();

    // Catch-up after the app spent aTimeDiff milliseconds in the background: every ten-second
    // ticker and every one-second ticker but the player record's own two get the whole seconds
    // away. The time away is counted here only: the first frame after this call (which reports the
    // whole pause as its elapsed time) counts at most its excess over aTimeDiff. So the activation
    // handler calls this before the next frame runs.
    static void handleReactivation(std::int32_t aTimeDiff);

    // Empties both lists.
    static void cleanUp();

    // The frame handler: the frame's elapsed milliseconds.
    static void onFrame(double aElapsedMs);

    // --- seams -----------------------------------------------------------------------------------
    // Keys the catch-up skips. The player record sets its two one-second tickers (onTimerCreatures
    // and onTimer) when it is built and clears them (an empty list) in its clean-up. A ticker whose
    // lifetime token has expired is dropped before the skips are compared.
    static void setReactivationSkips(std::vector<TickerKey> aKeys);
    // Milliseconds since the epoch. Unless replaced (tests), the live engine's clock, which follows
    // the fixed step of deterministic runs, else the system clock.
    static void setWallClock(std::function<std::int64_t()> aClock);
    // While it answers true the tickers stand still (a frame's time is not counted). The battle
    // wiring sets it to "a power or crystal wheel is open"; empty, nothing holds them.
    static std::function<bool()> ticksHeld;
    // Receives an exception thrown by a ticker on a regular pass, once per throw. Start-up routes it
    // to the uncaught-error report; until then (and when set empty) it is traced.
    static void setErrorReporter(std::function<void(std::exception_ptr)> aReporter);

    // The accumulators in milliseconds (for tests and debugging).
    static std::int32_t timeSinceLast();
    static std::int32_t timeSinceLast10Count();
    // Drops the lists, zeroes the accumulators and restores the default seams (for tests).
    static void resetForTests();
};
