#pragma once
// Fills what the creature panels show (CreaturePanelData) from a creature record: the species'
// description, the base stats at the creature's level, the trained values (effort points / 10)
// and the talent factors. The panels hang on the interface kit, below the creature record, so
// the record side hands them the values.
#include "inter/kit/CreaturePanelData.h"

class CreatureData;
class CreatureLibraryData;

class CreaturePanelSource {
public:
    static CreaturePanelData of(const CreatureData& aCreature);
    // A species the player does not own: its description only.
    static CreaturePanelData ofSpecies(const CreatureLibraryData& aSpecies);
};
