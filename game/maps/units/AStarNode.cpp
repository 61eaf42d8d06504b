#include "maps/units/AStarNode.h"
