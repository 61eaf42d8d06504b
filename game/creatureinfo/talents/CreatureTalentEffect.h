/*
 * Names the effect codes and pairs one of them with a strength that grows evenly with the level.
 * The codes are plain ints, so the compiler does not stop other numbers from being passed.
 */
#pragma once
// One effect of a talent: its code and its strength for a number of points.

class CreatureTalentEffect {
public:
    // The codes run from 1 to 20 without gaps or repeats; a new one must not reuse a number.
    static constexpr int MELEE_BOOST = 1;
    static constexpr int ELEMENTAL_BOOST = 2;
    static constexpr int CRITICAL_BOOST = 3;
    static constexpr int SPEED_BOOST = 4;
    static constexpr int ACCURACY_BOOST = 5;
    static constexpr int DOUBLE_HIT = 6;
    static constexpr int LESS_ENERGY = 7;
    static constexpr int RANGE_BOOST = 8;
    static constexpr int STATUS_BOOST = 9;
    static constexpr int KNOCK_OUT = 10;
    static constexpr int MELEE_DEF_BOOST = 11;
    static constexpr int ELEMENTAL_WEAKNESS = 12;
    static constexpr int ABSORB_ENERGY = 13;
    static constexpr int AGILITY_BOOST = 14;
    static constexpr int DEFENCE_BUFF_BOOST = 15;
    static constexpr int HP_RESTORER = 16;
    static constexpr int RANGE_DEF_BOOST = 17;
    static constexpr int DEBUFF_REDUCER = 18;
    static constexpr int COUNTER_ATTACK = 19;
    static constexpr int STATUS_DEFENCE = 20;

    CreatureTalentEffect(int aEffect, double aAmount, double aIncreasePerLevel);

    // Stored as given, with no range check.
    int effect;
    // The strength at level 0, before any increase.
    double amount;
    // Added once per level; 0 keeps the strength constant.
    double increasePerLevel;

    // amount + increasePerLevel x points, nothing truncated.
    double getChangeAmount(int aLevel) const;
};
