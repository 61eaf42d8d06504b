/*
 * Plays a turn as a chain of small steps, not as one loop. onSetMove orders the creatures and
 * handleMoveQueue listens to their busy flags. Whenever a flag changes, checkGate looks whether
 * all are idle and then calls takeStep, which does one thing and returns: another hit, the next
 * phase of _currentMove, the next mover or one status effect. With nothing left, closeTurn hands
 * over to waitForFlags, which polls frame by frame and then announces the end. A creature call can
 * clear a flag at once and re-enter takeStep, so shared state must be up to date before such a
 * call.
 */
#include "battles/BattleEngineWithMoveQueue.h"

#include <algorithm>
#include <exception>

#include "battles/inter/BattleBottom.h"
#include "battles/inter/BattleInterface.h"
#include "battles/teams/BattleTeam.h"
#include "battles/teams/PlayerBattleEntity.h"
#include "creatureinfo/CreatureServices.h"
#include "creatureinfo/CreatureTweens.h"
#include "creatureinfo/sideview/SideviewCreature.h"
#include "engine/core/Log.h"
#include "engine/core/Num.h"
#include "events/BattleEvent.h"
#include "events/CreatureEvent.h"
#include "library/MoveLibraryData.h"
#include "moves/MoveData.h"
#include "utils/base/BattleState.h"

using eng::num::toInt32;

// Static, so the hook given to CreatureServices and the swap chooser can read it without holding
// an engine.
bool BattleEngineWithMoveQueue::MOVEQUEUEACTIVE = false;

namespace {
const char* const GATE_TAG = "turn.gate";
const char* const TURN_END_TAG = "turn.end";

// A missing record counts as fallen, so callers can pass a defender that was never found.
bool alive(const std::shared_ptr<CreatureData>& aRecord) { return aRecord && aRecord->hp() > 0; }
}  // namespace

BattleEngineWithMoveQueue::BattleEngineWithMoveQueue(std::shared_ptr<BattleCreationData> aSetup,
                                                     std::shared_ptr<PlayerData> aPlayer)
    : BattleEngineBase(std::move(aSetup), std::move(aPlayer)) {
    // The lambda captures nothing and reads a static, so it stays valid after this engine is
    // destroyed.
    CreatureServices::moveQueueActive = [] { return MOVEQUEUEACTIVE; };
}

BattleEngineWithMoveQueue::~BattleEngineWithMoveQueue() {
    // A pending frame call and the creatures' listeners both refer to this engine, so they go
    // before it does.
    if (_frameWait) _frameWait->kill();
    for (auto& c : _creatures)
        if (c) c->removeListenersOf(this);
}

bool BattleEngineWithMoveQueue::allMovesSet() {
    // The computer-run parties choose first, because the base check counts their creatures too.
    if (_team1) _team1->setNPCMoves();
    if (_team2) _team2->setNPCMoves();
    return BattleEngineBase::allMovesSet();
}

// Besides comparing, this notifies the faster creature when a talent raises its speed. It runs
// once per comparison, so a creature compared several times in one sort can be notified several
// times.
bool BattleEngineWithMoveQueue::sortsBefore(const View& aA, const View& aB) {
    const auto& a = aA->creatureData();
    const auto& b = aB->creatureData();
    const int sa = a->speed(), sb = b->speed();
    if (sa < sb) {
        if (b->_talentSpeedEffect > 1) CreatureData::call(b->onSpeedBoosted);
        return true;
    }
    if (sa > sb) {
        if (a->_talentSpeedEffect > 1) CreatureData::call(a->onSpeedBoosted);
        return false;
    }
    return BattleState::getRandom("speedtie") > 0.5;
}

