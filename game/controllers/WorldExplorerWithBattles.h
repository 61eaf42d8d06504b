#pragma once
// The battle layer of the exploring controller: the NPC being battled. The battle records that
// NPC's defeat (under WorldExplorer::MAP_NAME) when it is won, and the next map load opens the
// NPC's post-battle talk.
#include <cstdint>
#include <string>

#include "controllers/WorldExplorerBase.h"

class WorldExplorerWithBattles : public WorldExplorerBase {
public:
    // The id (0 for none) and the name of the NPC the current battle is against.
    static std::int32_t BATTLINGNPC;
    static std::string BATTLINGNPCNAME;
};

// Readers of the battle statics read the map name too.
#include "controllers/WorldExplorer.h"
