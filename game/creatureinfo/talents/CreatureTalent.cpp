/*
 * Builds a talent from its fixed data and then collects its effects. A new talent has no effects;
 * each addEffect() call appends one, so they stay in the order of the calls.
 */
#include "creatureinfo/talents/CreatureTalent.h"

CreatureTalent::CreatureTalent(int aId, std::string aName, std::string aIcon, int aMaxLevel, std::string aDescription,
                               TalentPoint aDisplayPoint, bool aIsDefence, int aPointsToUnlock)
    : id(aId),
      name(std::move(aName)),
      icon(std::move(aIcon)),
      maxLevel(aMaxLevel),
      description(std::move(aDescription)),
      displayPoint(aDisplayPoint),
      isDefence(aIsDefence),
      pointsToUnlock(aPointsToUnlock) {}

// Duplicates are kept: adding the same effect code twice gives two entries.
void CreatureTalent::addEffect(int aEffect, double aAmount, double aIncreasePerLevel) {
    effects.emplace_back(aEffect, aAmount, aIncreasePerLevel);
}
