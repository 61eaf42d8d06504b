#pragma once
// The decoration layer of the map chain: the things placed on the map, streamed in and out around
// the camera.
#include "maps/MapWithNPCs.h"

class MapWithDecorations : public MapWithNPCs {
public:
    MapWithDecorations() = default;
};
