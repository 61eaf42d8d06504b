/*
 * Forwards the creature count and achievements to LocalGameServices, but only after a successful
 * sign-in. create() schedules authenticateUser(), and the answer to that sets _signedIn; until
 * then guard() turns each request away with a trace line. Outcomes come back later through
 * notice(), which only traces them, so callers learn nothing from a failed request.
 */
#include "utils/services/GameCenterHandler.h"

#include "engine/core/Log.h"
#include "utils/save/GameStateHooks.h"
#include "utils/save/GameStatePlayer.h"
#include "utils/services/LocalGameServices.h"

std::shared_ptr<GameCenterHandler> GameCenterHandler::ref;
bool GameCenterHandler::SUPPORTED = false;

namespace {
void notice(const char* what, bool ok, const std::string& message) {
    eng::trace(std::string("Game Center: ") + what + (ok ? " succeeded: " : " failed: ") + message);
}
}  // namespace

std::shared_ptr<GameCenterHandler> GameCenterHandler::create() {
    if (ref) return ref;
    ref = std::shared_ptr<GameCenterHandler>(new GameCenterHandler());
    if (LocalGameServices::instance().available) {
        ref->_banners = true;
        // The delayed call and the sign-in answer hold weak references, so neither keeps the link
        // alive after reset(); if it is gone by then, no sign-in starts.
        std::weak_ptr<GameCenterHandler> weak = ref;
        GameStateHooks::later(1.0, [weak] {
            if (auto self = weak.lock()) self->authenticateUser();
        });
    }
    return ref;
}

void GameCenterHandler::authenticateUser() {
    std::weak_ptr<GameCenterHandler> weak = ref;
    LocalGameServices::instance().signIn([weak](bool ok, const std::string& message) {
        // A later failed sign-in clears the flag again, which closes guard() for the requests that
        // follow.
        if (auto self = weak.lock()) self->_signedIn = ok;
        notice("sign-in", ok, message);
    });
}

bool GameCenterHandler::guard() const {
    if (_signedIn) return true;
    eng::trace("not logged in!");
    return false;
}

void GameCenterHandler::submitCreaturesCaught() {
    if (!guard()) return;
    GameStatePlayer* rec = GameStateHooks::record();
    // With no player record there is no count to report, so the call ends without a trace.
    if (!rec) return;
    LocalGameServices::instance().submitScore(LEADERBOARD_CATEGORY, rec->caughtCreatures(),
                                              [](bool ok, const std::string& m) { notice("score report", ok, m); });
}

void GameCenterHandler::submitAchievement(const std::string& aAchievementName) {
    if (!guard()) return;
    LocalGameServices::instance().unlockAchievement(
        aAchievementName, [](bool ok, const std::string& m) { notice("achievement report", ok, m); });
}

void GameCenterHandler::showLeaderboard() {
    if (!guard()) return;
    eng::trace("Game Center: leaderboard view opened");
    LocalGameServices::instance().showLeaderboard(LEADERBOARD_CATEGORY);
    eng::trace("Game Center: leaderboard view closed");
}
