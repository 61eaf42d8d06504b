#pragma once
// One wild creature of a spawn area: its species, its encounter chance (rolled at half the chance
// per tile change), its minimum level and its level range. An encounter chance of 0 reads as 0.05
// and a range above 5 as 5.
#include <cstdint>
#include <memory>

class BattleCreationData;
class CreatureLibraryData;

class SpawnAreaCreature {
public:
    static constexpr double DEFAULT_CHANCE = 0.05;
    static constexpr int MAX_RANGE = 5;

    // Looks the species up once (species records are read while the map loads).
    SpawnAreaCreature(int aCreatureID, double aEncounterChance, int aMinLevel, int aLevelRange);

    int creatureID = 0;
    double encounterChance = DEFAULT_CHANCE;
    int minLevel = 1;
    int levelRange = 0;

    // A new wild battle setup with one creature of this entry at minLevel plus a whole part of
    // (a draw times levelRange). Every read draws again.
    std::shared_ptr<BattleCreationData> battleCreationData() const;

private:
    std::shared_ptr<CreatureLibraryData> _species;
};
