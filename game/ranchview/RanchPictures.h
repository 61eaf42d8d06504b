#pragma once
// Where a species' side-view picture stands: its offsets (the ranch pose and the battle pose)
// count in pixels from the top-left corner of the picture and name the point drawn at the side
// view's position. The pivot belongs to the shared species texture.
#include "engine/scene/Sprite.h"

class SideviewCreature;
struct SpeciesPoint;

namespace RanchPictures {
void usePivot(SideviewCreature& aView, double aX, double aY);
void useRanchPivot(SideviewCreature& aView);
void useBattlePivot(SideviewCreature& aView);
// The part of a sprite's picture that is drawn (its pixels that are not clear), in the sprite's
// own coordinates; the whole picture when its pixels cannot be read, empty without a picture.
eng::Rect drawnPart(const eng::Sprite& aSprite);
}  // namespace RanchPictures
