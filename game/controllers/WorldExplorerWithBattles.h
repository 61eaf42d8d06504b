#pragma once
// The battle layer of the exploring controller. Only the opponent NPC of the current battle is
// here; the layer itself is filled in by later work.
#include <cstdint>
#include <string>

#include "controllers/WorldExplorer.h"

class WorldExplorerWithBattles : public WorldExplorer {
public:
    // The id (0 for none) and the name of the NPC the current battle is against; the controller
    // sets them before an NPC battle and clears them after it.
    static std::int32_t BATTLINGNPC;
    static std::string BATTLINGNPCNAME;
};
