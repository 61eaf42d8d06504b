#include "player/PlayerDataWithAppearance.h"
