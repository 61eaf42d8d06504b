#pragma once
// The engine reaching into the game: refused.
#include "game/base/Log.h"
