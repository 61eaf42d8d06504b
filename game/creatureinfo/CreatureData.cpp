/*
 * Supplies the creature's side of the damage sum for a given move. The move's attack type picks
 * the stat and its element picks the factors, which are 1 for a move without library data. Talent
 * boosts are announced through callbacks, while the numbers come from the stat methods.
 */
#include "creatureinfo/CreatureData.h"

#include "library/CreatureLibraryData.h"
#include "library/MoveLibraryData.h"
#include "moves/MoveData.h"

CreatureData::CreatureData() = default;

namespace {
// A null move or one without library data counts as kind 0 instead of failing.
int attackKind(const MoveData* aMove) { return aMove && aMove->ref() ? aMove->ref()->attackType : 0; }
}  // namespace

int CreatureData::getAttackAbilityForMove(const MoveData* aMove) const {
    switch (attackKind(aMove)) {
        case MoveLibraryData::TYPE_RANGE:
            if (_talentRangeEffect > 1) call(onRangeAttackBoosted);
            return rangeAttack();
        case MoveLibraryData::TYPE_SPECIAL: return special();
        default:
            if (_talentMeleeAttack > 1) call(onMeleeAttackBoosted);
            return meleeAttack();
    }
}

int CreatureData::getDefensiveAbilityForMove(const MoveData* aMove) const {
    const bool damaging = aMove && aMove->getPower() > 0;
    switch (attackKind(aMove)) {
        case MoveLibraryData::TYPE_RANGE:
            if (_talentRangeDefense > 1 && damaging) call(onRangeDefenceBoost);
            return rangeDefense();
        // Special attacks meet the average of the two defences, rounded down: 11 and 14 give 12.
        case MoveLibraryData::TYPE_SPECIAL: return (meleeDefense() + rangeDefense()) / 2;
        default:
            if (_talentMeleeDefense > 1 && damaging) call(onMeleeDefenceBoosted);
            return meleeDefense();
    }
}

double CreatureData::getStabForMove(const MoveData* aMove) const {
    if (!aMove || !aMove->ref()) return 1;
    const int element = aMove->ref()->type;
    auto species = creatureLibraryData();
    // The primary element is tested first, so a species with the same element twice gets 1.05.
    if (element == species->creatureType) return 1.05 * talentElementalBoost;
    if (element == species->creatureSecondaryType) return 1.02 * talentElementalBoost;
    return 1;
}

double CreatureData::elementFactor(int aMoveElement, int aDefenderElement) {
    static const double chart[7][7] = {
        {0.5, 0.5, 2, 1, 2, 1, 1},     // Earth
        {2, 1, 1, 2, 0.5, 1, 2},       // Water
        {0.5, 1, 1, 2, 2, 1, 0.5},     // Ice
        {1, 2, 0.5, 1, 0.5, 1, 2},     // Air
        {0.5, 2, 0.5, 2, 1, 1, 1},     // Fire
        {1, 1, 1, 1, 1, 1, 1},         // Arcane
        {2, 0.5, 2, 0.5, 1, 1, 1},     // Electric
    };
    if (aDefenderElement < 0 || aDefenderElement > 6 || aMoveElement < 0 || aMoveElement > 6) return 1;
    // Rows are defenders, columns attackers: elementFactor(0, 1) reads chart[1][0] and gives 2,
    // while elementFactor(1, 0) gives 0.5.
    return chart[aDefenderElement][aMoveElement];
}

double CreatureData::getMoveResistance(const MoveData* aMove) const {
    if (!aMove || !aMove->ref()) return 1;
    const double factor = elementFactor(aMove->ref()->type, type());
    // Talents are consulted only for a weakness; neutral and resisted hits keep the chart's value.
    return factor > 1 ? getTalentResistanceToElement(factor) : factor;
}
