/*
 * Passes each call on to one tween manager, looked up anew every time: the running engine's, else
 * a private one. The owner pointer is the key for killing and counting, so both must use the
 * pointer the tween was started with.
 */
#include "creatureinfo/CreatureTweens.h"

#include "engine/app/Engine.h"

eng::TweenManager& CreatureTweens::manager() {
    if (auto* engine = eng::Engine::current()) return engine->tweens();
    // Never destroyed: a record's destructor may stop its tweens at any time, also at exit.
    static eng::TweenManager* standalone = new eng::TweenManager;
    return *standalone;
}

// The value runs through a single keyed property: aFrom reads it and aStep writes it. An empty
// aComplete is not attached.
CreatureTweens::Handle CreatureTweens::to(const void* aOwner, const std::string& aKey, std::function<double()> aFrom,
                                          double aTo, double aSeconds, std::function<void(double)> aStep,
                                          std::function<void()> aComplete, eng::Ease aEase) {
    auto t = manager().to(aOwner, aSeconds, {eng::prop(aKey, std::move(aFrom), std::move(aStep), aTo)});
    t->ease(aEase);
    if (aComplete) t->onComplete(std::move(aComplete));
    return t;
}

CreatureTweens::Handle CreatureTweens::delayedCall(const void* aOwner, double aSeconds, std::function<void()> aFn) {
    return manager().delayedCall(aSeconds, std::move(aFn), aOwner);
}

void CreatureTweens::killTweensOf(const void* aOwner) { manager().killTweensOf(aOwner); }

void CreatureTweens::advance(double aSeconds) { manager().step(aSeconds); }

std::size_t CreatureTweens::count(const void* aOwner) {
    std::size_t n = 0;
    // alive() adds as 0 or 1, so a listed tween that has ended does not count.
    for (auto& t : manager().tweensOf(aOwner)) n += t->alive();
    return n;
}
