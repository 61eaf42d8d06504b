#pragma once
// The one rule for a species' picture offsets (ranchTextureOffset and battleTextureOffset of the
// species record): an offset is the point of the side-view picture, counted in pixels from the
// picture's top left corner, that stands on the sprite's position (its feet, as the pictures are
// drawn). Plain sprites draw their picture centred, so placing one means moving its pivot from
// the centre to that point; the battle's pivot sprites follow the same rule through the pivot of
// their texture.
#include "engine/scene/Sprite.h"
#include "library/CreatureLibraryData.h"

class SpeciesOffset {
public:
    // Sets the sprite's pivot so that the offset point of the picture it shows now stands on its
    // position, whatever its scale or flip. Call again after giving it another picture.
    static void place(eng::Sprite& aSprite, const SpeciesPoint& aOffset);
};
