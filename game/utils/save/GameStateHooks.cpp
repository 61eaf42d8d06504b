/*
 * Keeps the save code's links to the rest of the game as static function slots that start out
 * empty. record, later and nowMs wrap three of them and supply a fallback; the other slots have no
 * wrapper here, so whoever calls one tests it first.
 */
#include "utils/save/GameStateHooks.h"

#include <chrono>

#include "engine/core/MainQueue.h"

std::function<GameStatePlayer*()> GameStateHooks::currentRecord;
std::function<void()> GameStateHooks::cleanUpRecord;
std::function<GameStatePlayer*()> GameStateHooks::createRecord;
std::function<void()> GameStateHooks::enterWorld;
std::function<void()> GameStateHooks::toggleMusic;
std::function<void(std::int32_t)> GameStateHooks::setSoundsAllowed;
std::function<void(double, std::function<void()>)> GameStateHooks::delayedCall;
std::function<std::int64_t()> GameStateHooks::wallClockMs;

GameStatePlayer* GameStateHooks::record() { return currentRecord ? currentRecord() : nullptr; }

void GameStateHooks::later(double aSeconds, std::function<void()> aFn) {
    if (delayedCall) {
        delayedCall(aSeconds, std::move(aFn));
        return;
    }
    // The queue takes no delay, so aSeconds is dropped here: later(5.0, fn) without the hook does
    // not wait five seconds.
    eng::MainQueue::instance().post(std::move(aFn));
}

std::int64_t GameStateHooks::nowMs() {
    if (wallClockMs) return wallClockMs();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void GameStateHooks::clear() {
    currentRecord = nullptr;
    cleanUpRecord = nullptr;
    createRecord = nullptr;
    enterWorld = nullptr;
    toggleMusic = nullptr;
    setSoundsAllowed = nullptr;
    delayedCall = nullptr;
    wallClockMs = nullptr;
}
