/*
 * The species is looked up once, at construction, so assigning creatureID later leaves the
 * fallback name unchanged.
 */
#include "maps/assets/BattleCreatureInfo.h"

#include "library/CreatureLibrary.h"
#include "library/CreatureLibraryData.h"

BattleCreatureInfo::BattleCreatureInfo(int aCreatureID, int aLevel) : creatureID(aCreatureID), level(aLevel) {
    if (CreatureLibrary::ref) _species = CreatureLibrary::ref->getCreature(aCreatureID);
}

std::string BattleCreatureInfo::creatureName() const {
    if (!_name.empty()) return _name;
    return _species ? _species->name : "";
}

// The name is written as it is and must hold no comma, since readers take the third field as the
// level.
std::string BattleCreatureInfo::toString() const {
    return std::to_string(creatureID) + "," + _name + "," + std::to_string(level);
}
