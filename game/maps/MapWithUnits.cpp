#include "maps/MapWithUnits.h"

MapWithUnits* MapWithUnits::REF = nullptr;
bool MapWithUnits::FREEZE_MOUSE = false;