std::vector<BattleEngineWithMoveQueue::View> BattleEngineWithMoveQueue::speedOrder(std::vector<View> aCreatures) {
    // An insertion sort: the tie rule is a fresh draw per comparison, which no library sort allows.
    for (std::size_t i = 1; i < aCreatures.size(); ++i)
        for (std::size_t j = i; j > 0 && sortsBefore(aCreatures[j], aCreatures[j - 1]); --j)
            std::swap(aCreatures[j], aCreatures[j - 1]);
    // The sort is ascending, so it is turned round at the end. Speeds 30, 10, 20 become 10, 30,
    // 20, then 10, 20, 30, and leave as 30, 20, 10.
    std::reverse(aCreatures.begin(), aCreatures.end());
    return aCreatures;
}

void BattleEngineWithMoveQueue::onSetMove(const eng::Event&) {
    // allMovesSet stands last because it makes the computer-run parties choose; the cheaper tests
    // keep that from happening while a turn is running or after the battle.
    if (_battleComplete || _moveQueue || _waiting || !allMovesSet()) return;
    auto queue = speedOrder(allCreaturesToArray());
    if (_team1)
        if (auto player = _team1->containsPlayer()) player->setMovesInProgress(true);
    addEventListener(BattleEvent::MOVE_QUEUE_COMPLETED, this, TURN_END_TAG,
                     [this](const eng::Event& e) { onMoveQueueCompleted(e); });
    handleMoveQueue(std::move(queue));
}

void BattleEngineWithMoveQueue::handleMoveQueue(std::vector<View> aQueue) {
    if (_moveQueue || _waiting) return;
    MOVEQUEUEACTIVE = true;
    _statusEffectsDealtWith = false;
    _statusEffectQueue.clear();
    _moveQueue = aQueue;
    bool busy = false;
    for (auto& view : aQueue) {
        auto record = view->creatureData();
        if (!record) continue;
        record->addEventListener(CreatureEvent::CREATURE_STATUS_CHANGE, this, GATE_TAG,
                                 [this](const eng::Event&) { checkGate(); });
        // _creatures keeps the whole cast in speed order until the turn ends, while _moveQueue
        // shrinks as creatures move or fall. The gate, the status list and closeTurn all work on
        // _creatures.
        _creatures.push_back(record);
        busy = busy || record->flags() != 0;
    }
    if (_interface) _interface->startMoveQueue();
    BattleEvent start(BattleEvent::BATTLE_QUEUE_START);
    dispatchEvent(start);
    // If a creature is still busy, the first step is left to checkGate, which runs when its flags
    // change.
    if (!busy) takeStep();
}

bool BattleEngineWithMoveQueue::anyBusy() const {
    for (auto& c : _creatures)
        if (c && c->flags() != 0) return true;
    return false;
}

void BattleEngineWithMoveQueue::stopListening(const std::shared_ptr<CreatureData>& aRecord) {
    if (aRecord) aRecord->removeEventListener(CreatureEvent::CREATURE_STATUS_CHANGE, this, GATE_TAG);
}

void BattleEngineWithMoveQueue::checkGate() {
    // Once _waiting is set, only the frame poll may finish the turn. The busy test covers fallen
    // creatures as well, so a faint animation also holds up the next step.
    if (_waiting || anyBusy()) return;
    if (_moveQueue) {
        auto& queue = *_moveQueue;
        for (auto it = queue.begin(); it != queue.end();) {
            auto record = (*it)->creatureData();
            if (!record || record->hp() == 0) {
                // Still heard until the turn ends: a flag it clears later must not stall the turn.
                it = queue.erase(it);
            } else {
                ++it;
            }
        }
        if (queue.empty()) _moveQueue.reset();
    }
    takeStep();
}

BattleEngineWithMoveQueue::View BattleEngineWithMoveQueue::viewOf(const std::shared_ptr<CreatureData>& aRecord) const {
    for (auto& v : allCreaturesToArray())
        if (v->creatureData() == aRecord) return v;
    return nullptr;
}

CreatureData::AttackShouldHit BattleEngineWithMoveQueue::hitTest() {
    return [this](CreatureData* aAttacker, CreatureData* aDefender, MoveData* aMove) {
        return attackShouldHit(aAttacker, aDefender, aMove);
    };
}

