/*
 * Fills an opponent party from its setup and sends its creatures out in list order.
 * dispatchCreature only announces the next one; the base class listener then makes it
 * _activeCreature, which setMoveForActiveCreature and readyNextTurn rely on.
 */
#include "battles/teams/NPCBattleEntity.h"

#include "creatureinfo/CreatureData.h"
#include "creatureinfo/sideview/SideviewCreature.h"
#include "events/BattleEvent.h"
#include "maps/assets/BattleEntityCreation.h"
#include "player/PlayerData.h"

void NPCBattleEntity::setNPCBattleData(const std::shared_ptr<BattleEntityCreation>& aCreation, bool aWild,
                                       bool aAutoLevels) {
    // Without a setup the party stays empty and not wild, so its first dispatch reports defeat.
    if (!aCreation) return;
    // Levels are adjusted on the setup before its creatures are requested; 1 is used when there is
    // no player data.
    if (aAutoLevels) aCreation->autoLevel(PlayerData::ref ? PlayerData::ref->highCreatureLevel() : 1);
    auto creatures = aCreation->myCreatures();
    _wild = aWild;
    _name = aCreation->name;
    if (_wild && _name.empty()) _name = "Wild";
    for (auto& view : creatures) {
        auto record = view->creatureData();
        record->setNpcCreatureID(++_creatureCounter);
        view->isWild = _wild;
        record->isWild = _wild;
        if (_wild)
            record->applyRandomTalents();
        else
            record->applyTalentsFromNPCName(_name);
        _creatures.push_back(view);
    }
}

void NPCBattleEntity::dispatchCreature() {
    auto next = nextAbleCreature();
    if (!next) {
        send(BattleEvent::ENTITY_DEFEATED);
        return;
    }
    send(BattleEvent::BATTLE_NEW_CREATURE, {{"c", eng::Value::object(next)}, {"entityID", id}});
}

void NPCBattleEntity::setMoveForActiveCreature() {
    if (_activeCreature && _activeCreature->creatureData()) _activeCreature->creatureData()->setNPCMove();
}

// Replaces the active creature only when it can no longer move.
void NPCBattleEntity::readyNextTurn() {
    if (_activeCreature && _activeCreature->creatureData() && !_activeCreature->creatureData()->canMove())
        dispatchCreature();
}
