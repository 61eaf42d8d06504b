#include "maps/MapWithNPCs.h"
