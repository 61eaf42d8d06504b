/*
 * Copies the values the panels show out of a creature record, or out of a species alone, into a
 * CreaturePanelData returned by value.
 */
#include "creatureinfo/sideview/CreaturePanelSource.h"

#include "creatureinfo/CreatureData.h"
#include "library/CreatureLibraryData.h"

CreaturePanelData CreaturePanelSource::of(const CreatureData& c) {
    CreaturePanelData d;
    // A record without a species entry leaves the description at its default; the stats below are
    // filled all the same.
    if (auto species = c.creatureLibraryData()) d.description = species->description;
    d.maxHP = c.maxHP();
    d.baseMeleeAttack = c.baseMeleeAttack();
    d.baseMeleeDefense = c.baseMeleeDefense();
    d.baseRangeAttack = c.baseRangeAttack();
    d.baseRangeDefense = c.baseRangeDefense();
    d.baseSpeed = c.baseSpeed();
    d.baseAgility = c.baseAgility();

    d.meleeAttackEffortValue = c.meleeAttackEffortValue();
    d.meleeDefenseEffortValue = c.meleeDefenseEffortValue();
    d.rangeAttackEffortValue = c.rangeAttackEffortValue();
    d.rangeDefenseEffortValue = c.rangeDefenseEffortValue();
    d.speedEffortValue = c.speedEffortValue();
    d.agilityEffortValue = c.agilityEffortValue();

    // The talent factors come straight from the record's fields, whereas the stats above are asked
    // for through its methods.
    d.talentMeleeAttack = c._talentMeleeAttack;
    d.talentMeleeDefense = c._talentMeleeDefense;
    d.talentRangeEffect = c._talentRangeEffect;
    d.talentRangeDefense = c._talentRangeDefense;
    d.talentSpeedEffect = c._talentSpeedEffect;
    d.talentAgilityEffect = c._talentAgilityEffect;
    return d;
}

CreaturePanelData CreaturePanelSource::ofSpecies(const CreatureLibraryData& aSpecies) {
    // Apart from the description, the fields keep the defaults CreaturePanelData gives them.
    CreaturePanelData d;
    d.description = aSpecies.description;
    return d;
}
