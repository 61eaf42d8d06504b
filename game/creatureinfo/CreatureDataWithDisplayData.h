#pragma once
// Display layer: hands out the species picture for the side view.
#include <functional>

#include "creatureinfo/CreatureDataItemConsumer.h"
#include "library/CreatureLibraryData.h"

class CreatureDataWithDisplayData : public CreatureDataItemConsumer {
public:
    // Calls back at once with the species' side-view texture (or none).
    void createSideViewMovieClip(const std::function<void(eng::TexturePtr)>& aCallback);
};
