#pragma once
// An opponent party: a trainer's team or one wild creature, built from a setup party. Its
// creatures are numbered 1, 2, 3 in party order and choose their own moves.
#include <memory>

#include "battles/teams/BattleEntity.h"

class BattleEntityCreation;

class NPCBattleEntity : public BattleEntity {
public:
    void setNPCBattleData(const std::shared_ptr<BattleEntityCreation>& aCreation, bool aWild, bool aAutoLevels = false);
    // Sends out the next creature that can fight, or raises "bt_entity_defeated".
    void dispatchCreature();
    // The creature on the field picks its move (no "ce_setmove").
    void setMoveForActiveCreature();

    void doBattleStart() override { dispatchCreature(); }
    void readyNextTurn() override;

private:
    int _creatureCounter = 0;
};
