#pragma once
// One party of a battle setup: its name and its creature entries in sending order. It writes and
// reads the party text and turns its entries into battle-ready creatures.
#include <memory>
#include <string>
#include <vector>

#include "maps/assets/BattleCreatureInfo.h"

class SideviewCreature;

class BattleEntityCreation {
public:
    // With aDebug and a player who owns no creature: one entry, species 156 at level 5 with
    // aMothball, else species 162 at level 5. With both flags and a creature owned: species 27 at
    // level 5. Otherwise no entry.
    explicit BattleEntityCreation(bool aDebug = false, bool aMothball = false);

    std::string name;
    std::vector<std::shared_ptr<BattleCreatureInfo>> battleCreatures;

    std::shared_ptr<BattleCreatureInfo> addCreature(int aSpeciesID = 1, int aLevel = 5);

    // Each entry's text packed and followed by ","; "" without entries.
    std::string toString() const;
    // Appends the entries of a party text; pieces of fewer than three fields are skipped.
    void fromString(const std::string& aText);
    // Re-levels every entry around the player's level (one draw each), within 1 to 100.
    void autoLevel(int aPlayerLevel);
    // One new battle-ready creature per entry: owner 2, full health and resistance.
    std::vector<std::shared_ptr<SideviewCreature>> myCreatures() const;

    // Splits at every ","; "" gives one empty piece.
    static std::vector<std::string> split(const std::string& aText);
};
