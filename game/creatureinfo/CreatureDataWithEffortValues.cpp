#include "creatureinfo/CreatureDataWithEffortValues.h"

#include <algorithm>
#include <cmath>

#include "creatureinfo/CreatureServices.h"
#include "engine/core/Num.h"

using eng::num::toInt32;

double CreatureDataWithEffortValues::attackBoost() const {
    return _ownerID == 1 ? CreatureServices::getAttackBoost() : 1;
}
double CreatureDataWithEffortValues::defenceBoost() const {
    return _ownerID == 1 ? CreatureServices::getDefenceBoost() : 1;
}

int CreatureDataWithEffortValues::speed() const { return toInt32(CreatureDataBattle::speed() + _speedEV / 10.0); }
int CreatureDataWithEffortValues::rangeAttack() const {
    return toInt32(CreatureDataBattle::rangeAttack() + _rangeAttackEV / 10.0 + attackBoost());
}
int CreatureDataWithEffortValues::rangeDefense() const {
    return toInt32(CreatureDataBattle::rangeDefense() + _rangeDefenseEV / 10.0 + defenceBoost());
}
int CreatureDataWithEffortValues::meleeAttack() const {
    return toInt32(CreatureDataBattle::meleeAttack() + _meleeAttackEV / 10.0 + attackBoost());
}
int CreatureDataWithEffortValues::meleeDefense() const {
    return toInt32(CreatureDataBattle::meleeDefense() + _meleeDefenseEV / 10.0 + defenceBoost());
}
int CreatureDataWithEffortValues::special() const {
    return toInt32(CreatureDataBattle::special() + _specialAttackEV / 10.0);
}

bool CreatureDataWithEffortValues::addEffortValuesVs(const CreatureDataWithEffortValues& aCreature) {
    struct Stat {
        int mine;
        int theirs;
        int* ev;
    };
    // Read every value first: training one stat must not change what the next one compares.
    const Stat stats[] = {
        {speed(), aCreature.speed(), &_speedEV},
        {agility(), aCreature.agility(), &_agilityEV},
        {meleeAttack(), aCreature.meleeAttack(), &_meleeAttackEV},
        {meleeDefense(), aCreature.meleeDefense(), &_meleeDefenseEV},
        {rangeAttack(), aCreature.rangeAttack(), &_rangeAttackEV},
        {rangeDefense(), aCreature.rangeDefense(), &_rangeDefenseEV},
        {special(), aCreature.special(), &_specialAttackEV},
    };
    bool trained = false;
    for (const auto& s : stats) {
        if (s.mine > s.theirs) continue;
        *s.ev += static_cast<int>(std::ceil((s.theirs - s.mine) / static_cast<double>(DIFFERENCE_DIVISOR)));
        if (*s.ev > MAX_EFFORT_VALUE) *s.ev = MAX_EFFORT_VALUE;
        trained = true;
    }
    return trained;
}

void CreatureDataWithEffortValues::addEffortValuesForItem(const std::shared_ptr<Item>&) {
    for (int* ev : {&_speedEV, &_meleeAttackEV, &_meleeDefenseEV, &_rangeAttackEV, &_rangeDefenseEV, &_specialAttackEV})
        *ev = std::min(MAX_EFFORT_VALUE, *ev + 1);
}