bool BattleEngineWithMoveQueue::attackShouldHit(CreatureData* aAttacker, CreatureData* aDefender, MoveData* aMove) {
    // Without a defender the move counts as a hit as long as there is an attacker and a move;
    // without either of those it misses.
    if (!aAttacker || !aDefender || !aMove) return aAttacker && aMove;
    const double chosen = aAttacker->futureMoveAccuracy();
    const double a = toInt32(aAttacker->accuracy() * chosen);
    const double d = toInt32(aDefender->agility() * aDefender->_talentAgilityEffect);
    const double m = aMove->getAccuracy() * chosen;
    // A certain hit when move accuracy times the ratio of accuracy to agility reaches 1. With 0.9,
    // 60 and 50 that is 0.9 x 1.2 = 1.08, so no draw is made; with 60 against 60 it is 0.9 and the
    // draw below decides. The values are doubles, so the ratio keeps its fraction.
    if (m * (a / d) >= 1) return true;
    if (m * aAttacker->accuracyEffect() > BattleState::getRandom("shouldMove")) return true;
    if (aDefender->_talentAgilityEffect > 1) CreatureData::call(aDefender->onAgilityBoost);
    return false;
}

void BattleEngineWithMoveQueue::takeStep() {
    if (_battleComplete || _waiting) return;
    // Phase 0 means a hit has just finished. A count of 3 drops to 2 and then 1, each giving
    // another hit, and at 0 the phases begin; they also begin early if either side has fallen.
    if (_currentMove && _currentMove->movePhase == 0) {
        auto& cm = *_currentMove;
        --cm.timesToHit;
        auto record = cm.move ? cm.move->ref() : nullptr;
        // Only for a repeat that the move itself does not provide, which means the double-hit
        // talent granted it.
        if (cm.timesToHit > 0 && record && record->maxHitsPerTurn <= 1 && alive(cm.defender))
            CreatureData::call(cm.aggressor->onDoubleHitting);
        if (cm.timesToHit > 0 && alive(cm.aggressor) && alive(cm.defender)) {
            // Copies, because doMove can re-enter takeStep, which may replace or drop _currentMove
            // while the call is still running.
            auto aggressor = cm.aggressor;
            auto target = cm.defenderSideview;
            const int index = cm.locMoveID;
            try {
                aggressor->doMove(index, target, false, hitTest(), true);
            } catch (const std::exception& e) {
                // The flag was let go before the throw, so the turn has gone on already.
                eng::trace(std::string("Extra hit failed: ") + e.what());
            }
            return;
        }
    }
    if (_currentMove) {
        auto& cm = *_currentMove;
        // Each pass through the gate advances one phase. The phases call checkGate themselves, so
        // one that starts no animation leads straight on to the next, while one that raises a flag
        // waits for it to clear.
        ++cm.movePhase;
        auto record = cm.move ? cm.move->ref() : nullptr;
        switch (cm.movePhase) {
            case 1:
                if (alive(cm.defender) && !_lastMoveMissed) cm.defender->hitCreatureWithStatusEffects(cm.aggressor.get(), record);
                checkGate();
                return;
            case 2:
                if (alive(cm.defender) && !_lastMoveMissed) cm.defender->hitCreatureWithStatisticffects(record);
                checkGate();
                return;
            case 3:
                // Benefits need a living attacker and a hit, but not a living target, so a
                // knockout still earns them.
                if (alive(cm.aggressor) && !_lastMoveMissed) cm.aggressor->applyMoveBenefits(record);
                checkGate();
                return;
            default:
                break;
        }
        // Phase 4: the counter roll.
        if (_interface && _interface->bottom()) _interface->bottom()->resetMessagesDone();
        // The threshold lies from 1 upwards, matching a chance stored as 1 plus a fraction: at
        // 1.25, a draw of 0.2 gives 1.2 and counters, while 0.3 gives 1.3 and does not. A counter
        // cannot be countered, which ends the exchange.
        const double r = 1 + BattleState::getRandom("counter");
        if (cm.defender && cm.defender->counterAttackChance > 1 && cm.defender->counterAttackChance > r && !cm.isCounter) {
            const int defenderTeam = getTeamFromCreatureData(cm.defender.get());
            const int attackerTeam = getTeamFromCreatureData(cm.aggressor.get());
            View counterer, target;
            if (defenderTeam >= 0 && attackerTeam >= 0) {
                // The first argument is the side searched, so the counterer comes from the
                // defender's side and its target from the attacker's.
                counterer = getClosestOpponent(defenderTeam, getCreaturePositionWithinTeam(defenderTeam, cm.defender.get()));
                target = getClosestOpponent(defenderTeam == 0 ? 1 : 0,
                                            getCreaturePositionWithinTeam(attackerTeam, cm.aggressor.get()));
            }
            if (counterer && target && alive(counterer->creatureData()) && alive(target->creatureData())) {
                auto next = std::make_unique<CurrentMove>();
                next->aggressor = counterer->creatureData();
                next->aggressorSideview = counterer;
                next->defender = target->creatureData();
                next->defenderSideview = target;
                next->timesToHit = 1;
                next->isCounter = true;
                // The phases of a counter read a move drawn from its target's own moves.
                next->move = target->creatureData()->getRandomMoveClass();
                next->locMoveID = next->move ? next->move->moveID : -1;
                _currentMove = std::move(next);
                auto aggressor = _currentMove->aggressor;
                CreatureData::call(aggressor->onCounterAttack);
                // Reset to missed before the counter starts, so a hit by the earlier move cannot
                // let the counter's phases take effect.
                _lastMoveMissed = true;
                aggressor->doCounterMove(target, false, hitTest());
                return;
            }
        }
        _currentMove.reset();
    }
    // C: the next creature of the queue; one whose target has fallen does nothing.
    while (_moveQueue && !_moveQueue->empty()) {
        if (startNextMover()) return;
    }
    if (_moveQueue && _moveQueue->empty()) _moveQueue.reset();
    // D: the status list, then the close of the turn.
    buildStatusList();
    if (!_statusEffectQueue.empty()) {
        // Copied out and removed before it is handled, since handling may re-enter takeStep, which
        // must then find the next entry. One effect is played per step.
        auto [record, effect] = _statusEffectQueue.front();
        _statusEffectQueue.erase(_statusEffectQueue.begin());
        record->handleStatusEffect(effect);
        checkGate();
        return;
    }
    closeTurn();
}

