/*
 * Reads the spawn areas of a map and checks them for encounters as tiles are passed in. The map
 * name must be set before the field is read, because it picks the legendary entry. The check keeps
 * two pieces of state, the last tile checked and a grace counter, and dropping the areas ends all
 * encounters.
 */
#include "maps/MapWithSpawnAreas.h"

#include "engine/core/Random.h"
#include "player/PlayerData.h"
#include "utils/base/Compressor.h"

std::function<double()> MapWithSpawnAreas::randomSource;

double MapWithSpawnAreas::random() {
    return randomSource ? randomSource() : eng::Random::global().next();
}

int MapWithSpawnAreas::legendaryFor(const std::string& aMapName) {
    static const std::pair<const char*, int> table[] = {
        {"Salcombe", 168}, {"Bowden", 170}, {"Alvington", 172}, {"Kingsbridge", 173},
        {"Ashburton", 171}, {"Blackhawton", 169}, {"Long Reach", 167},
    };
    for (const auto& [name, species] : table)
        if (aMapName == name) return species;
    return 0;
}

void MapWithSpawnAreas::spawnAreas(const std::string& aPacked) {
    if (!_spawnAreas) return;
    const std::string plain = Compressor::UnCompress(aPacked);
    const bool legendaries = PlayerData::ref && PlayerData::ref->hasCompletedQuest(LEGENDARY_QUEST);
    const int legendary = legendaryFor(mapName);
    std::size_t start = 0;
    while (start <= plain.size()) {
        std::size_t at = plain.find('|', start);
        const std::string piece = plain.substr(start, at == std::string::npos ? std::string::npos : at - start);
        start = at == std::string::npos ? plain.size() + 1 : at + 1;
        if (piece.size() <= 1) continue;
        auto area = std::make_shared<SpawnArea>();
        area->fromString(piece);
        // The draw comes last in the test, so a map without a legendary, or a player without the
        // quest, uses up no random number here.
        if (legendaries && legendary != 0 && random() > 0.5)
            area->addCreature(std::make_shared<SpawnAreaCreature>(legendary, 0.01, 75, 0));
        // An area with no entry is dropped; the legendary added just above can keep one that was
        // otherwise empty.
        if (area->getCreatureAt(0)) _spawnAreas->push_back(std::move(area));
    }
}

std::shared_ptr<SpawnAreaCreature> MapWithSpawnAreas::spawnDataForTile(const TilePoint& aTile) {
    if (!_spawnAreas || aTile == _lastTileChecked) return nullptr;
    // The grace counts down before the tile is stored: from 10, ten calls return none and the
    // eleventh is the first to look at the areas. A repeat of the stored tile, (0, 0) at the
    // start, neither counts nor rolls.
    if (_forcedNoRespawn > 0) {
        --_forcedNoRespawn;
        return nullptr;
    }
    _lastTileChecked = aTile;
    for (const auto& area : *_spawnAreas)
        if (area->containsTile(aTile.x, aTile.y)) return area->getCreatureForSpawnArea();
    _forcedNoRespawn = GRACE_TILE_CHANGES;
    return nullptr;
}

void MapWithSpawnAreas::cleanSpawnAreas() { _spawnAreas.reset(); }

const std::vector<std::shared_ptr<SpawnArea>>& MapWithSpawnAreas::spawnAreaList() const {
    static const std::vector<std::shared_ptr<SpawnArea>> none;
    return _spawnAreas ? *_spawnAreas : none;
}

void MapWithSpawnAreas::cleanUp() {
    cleanSpawnAreas();
    MapBase::cleanUp();
}
