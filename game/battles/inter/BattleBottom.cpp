#include "battles/inter/BattleBottom.h"

#include "battles/BattleEngineBase.h"
#include "battles/BattleEngineWithMoveQueue.h"
#include "battles/inter/CrystalWheel.h"
#include "battles/inter/PowerWheel.h"
#include "battles/teams/BattleEntity.h"
#include "battles/teams/BattleTeam.h"
#include "battles/teams/PlayerBattleEntity.h"
#include "creatureinfo/CreatureData.h"
#include "creatureinfo/SideviewCreature.h"
#include "events/BattleEvent.h"
#include "player/PlayerData.h"
#include "quests/QuestDB.h"
#include "utils/TickTimer.h"

bool BattleBottom::ALLOWINPUT = true;

BattleBottom::BattleBottom(bool aWild) : _wild(aWild) { ALLOWINPUT = true; }

BattleBottom::~BattleBottom() = default;

void BattleBottom::setPlayerEntityAndOpponent(const std::shared_ptr<PlayerBattleEntity>& aPlayer,
                                              const std::shared_ptr<BattleTeam>& aOpponent, int aTutorial) {
    _player = aPlayer;
    _opponent = aOpponent;
    if (_player) {
        if (aTutorial > 0 && aTutorial != 5) _tutorial = aTutorial;
    } else {
        _tutorial = 1;
    }
}

void BattleBottom::startMoveQueue() { ALLOWINPUT = false; }

void BattleBottom::endMoveQueue() { ALLOWINPUT = true; }

void BattleBottom::logEvent(const std::string& aText) { _lines.push_back(aText); }

void BattleBottom::onEscapeClick() {
    if (PowerWheel::OPEN || CrystalWheel::OPEN || BattleEngineWithMoveQueue::MOVEQUEUEACTIVE) return;
    if (!_player) {
        BattleEvent out(BattleEvent::BATTLE_ESCAPE);
        dispatchEvent(out);
        return;
    }
    if (!_opponent || !_opponent->isWild()) return;
    auto mine = _player->activeCreature();
    if (!mine || !mine->creatureData()) return;
    auto record = mine->creatureData();
    if (record->resting() != 0 || record->futureMove() != -1) return;
    int theirLevel = 0;
    for (auto& party : _opponent->aliveEntities())
        if (party->activeCreature() && party->activeCreature()->creatureData()) {
            theirLevel = party->activeCreature()->creatureData()->level();
            break;
        }
    const bool escaped = record->level() >= theirLevel || BattleEngineBase::getRandom("escape") > 0.5;
    if (!escaped) {
        logEvent("Couldn't Escape!");
        record->setMove(-2);
        return;
    }
    if (_tutorial == 2 && QuestDB::REF && PlayerData::ref) {
        if (auto quest = QuestDB::REF->getQuestByID(1014)) {
            PlayerData::ref->addQuest(quest, true, false);
            PlayerData::ref->setQuestComplete(quest, TickTimer::time(), true);
        }
    }
    BattleEvent out(BattleEvent::BATTLE_ESCAPE);
    dispatchEvent(out);
}

void BattleBottom::cleanUp() {
    _player = nullptr;
    _opponent = nullptr;
}
