#pragma once
// The world map: unlocked towns, the travel cost and the marker of the player's town.
class WorldMap {
public:
    // Opens the window; the controller constructs it.
    WorldMap();
    virtual ~WorldMap();
    void cleanUp();
};
