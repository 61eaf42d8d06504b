#pragma once
// The usage-analytics link. One instance, reached through `ref`; the first create() makes it with
// its tracker (on the property PROPERTY_ID), later ones change nothing. The local tracker appends
// each event to the trace log; it is ready from the frame after it was made, and events sent
// before that, or while there is no tracker, are dropped.
#include <memory>
#include <string>

class GoogleAnalytics {
public:
    static std::string PROPERTY_ID;
    static std::shared_ptr<GoogleAnalytics> ref;
    // Makes the tracker's creation fail (tests).
    static bool TRACKER_FAILS;

    static std::shared_ptr<GoogleAnalytics> create();
    static void reset() { ref.reset(); }

    void trackEvent(const std::string& category, const std::string& action, const std::string& label = "",
                    double value = -1);
    // The game's senders: one event of value -1 through the link when it exists, else nothing.
    static void track(const std::string& category, const std::string& action, const std::string& label = "");

    bool hasTracker() const { return _hasTracker; }
    bool trackerReady() const { return _ready; }
    int eventsSent() const { return _sent; }

private:
    GoogleAnalytics() = default;
    bool _hasTracker = false;
    bool _ready = false;
    int _sent = 0;
};