bool BattleEngineWithMoveQueue::startNextMover() {
    auto mover = _moveQueue->front();
    _moveQueue->erase(_moveQueue->begin());
    auto record = mover->creatureData();
    const int team = getTeamFromCreatureData(record.get());
    const int slot = getCreaturePositionWithinTeam(team, record.get());
    auto target = getClosestOpponent(team == 1 ? 0 : 1, slot);
    auto cm = std::make_unique<CurrentMove>();
    cm->aggressor = record;
    cm->aggressorSideview = mover;
    cm->move = record->getFutureMoveClass();
    cm->locMoveID = record->getFutureMoveID();
    cm->defenderSideview = target;
    cm->defender = target ? target->creatureData() : nullptr;
    int hits = 1;
    auto libraryMove = cm->move ? cm->move->ref() : nullptr;
    // The draw picks a count between the two limits: 2 to 4 hits with a draw of 0.5 gives 3. The
    // talent below is tried only for a single hit; a chance of 1.3 needs a draw above 0.7.
    if (libraryMove && libraryMove->maxHitsPerTurn > 1)
        hits = toInt32(libraryMove->minHitsPerTurn +
                       BattleState::getRandom("timestohit") * (libraryMove->maxHitsPerTurn - libraryMove->minHitsPerTurn));
    if (hits == 1 && record->_talentDoubleHitChance > 1 && BattleState::getRandom("doublehit") > 2 - record->_talentDoubleHitChance)
        hits = 2;
    cm->timesToHit = hits;
    _lastMoveMissed = true;
    if (!alive(cm->defender)) {
        buildStatusList();
        _currentMove.reset();
        return false;
    }
    // Stored before doMove, because the step that follows the hit reads it and may come before
    // doMove returns.
    _currentMove = std::move(cm);
    try {
        record->doMove(-1, target, false, hitTest());
    } catch (const std::exception& e) {
        // The flag was let go before the throw, so the turn has gone on already.
        eng::trace(std::string("Move failed: ") + e.what());
    }
    return true;
}

