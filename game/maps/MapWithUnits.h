#pragma once
// The shown map, the last class of the map chain. Only the statics that screens and dialogs read
// and set are here so far; the map itself (units, the avatar, touches, routes) is filled in with
// the world.
#include "maps/MapWithDecorations.h"

class MapWithUnits : public MapWithDecorations {
public:
    // The map now shown, or null.
    static MapWithUnits* REF;
    // While true, taps on the map are ignored. Dialogs and the bag screen set it while they are open.
    static bool FREEZE_MOUSE;
};
