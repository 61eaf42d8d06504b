#pragma once
// One creature entry of a battle setup's party: a species, an optional name and a level.
#include <memory>
#include <string>

class CreatureLibraryData;

class BattleCreatureInfo {
public:
    // Stores both and looks the species up in the species library (reading it when unread).
    explicit BattleCreatureInfo(int aCreatureID = 1, int aLevel = 0);

    int creatureID = 1;
    int level = 0;

    // The explicit name, or the species name when it is empty.
    std::string creatureName() const;
    void setCreatureName(const std::string& aName) { _name = aName; }
    // The name as stored (possibly empty).
    const std::string& explicitName() const { return _name; }

    // The entry text: species id, the explicit name, the level, joined by ",".
    std::string toString() const;

private:
    std::string _name;
    std::shared_ptr<CreatureLibraryData> _species;
};
