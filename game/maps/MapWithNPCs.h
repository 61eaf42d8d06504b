#pragma once
// The NPC layer of the map chain: the map's people, what they see and what a tap on them does.
#include "maps/MapWithDoorways.h"

class MapWithNPCs : public MapWithDoorways {
public:
    MapWithNPCs() = default;
};
