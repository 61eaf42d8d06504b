/*
 * Passes usage events from game code to the trace log through one shared link. create() decides
 * whether that link has a tracker, and a task on the main queue then marks it ready; track()
 * reaches trackEvent() through ref.
 */
#include "utils/services/GoogleAnalytics.h"

#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"
#include "engine/core/Num.h"

std::string GoogleAnalytics::PROPERTY_ID = "local-analytics";
std::shared_ptr<GoogleAnalytics> GoogleAnalytics::ref;
bool GoogleAnalytics::TRACKER_FAILS = false;

std::shared_ptr<GoogleAnalytics> GoogleAnalytics::create() {
    if (ref) return ref;
    ref = std::shared_ptr<GoogleAnalytics>(new GoogleAnalytics());
    // Both settings are read only when the link is made, so changing them later takes a reset()
    // and another create().
    if (!TRACKER_FAILS && !PROPERTY_ID.empty()) {
        ref->_hasTracker = true;
        std::weak_ptr<GoogleAnalytics> weak = ref;
        eng::MainQueue::instance().post([weak] {
            if (auto self = weak.lock()) self->_ready = true;
        });
    }
    return ref;
}

void GoogleAnalytics::trackEvent(const std::string& category, const std::string& action, const std::string& label,
                                 double value) {
    // Dropped events are not counted either, so _sent matches the events traced.
    if (!_hasTracker || !_ready) return;
    ++_sent;
    eng::trace("Analytics event: " + category + " / " + action + " / " + label + " / " + eng::num::toShortest(value));
}

void GoogleAnalytics::track(const std::string& category, const std::string& action, const std::string& label) {
    if (!ref) return;
    try {
        ref->trackEvent(category, action, label, -1);
    } catch (...) {
        // Analytics never stops the game.
    }
}
