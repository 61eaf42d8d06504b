#pragma once
// The exploring controller. Only the current map's name is here; the controller itself is filled
// in by later work.
#include <string>

class WorldExplorer {
public:
    // The name of the current map.
    static std::string MAP_NAME;
};
