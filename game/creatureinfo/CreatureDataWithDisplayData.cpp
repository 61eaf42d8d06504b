#include "creatureinfo/CreatureDataWithDisplayData.h"

void CreatureDataWithDisplayData::createSideViewMovieClip(const std::function<void(eng::TexturePtr)>& aCallback) {
    if (aCallback) aCallback(creatureLibraryData()->sideViewClass());
}
