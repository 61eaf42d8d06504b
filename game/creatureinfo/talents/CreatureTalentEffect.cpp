/*
 * Stores an effect's numbers and works out its strength as a straight line over the level.
 */
#include "creatureinfo/talents/CreatureTalentEffect.h"

CreatureTalentEffect::CreatureTalentEffect(int aEffect, double aAmount, double aIncreasePerLevel)
    : effect(aEffect), amount(aAmount), increasePerLevel(aIncreasePerLevel) {}

// With amount 5 and increasePerLevel 2, level 3 gives 5 + 2 * 3 = 11.
double CreatureTalentEffect::getChangeAmount(int aLevel) const { return amount + increasePerLevel * aLevel; }
