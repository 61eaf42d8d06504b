/*
 * Keeps the prompt's state in static fields: each setup() replaces the identifier, title and
 * message of the one before, while the two counters only go up.
 */
#include "utils/services/RatingPrompt.h"

#include "engine/core/Log.h"

bool RatingPrompt::SUPPORTED = true;
std::string RatingPrompt::appID;
std::string RatingPrompt::title;
std::string RatingPrompt::message;
int RatingPrompt::setups = 0;
int RatingPrompt::launches = 0;

void RatingPrompt::setup(const std::string& aAppID, const std::string& aTitle, const std::string& aMessage) {
    appID = aAppID;
    title = aTitle;
    message = aMessage;
    ++setups;
}

void RatingPrompt::appLaunched() {
    ++launches;
    eng::trace("Rating prompt: launch " + std::to_string(launches));
}
