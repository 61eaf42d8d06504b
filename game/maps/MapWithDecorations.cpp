#include "maps/MapWithDecorations.h"
