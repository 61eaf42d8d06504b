#pragma once
// The spawn-area layer of the map chain: reads the spawn-areas field (the fourth of the map text)
// and decides, on every tile change the map passes to it, whether a wild encounter happens.
//
// The first 10 tile changes of a map object never roll, wherever they happen. After that, every
// new tile inside an area rolls once (the first area in record order holding it). A checked tile
// outside every area restores the grace of 10 tile changes.
//
// Once quest 75 is handed in, each area read on one of seven towns draws, with probability 1/2, a
// legendary entry appended last (species, chance 0.01, level 75).
//
// Every draw of this layer, of its areas and of their entries goes through `random`, which tests
// replace.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "maps/MapBase.h"
#include "maps/assets/SpawnArea.h"

class MapWithSpawnAreas : public MapBase {
public:
    static constexpr int GRACE_TILE_CHANGES = 10;
    static constexpr int LEGENDARY_QUEST = 75;

    // The random source: uniform in [0, 1). Defaults to the game's global source.
    static std::function<double()> randomSource;
    static double random();

    // The legendary entry of a map name after quest 75 (species id 0 for none).
    static int legendaryFor(const std::string& aMapName);

    MapWithSpawnAreas() = default;

    // Reads the spawn-areas field (packed) and appends the kept areas.
    void spawnAreas(const std::string& aPacked);
    // The encounter check for the tile just entered: an entry, or none.
    std::shared_ptr<SpawnAreaCreature> spawnDataForTile(const TilePoint& aTile);
    // Empties the spawn-area list and drops it (look-ups then answer none).
    void cleanSpawnAreas();
    bool hasSpawnAreas() const { return _spawnAreas.has_value(); }
    // The areas in record order (empty once dropped).
    const std::vector<std::shared_ptr<SpawnArea>>& spawnAreaList() const;
    int graceLeft() const { return _forcedNoRespawn; }

    void cleanUp() override;

private:
    std::optional<std::vector<std::shared_ptr<SpawnArea>>> _spawnAreas{std::in_place};
    int _forcedNoRespawn = GRACE_TILE_CHANGES;
    TilePoint _lastTileChecked{0, 0};
};
