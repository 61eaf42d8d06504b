#pragma once
// Closes the circle between maps and battles.
#include "maps/Map.h"
