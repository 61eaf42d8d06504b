#include "inter/worldmap/WorldMap.h"

WorldMap::WorldMap() = default;
WorldMap::~WorldMap() = default;
void WorldMap::cleanUp() {}
