#pragma once
// The animated changes of creature records (health, energy, resistance, experience, fainting,
// status and stat timers, the floating messages), run by the engine's tween manager and keyed by
// their owner. Without a running engine (tools, tests) they run on a manager of their own, which
// advance steps by hand.
#include <cstddef>
#include <functional>
#include <string>

#include "engine/tween/TweenManager.h"

class CreatureTweens {
public:
    using Handle = eng::TweenPtr;

    // Animates the value aKey of an owner to aTo over aSeconds. The start value is read by aFrom at
    // the first step; every step hands the value to aStep; aComplete runs after the last one.
    static Handle to(const void* aOwner, const std::string& aKey, std::function<double()> aFrom, double aTo,
                     double aSeconds, std::function<void(double)> aStep, std::function<void()> aComplete,
                     eng::Ease aEase = eng::Ease::Linear);
    // Calls aFn once aSeconds have passed.
    static Handle delayedCall(const void* aOwner, double aSeconds, std::function<void()> aFn);
    // Kills every tween and delayed call of an owner.
    static void killTweensOf(const void* aOwner);
    // One step of the manager the records use (tests, tools).
    static void advance(double aSeconds);
    // Running tweens and delayed calls of an owner.
    static std::size_t count(const void* aOwner);
    // The manager the records use: the running engine's, else the stand-alone one.
    static eng::TweenManager& manager();
};
