#pragma once
#include "game/maps/Map.h"
