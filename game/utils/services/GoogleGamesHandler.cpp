/*
 * Forwards scores and achievement unlocks to LocalGameServices and uses the answers to set up the
 * rating prompt. create() schedules signIn(), whose answer sets the flag that guard() checks
 * before a submission or an unlock. Answers to those two requests arrive later in onNotice(), so
 * the rating prompt can be set up many times in one run.
 */
#include "utils/services/GoogleGamesHandler.h"

#include "engine/core/Log.h"
#include "utils/save/GameStateHooks.h"
#include "utils/save/GameStatePlayer.h"
#include "utils/services/LocalGameServices.h"
#include "utils/services/RatingPrompt.h"

std::string GoogleGamesHandler::LEADERBOARD_ID = "creatures_caught";
std::shared_ptr<GoogleGamesHandler> GoogleGamesHandler::ref;
bool GoogleGamesHandler::SUPPORTED = true;

namespace {
void setUpRatingPrompt() {
    // Exceptions stop here, so a failing prompt setup cannot break the handling of the service
    // answer that triggered it.
    try {
        RatingPrompt::setup("", "Rate Zorode Vezuvede",
                            "Enjoying Zorode Vezuvede? Help us develop it further by rating us 5 Stars!");
    } catch (...) {
    }
}
}  // namespace

// A success is only traced. The successful sign-in does not pass through here, which is why
// signIn() calls setUpRatingPrompt() itself.
void GoogleGamesHandler::onNotice(const char* aWhat, bool aOk, const std::string& aMessage) {
    eng::trace(std::string("Google Play Games: ") + aWhat + (aOk ? " succeeded: " : " failed: ") + aMessage);
    if (!aOk) setUpRatingPrompt();
}

std::shared_ptr<GoogleGamesHandler> GoogleGamesHandler::create() {
    if (ref) return ref;
    ref = std::shared_ptr<GoogleGamesHandler>(new GoogleGamesHandler());
    // Held weakly, so a pending sign-in does not keep the link alive after reset().
    std::weak_ptr<GoogleGamesHandler> weak = ref;
    GameStateHooks::later(3.0, [weak] {
        if (auto self = weak.lock()) self->signIn();
    });
    return ref;
}

void GoogleGamesHandler::signIn() {
    std::weak_ptr<GoogleGamesHandler> weak = ref;
    LocalGameServices::instance().signIn([weak](bool ok, const std::string& message) {
        // If the link is gone when the answer arrives, the flag is skipped, but the trace and the
        // prompt setup still happen.
        if (auto self = weak.lock()) self->_signedIn = ok;
        if (ok) {
            eng::trace("Google Play Games: signed in");
            setUpRatingPrompt();
        } else {
            onNotice("sign-in", false, message);
        }
    });
}

bool GoogleGamesHandler::guard() const {
    if (_signedIn) return true;
    eng::trace("Not signed in!");
    return false;
}

void GoogleGamesHandler::submitCreaturesCaught() {
    if (!guard()) return;
    GameStatePlayer* rec = GameStateHooks::record();
    // No player record means no count to submit; the call ends without a notice.
    if (!rec) return;
    LocalGameServices::instance().submitScore(LEADERBOARD_ID, rec->caughtCreatures(),
                                              [](bool ok, const std::string& m) { onNotice("score submission", ok, m); });
}

void GoogleGamesHandler::unlockAchievement(const std::string& aID) {
    if (!guard()) return;
    eng::trace("Unlocking achievement id " + aID);
    LocalGameServices::instance().unlockAchievement(
        aID, [](bool ok, const std::string& m) { onNotice("achievement unlock", ok, m); });
}

void GoogleGamesHandler::showLeaderboard() {
    // Not guarded: the service itself asks the player to sign in.
    LocalGameServices::instance().showLeaderboard(LEADERBOARD_ID);
    eng::trace("Google Play Games: leaderboard view dismissed");
}
