#pragma once
// A circle inside one top-level folder (maps and its subfolder): allowed.
#include "maps/Map.h"
