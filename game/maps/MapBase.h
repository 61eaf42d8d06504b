#pragma once
// The base of the map class chain.
// Only the statics that start-up and the shell read are here so far; the map itself (tiles, camera,
// clean-up, MAP_ACTIVE) is filled in with the world.
class MapBase {
public:
    // The device's full-screen width and height in pixels (whole numbers), set once at start-up.
    static double STAGE_WIDTH;
    static double STAGE_HEIGHT;
    // While false, taps on the map and the approach of NPCs are ignored.
    static bool ALLOW_INPUT;
    // True from a map's construction to its clean-up (the world sets it); the boost icons show
    // and update only while it is set.
    static bool MAP_ACTIVE;
};
