#pragma once
// Whether the world map takes taps, and whether a map is up. Kept below the map and every window
// so that both can reach it.
//
// A window that covers the map says so: cover(window) when it opens, uncover(window) when it
// closes (safe twice, and for a window that never covered). ALLOW_INPUT is false while any window
// covers the map and turns true when the last one is lifted, so with a dialog over a window the
// first to close hands the map no taps. The map chain also writes ALLOW_INPUT itself (off while the
// avatar walks up to an NPC, on when a map has loaded); the map reads it before a tap or an NPC's
// approach. MapBase sets MAP_ACTIVE at its construction and clears it at its clean-up; the boost
// icons read it.
#include <set>

class MapGate {
public:
    // While false, taps on the map and the approach of NPCs are ignored.
    static bool ALLOW_INPUT;
    // True from a map's construction to its clean-up; the boost icons show and update only while
    // it is set.
    static bool MAP_ACTIVE;

    static void cover(const void* aWindow);
    static void uncover(const void* aWindow);
    // Whether some window covers the map now.
    static bool covered() { return !covers().empty(); }
    // Lifts every cover and lets the map take taps (tests, and a start afresh).
    static void reset();

private:
    static std::set<const void*>& covers();
};
