#pragma once
// Where a species' side-view picture stands: its offsets (the ranch pose and the battle pose)
// count in pixels from the top-left corner of the picture and name the point drawn at the side
// view's position. The pivot belongs to the shared species texture.
class SideviewCreature;
struct SpeciesPoint;

namespace RanchPictures {
void usePivot(SideviewCreature& aView, double aX, double aY);
void useRanchPivot(SideviewCreature& aView);
void useBattlePivot(SideviewCreature& aView);
}  // namespace RanchPictures
