/*
 * Here spawn ignores its arguments, and codes hands out one shared empty list.
 */
#include "effects/SpawnCodes.h"

void SpawnCodes::spawn(SideviewCreatureBase&, int, int, int, const std::shared_ptr<MoveLibraryData>&) {}

const std::vector<int>& SpawnCodes::codes() {
    static const std::vector<int> c;
    return c;
}
