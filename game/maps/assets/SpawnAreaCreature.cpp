/*
 * Holds the limits of one creature entry and builds a fresh wild battle from it on request. The
 * constructor corrects chance and range once, so the level draw can use the stored values
 * directly.
 */
#include "maps/assets/SpawnAreaCreature.h"

#include <cmath>

#include "library/CreatureLibrary.h"
#include "maps/MapWithSpawnAreas.h"
#include "maps/assets/BattleCreationData.h"

SpawnAreaCreature::SpawnAreaCreature(int aCreatureID, double aEncounterChance, int aMinLevel, int aLevelRange)
    : creatureID(aCreatureID),
      encounterChance(aEncounterChance == 0 ? DEFAULT_CHANCE : aEncounterChance),
      minLevel(aMinLevel),
      levelRange(aLevelRange > MAX_RANGE ? MAX_RANGE : aLevelRange) {
    if (CreatureLibrary::ref) _species = CreatureLibrary::ref->getCreature(creatureID);
}

std::shared_ptr<BattleCreationData> SpawnAreaCreature::battleCreationData() const {
    auto setup = std::make_shared<BattleCreationData>();
    setup->wild = 1;
    // Minimum 10, range 5 and a draw of 0.99 give 10 + trunc(4.95) = 14.
    const int level = minLevel + static_cast<int>(std::trunc(MapWithSpawnAreas::random() * levelRange));
    // front() needs an element, so a setup without entities gets one first.
    if (setup->entities.empty()) setup->entities.push_back(std::make_shared<BattleEntityCreation>());
    setup->entities.front()->addCreature(creatureID, level);
    return setup;
}
