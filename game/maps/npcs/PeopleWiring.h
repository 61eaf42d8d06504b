#pragma once
// The start-up wiring of the world's people and things: the decoration table, the quest layer's
// arrows, the NPC dialog's reach to the starter choice and the world map's reach to the HUD bar.
// StartupWiring calls install() once and reset() for tests.
#include <functional>

class MapUnit;

class PeopleWiring {
public:
    // The avatar of the map shown, or null (the controller's map holds it).
    static std::function<MapUnit*()> shownAvatar;

    static void install();
    static void reset();
};
