#include "utils/AStarNode.h"
