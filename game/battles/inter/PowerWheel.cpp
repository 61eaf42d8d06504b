#include "battles/inter/PowerWheel.h"

bool PowerWheel::OPEN = false;
