#include "worldstore/WorldStore.h"

bool WorldStore::WORLD_STORE_OPEN = false;
