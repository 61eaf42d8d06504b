#include "maps/MapBase.h"

double MapBase::STAGE_WIDTH = 0;
double MapBase::STAGE_HEIGHT = 0;
bool MapBase::ALLOW_INPUT = true;
bool MapBase::MAP_ACTIVE = false;
