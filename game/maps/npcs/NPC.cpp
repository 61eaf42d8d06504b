#include "maps/npcs/NPC.h"
