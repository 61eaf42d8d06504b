#include "utils/base/MapGate.h"

bool MapGate::ALLOW_INPUT = true;
bool MapGate::MAP_ACTIVE = false;
