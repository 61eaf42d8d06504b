#pragma once
// A spawn area: a rectangle of tiles with an ordered list of wild creatures.
//
// Record form (one entry of the spawn-areas field): five fields joined by ",": left column, top
// row, width, height (tiles) and the creature list, packed. The creature list unpacks to entries
// each followed by "|", an entry being "species,chance,minimum level,level range". A record of
// three fields or fewer leaves the rectangle empty; an entry of another field count is skipped.
#include <memory>
#include <string>
#include <vector>

#include "maps/assets/SpawnAreaCreature.h"

class SpawnArea {
public:
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    std::vector<std::shared_ptr<SpawnAreaCreature>> creatures;

    bool containsTile(int aColumn, int aRow) const;
    void fromString(const std::string& aRecord);
    void addCreature(std::shared_ptr<SpawnAreaCreature> aCreature) { creatures.push_back(std::move(aCreature)); }
    // None when the index is out of range.
    std::shared_ptr<SpawnAreaCreature> getCreatureAt(int aIndex) const;
    // The roll: one draw per entry in list order; an entry is hit below half its chance. A hit is
    // answered unless a repellent runs at a level at or above the entry's minimum level.
    std::shared_ptr<SpawnAreaCreature> getCreatureForSpawnArea() const;
};
