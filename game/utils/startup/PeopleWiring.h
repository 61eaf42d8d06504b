#pragma once
// The start-up wiring of the world's people and things: the decoration table, the quest layer's
// arrows, the NPC dialog's reach to the starter choice and the world map's reach to the HUD bar.
// StartupWiring calls install() once and reset() for tests.
class PeopleWiring {
public:
    static void install();
    static void reset();
};
