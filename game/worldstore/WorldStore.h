#pragma once
// The world store. Only its open flag is here; the store itself is filled in by later work.
class WorldStore {
public:
    // True while the world store is open (its constructor sets it).
    static bool WORLD_STORE_OPEN;
};
