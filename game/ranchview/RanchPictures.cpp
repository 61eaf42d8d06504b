#include "ranchview/RanchPictures.h"

#include "creatureinfo/CreatureData.h"
#include "creatureinfo/sideview/SideviewCreature.h"
#include "effects/PivotSprite.h"
#include "library/CreatureLibraryData.h"

namespace RanchPictures {

void usePivot(SideviewCreature& aView, double aX, double aY) {
    if (!aView.display() || !aView.display()->texture()) return;
    PivotSprite::setTexturePivot(aView.display()->texture(), aX, aY);
}

void useRanchPivot(SideviewCreature& aView) {
    if (!aView.creatureData()) return;
    if (auto species = aView.creatureData()->creatureLibraryData())
        usePivot(aView, species->ranchTextureOffset.x, species->ranchTextureOffset.y);
}

void useBattlePivot(SideviewCreature& aView) {
    if (!aView.creatureData()) return;
    if (auto species = aView.creatureData()->creatureLibraryData())
        usePivot(aView, species->battleTextureOffset.x, species->battleTextureOffset.y);
}

}  // namespace RanchPictures
