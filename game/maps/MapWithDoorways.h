#pragma once
// The doorway layer of the map chain: reads the doorways field (the third of the map text) and
// answers which doorway holds a tile and which doorway leads to a given map.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "maps/MapWithSpawnAreas.h"
#include "maps/assets/Doorway.h"

class MapWithDoorways : public MapWithSpawnAreas {
public:
    MapWithDoorways() = default;

    // Reads the doorways field (packed) and appends its doorways.
    void doorways(const std::string& aPacked);
    // The first doorway in record order holding the tile, or none (also once dropped).
    std::shared_ptr<Doorway> doorwayAtTile(int aColumn, int aRow) const;
    // The first doorway whose futureMap equals the name exactly, or none (also once dropped).
    std::shared_ptr<Doorway> findDoorwayForMap(const std::string& aMapName) const;
    // Empties the doorway list and drops it.
    void cleanDoorways();
    bool hasDoorways() const { return _doorways.has_value(); }
    const std::vector<std::shared_ptr<Doorway>>& doorwayList() const;

    void cleanUp() override;

private:
    std::optional<std::vector<std::shared_ptr<Doorway>>> _doorways{std::in_place};
};