// The first call in a turn fixes the list and later calls return at once, so effects gained
// afterwards are not added. Walking backwards through the speed order lets the slowest creature's
// effects act first.
void BattleEngineWithMoveQueue::buildStatusList() {
    if (_statusEffectsDealtWith) return;
    _statusEffectsDealtWith = true;
    for (auto it = _creatures.rbegin(); it != _creatures.rend(); ++it)
        for (int effect : (*it)->getStatusEffectsAsArray()) _statusEffectQueue.emplace_back(*it, effect);
}

void BattleEngineWithMoveQueue::closeTurn() {
    for (auto& c : _creatures) {
        // Clears the choice, so the next turn needs a new one. Fallen creatures are cleared too
        // but regain nothing.
        c->setMove(-1);
        if (c->hp() > 0) {
            c->restoreBetweenMoveEnergy();
            c->restoreHealthBetweenMoves();
        }
        stopListening(c);
    }
    // The gate listeners are gone by now, so flags raised by the restoring above are awaited by
    // polling instead.
    _waiting = true;
    waitForFlags();
}

void BattleEngineWithMoveQueue::waitForFlags() {
    // A weak reference, so the delayed call neither keeps the engine alive nor touches one that is
    // gone.
    std::weak_ptr<BattleEngineBase> self = weak_from_this();
    _frameWait = CreatureTweens::manager().delayedCallFrames(
        1,
        [self] {
            auto me = std::static_pointer_cast<BattleEngineWithMoveQueue>(self.lock());
            if (!me || !me->_waiting) return;
            bool busy = false;
            for (std::size_t i = 0; i < me->_creatures.size(); ++i)
                if (me->_creatures[i]->flags() != 0) {
                    busy = true;
                    eng::trace("Creature " + std::to_string(i) + " still has flags: " +
                               std::to_string(me->_creatures[i]->flags()));
                }
            if (busy) {
                me->waitForFlags();
                return;
            }
            // Everything is emptied before the event goes out, because onSetMove turns down a
            // choice while _waiting or _moveQueue is set. MOVEQUEUEACTIVE stays true while the
            // event's listeners run.
            me->_waiting = false;
            me->_frameWait = nullptr;
            me->_creatures.clear();
            me->_moveQueue.reset();
            me->_statusEffectQueue.clear();
            me->_currentMove.reset();
            BattleEvent done(BattleEvent::MOVE_QUEUE_COMPLETED);
            me->dispatchEvent(done);
            MOVEQUEUEACTIVE = false;
            if (me->_interface) me->_interface->endMoveQueue();
        },
        this);
}

void BattleEngineWithMoveQueue::cleanUp() {
    MOVEQUEUEACTIVE = false;
    _currentMove.reset();
    _moveQueue.reset();
    // Listeners are removed while _creatures still names their owners; clearing the list first
    // would leave them attached.
    for (auto& c : _creatures) stopListening(c);
    _creatures.clear();
    _statusEffectQueue.clear();
    if (_frameWait) _frameWait->kill();
    _frameWait = nullptr;
    _waiting = false;
    removeEventListener(BattleEvent::MOVE_QUEUE_COMPLETED, this, TURN_END_TAG);
    BattleEngineBase::cleanUp();
}
