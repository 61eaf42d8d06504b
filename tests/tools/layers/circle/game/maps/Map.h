#pragma once
#include "base/Log.h"
#include "battles/Battle.h"
#include "maps/npcs/Npc.h"
