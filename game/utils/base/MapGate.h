#pragma once
// Whether the world map takes taps, and whether a map is up. Kept below the map and every window
// so that both can reach it: the map chain and the windows over it write ALLOW_INPUT (false while
// something covers the map); the map reads it before a tap or an NPC's approach. MapBase sets
// MAP_ACTIVE at its construction and clears it at its clean-up; the boost icons read it.
class MapGate {
public:
    // While false, taps on the map and the approach of NPCs are ignored.
    static bool ALLOW_INPUT;
    // True from a map's construction to its clean-up; the boost icons show and update only while
    // it is set.
    static bool MAP_ACTIVE;
};
