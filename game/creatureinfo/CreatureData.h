#pragma once
// A creature: the record everybody makes (std::make_shared<CreatureData>()), filled by
// setCreatureDebugData or fromString. This layer gives a move's attack and defence values, the
// same-element bonus and the element chart that the battle's damage uses.
#include <memory>

#include "creatureinfo/CreatureDataWithDisplayData.h"

class MoveData;

class CreatureData : public CreatureDataWithDisplayData {
public:
    CreatureData();

    int getAttackAbilityForMove(const MoveData* aMove) const;
    int getDefensiveAbilityForMove(const MoveData* aMove) const;
    double getStabForMove(const MoveData* aMove) const;
    double getMoveResistance(const MoveData* aMove) const;

    // The effectiveness of a move element against a defending element (0.5, 1 or 2).
    static double elementFactor(int aMoveElement, int aDefenderElement);
};
