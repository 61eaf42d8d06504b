#include "battles/inter/CrystalWheel.h"

bool CrystalWheel::OPEN = false;
