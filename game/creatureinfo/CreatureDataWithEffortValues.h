#pragma once
// Effort-value layer: trained amounts per stat, a tenth of each added to the stat, and the
// player's timed attack and defence boosts.
#include <memory>

#include "creatureinfo/CreatureDataBattle.h"

class Item;

class CreatureDataWithEffortValues : public CreatureDataBattle {
public:
    static constexpr int MAX_EFFORT_VALUE = 5000;
    static constexpr int EFFORT_VALUE_DIVISOR = 10;
    static constexpr int DIFFERENCE_DIVISOR = 3;

    // Trains against a defeated creature; answers whether any stat was trained.
    bool addEffortValuesVs(const CreatureDataWithEffortValues& aCreature);
    void addEffortValuesForItem(const std::shared_ptr<Item>& aItem);

    double meleeAttackEffortValue() const { return _meleeAttackEV / 10.0; }
    double meleeDefenseEffortValue() const { return _meleeDefenseEV / 10.0; }
    double rangeAttackEffortValue() const { return _rangeAttackEV / 10.0; }
    double rangeDefenseEffortValue() const { return _rangeDefenseEV / 10.0; }
    double speedEffortValue() const { return _speedEV / 10.0; }
    double agilityEffortValue() const { return _agilityEV / 10.0; }
    double specialAttackEffortValue() const { return _specialAttackEV / 10.0; }

    int speed() const override;
    int rangeAttack() const override;
    int rangeDefense() const override;
    int meleeAttack() const override;
    int meleeDefense() const override;
    int special() const override;

protected:
    // The boosts added to attack and defence: the player's for the player's creatures, else 1.
    double attackBoost() const;
    double defenceBoost() const;
};
