/*
 * Defines the statics naming the battled NPC, initially none.
 */
#include "controllers/WorldExplorerWithBattles.h"

std::int32_t WorldExplorerWithBattles::BATTLINGNPC = 0;
std::string WorldExplorerWithBattles::BATTLINGNPCNAME;
