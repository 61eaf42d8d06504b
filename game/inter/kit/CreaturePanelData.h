#pragma once
// What the creature panels read of a creature record: its species' description, its base stats
// at its level, its trained values (effort points / 10) and its talent factors. Filled from the
// record by CreaturePanelSource (creatureinfo/); the panels only read it.
#include <string>

struct CreaturePanelData {
    std::string description;  // of the creature's species record

    int maxHP = 0;
    int baseMeleeAttack = 0;
    int baseMeleeDefense = 0;
    int baseRangeAttack = 0;
    int baseRangeDefense = 0;
    int baseSpeed = 0;
    int baseAgility = 0;

    double meleeAttackEffortValue = 0;
    double meleeDefenseEffortValue = 0;
    double rangeAttackEffortValue = 0;
    double rangeDefenseEffortValue = 0;
    double speedEffortValue = 0;
    double agilityEffortValue = 0;

    double talentMeleeAttack = 1;
    double talentMeleeDefense = 1;
    double talentRangeEffect = 1;
    double talentRangeDefense = 1;
    double talentSpeedEffect = 1;
    double talentAgilityEffect = 1;
};
