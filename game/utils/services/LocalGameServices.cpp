/*
 * Plays the part of a game service by keeping scores and achievements in a local store. signIn()
 * sets the flag that submitScore() and unlockAchievement() require, and these three report back
 * through answer(). Reading and showing the leaderboard need no sign-in.
 */
#include "utils/services/LocalGameServices.h"

#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"
#include "engine/core/Num.h"
#include "engine/storage/KeyValueStore.h"

namespace {
eng::KeyValueStore* servicesStore() { return eng::KeyValueStore::open("gameservices"); }

void answer(LocalGameServices::Notice done, bool ok, std::string message) {
    // Posting to the main queue means the notice does not run inside the request itself, so
    // callers may finish their own work first. An empty callback is allowed and ignored.
    eng::MainQueue::instance().post([done = std::move(done), ok, message = std::move(message)] {
        if (done) done(ok, message);
    });
}
}  // namespace

LocalGameServices& LocalGameServices::instance() {
    static LocalGameServices s;
    return s;
}

void LocalGameServices::signIn(Notice aDone) {
    // The flag changes at once, before the notice is delivered, and a failed attempt signs out a
    // player who was signed in.
    _signedIn = available && signInWorks;
    answer(std::move(aDone), _signedIn, _signedIn ? "signed in" : "sign-in failed");
}

void LocalGameServices::submitScore(const std::string& aBoard, int aScore, Notice aDone) {
    auto* store = servicesStore();
    if (!_signedIn || !store) {
        answer(std::move(aDone), false, "score not reported");
        return;
    }
    eng::Value scores = store->get("scores");
    // A missing or malformed entry is replaced by an empty map, so that the board can be looked up
    // and written below.
    if (!scores.isMap()) scores = eng::Value(eng::ValueMap{});
    // Only a higher score replaces the stored one: with 12 stored, 9 leaves 12 and 15 replaces it.
    // The notice reports success in both cases and names the submitted score, not the best one.
    if (!scores[aBoard].isNumber() || scores[aBoard].asNumber() < aScore) scores[aBoard] = eng::Value(aScore);
    store->set("scores", scores);
    answer(std::move(aDone), true, "score " + std::to_string(aScore) + " reported to " + aBoard);
}

void LocalGameServices::unlockAchievement(const std::string& aID, Notice aDone) {
    auto* store = servicesStore();
    if (!_signedIn || !store) {
        answer(std::move(aDone), false, "achievement not reported");
        return;
    }
    // An id already in the list is not added twice, yet the request still answers with success.
    if (!unlocked(aID)) {
        eng::ValueList list = store->get("achievements").asList();
        list.emplace_back(aID);
        store->set("achievements", eng::Value(std::move(list)));
    }
    answer(std::move(aDone), true, "achievement " + aID + " reported");
}

void LocalGameServices::showLeaderboard(const std::string& aBoard) {
    eng::trace("Leaderboard " + aBoard + ": " + std::to_string(bestScore(aBoard)));
    std::string achievements;
    if (auto* store = servicesStore()) {
        for (auto& a : store->get("achievements").asList()) {
            eng::trace("Achievement: " + a.asString());
            achievements += (achievements.empty() ? "" : ", ") + a.asString();
        }
    }
    // The trace lines above are written even when no window function is set.
    if (show)
        show("LEADERBOARD", "Creatures caught: " + std::to_string(bestScore(aBoard)) +
                                "\nAchievements: " + (achievements.empty() ? std::string("none yet") : achievements));
}

int LocalGameServices::bestScore(const std::string& aBoard) const {
    auto* store = servicesStore();
    // A board without a numeric score reads 0, as does a store that does not open.
    return store ? eng::num::toInt32(store->get("scores")[aBoard].asNumber(0)) : 0;
}

bool LocalGameServices::unlocked(const std::string& aID) const {
    auto* store = servicesStore();
    if (!store) return false;
    for (auto& a : store->get("achievements").asList())
        if (a.asString() == aID) return true;
    return false;
}
