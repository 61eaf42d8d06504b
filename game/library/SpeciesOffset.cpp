#include "library/SpeciesOffset.h"

void SpeciesOffset::place(eng::Sprite& aSprite, const SpeciesPoint& aOffset) {
    if (!aSprite.texture()) {
        aSprite.pivotX = aSprite.pivotY = 0;
        return;
    }
    // The picture's top left corner in the sprite's own space (a plain sprite centres its picture;
    // a sprite that anchors its picture elsewhere says so through its bounds).
    const eng::Rect b = aSprite.localBounds();
    aSprite.pivotX = b.x + aOffset.x;
    aSprite.pivotY = b.y + aOffset.y;
}
