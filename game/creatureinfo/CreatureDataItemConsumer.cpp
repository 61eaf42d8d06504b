/*
 * Tries an item's uses on the creature one after the other and reports whether any worked, so a
 * single item can do several things at once. Reviving comes first because it lifts the forced rest
 * that would otherwise bar the healing after it.
 */
#include "creatureinfo/CreatureDataItemConsumer.h"

#include "library/CreatureLibraryData.h"

bool CreatureDataItemConsumer::consumeItem(const std::shared_ptr<Item>& aItem, PlayerInventory*) {
    if (!aItem) return false;
    bool took = false;
    if (_resting != RESTING_NONE && aItem->canReviveCreature(type())) took = reviveCreature() || took;
    if (_resting != RESTING_FORCED && healCreature(aItem->getRestoreHPAmount(), true)) took = true;
    if (evolveCreatureFromItem(aItem->getEvolutionData())) took = true;
    if (doIncreaseLevelsFromItem(aItem->getIncreaseLevelsAmount())) took = true;
    if (healStatusEffects(aItem->getStatusEffectsCure())) took = true;
    const auto food = aItem->getFoodData();
    auto species = creatureLibraryData();
    // Food counts only below full energy and if its first entry matches one of the species' two
    // types.
    if (!food.empty() && _energy < maxEnergy() &&
        (food[0][0] == species->creatureType || food[0][0] == species->creatureSecondaryType)) {
        addEnergy(100 - _energy);
        took = true;
    }
    return took;
}

bool CreatureDataItemConsumer::reviveCreature() {
    if (_resting == RESTING_NONE) return false;
    // Lifts health to half, 20.5 of 41, but does not lower a creature that has more.
    if (_hp < maxHP() / 2.0) setHp(maxHP() / 2.0);
    setEnergy(maxEnergy());
    setResting(RESTING_NONE);
    return true;
}

bool CreatureDataItemConsumer::evolveCreatureFromItem(const std::vector<ItemUseData>& aEvolveData) {
    auto species = creatureLibraryData();
    for (const auto& entry : aEvolveData) {
        const int count = entry[0], element = entry[1];
        // An element of -1 fits every type. Species with no further form are passed over.
        if ((element != -1 && element != type()) || species->evolvesTo <= 0) continue;
        if (species->evolveZenthiPoints > _zenthiPoints) {
            _zenthiPoints += count;
            return true;
        }
        addZenthiPoint();
    }
    return false;
}

bool CreatureDataItemConsumer::doIncreaseLevelsFromItem(int aLevels) {
    // Item levels stop at 100.
    if (aLevels == 0 || level() >= 100) return false;
    addXP(xpToNext());
    return true;
}

bool CreatureDataItemConsumer::healStatusEffects(const std::vector<ItemUseData>& aCureData) {
    if (_statusEffects == 0 || aCureData.empty()) return false;
    // One cure clears all status bits together.
    setStatusEffects(0);
    return true;
}
