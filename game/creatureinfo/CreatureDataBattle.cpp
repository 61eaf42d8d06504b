/*
 * Takes a creature through one turn, from choosing a move slot to finishing the move. The choice
 * waits in _futureMove together with its power and accuracy factors until doMove uses it up,
 * checks status effects and pp, and sends PERFORM_MOVE. The turn then stays open, with
 * FLAG_PERFORMING_MOVE raised, until onMovePerformanceComplete sends DO_MOVE and lowers the flag,
 * so a started move needs that closing call. Damage is handed to a running health change in
 * hitCreature instead of being written at once.
 */
#include "creatureinfo/CreatureDataBattle.h"

#include <cmath>
#include <stdexcept>

#include "creatureinfo/CreatureData.h"
#include "creatureinfo/CreatureServices.h"
#include "engine/core/Log.h"
#include "engine/core/Num.h"
#include "engine/core/Random.h"
#include "events/CreatureEvent.h"
#include "moves/MoveData.h"
#include "utils/base/BattleState.h"

using eng::num::toInt32;

// The cast is unchecked: it holds only while the object really is a CreatureData, so a bare
// CreatureDataBattle must not reach it.
CreatureData* CreatureDataBattle::self() { return static_cast<CreatureData*>(this); }

// aMoveID is a slot in _moves, not the move's own id. -1 withdraws the choice without an event,
// and -2 stands for a skipped turn. A refused choice leaves the earlier slot and both factors as
// they were.
void CreatureDataBattle::setMove(int aMoveID, bool, double aPowerMultiplier, double aAccuracy) {
    if (aMoveID == -1) {
        _futureMove = -1;
        return;
    }
    // A skipped turn needs neither health nor pp, so it passes before the other tests. In those,
    // the range checks must stay ahead of _moves[aMoveID], which they protect.
    bool accepted = aMoveID == -2;
    if (!accepted)
        accepted = hp() > 0 && aMoveID >= 0 && aMoveID < static_cast<int>(_moves.size()) && _moves[aMoveID]->pp > 0 &&
                   !CreatureServices::isMoveQueueActive();
    if (!accepted) return;
    _futurePower = aPowerMultiplier;
    _futureAccuracy = aAccuracy;
    _futureMove = aMoveID;
    send(CreatureEvent::SET_MOVE, {{"futureMove", _futureMove}});
}

// Both factors are drawn anew even if no slot gets chosen afterwards: a draw of 0.9 gives a power
// of 1.0, and one of 0.9 for accuracy gives 0.98. Unlike setMove, this sends no SET_MOVE.
void CreatureDataBattle::setNPCMove(const std::vector<std::shared_ptr<CreatureData>>&) {
    auto& rnd = eng::Random::global();
    _futurePower = rnd.next() / 1.8 + 0.5;
    _futureAccuracy = rnd.next() / 5 + 0.8;
    const int n = static_cast<int>(_moves.size());
    if (n == 0) return;
    int slot = 0;
    // Rolls again while the slot holds a move id of 0 or less, at most 100 times so that a list of
    // such moves cannot hang the game. With four moves a draw of 0.3 gives ceil(0.2), slot 1; a
    // draw of 0 gives -1, which max lifts to slot 0.
    for (int i = 0; i < 100; ++i) {
        slot = std::max(0, static_cast<int>(std::ceil(rnd.next() * n - 1)));
        if (_moves[slot]->moveID > 0) break;
    }
    const bool queue = CreatureServices::isMoveQueueActive();
    if (hp() > 0 && _moves[slot]->pp > 0 && !queue) {
        _futureMove = slot;
    } else if (hp() > 0 && !queue) {
        // The rolled slot has no pp, so the highest of the first four slots with pp is taken. If
        // none has any, _futureMove keeps its former value.
        for (int s = std::min(n, 4) - 1; s >= 0; --s)
            if (_moves[s]->pp > 0) {
                _futureMove = s;
                break;
            }
    }
}

// Picks the lowest slot with pp and leaves the power and accuracy factors of the previous choice
// in place.
void CreatureDataBattle::doFirstAvailableMove() {
    for (int s = 0; s < static_cast<int>(_moves.size()); ++s) {
        if (hp() > 0 && _moves[s]->pp > 0 && !CreatureServices::isMoveQueueActive()) {
            _futureMove = s;
            send(CreatureEvent::SET_MOVE, {{"futureMove", _futureMove}});
            return;
        }
    }
}

// Answers the move's id, while getFutureMoveID answers the slot. No choice (-1) and a skipped turn
// (-2) both come back as 0.
int CreatureDataBattle::getFutureMove() const {
    if (_futureMove < 0 || _futureMove >= static_cast<int>(_moves.size())) return 0;
    return _moves[_futureMove]->moveID;
}

std::shared_ptr<MoveData> CreatureDataBattle::getFutureMoveClass() const {
    if (_futureMove < 0 || _futureMove >= static_cast<int>(_moves.size())) return nullptr;
    return _moves[_futureMove];
}

std::shared_ptr<MoveData> CreatureDataBattle::getRandomMoveClass() const {
    if (_moves.empty()) return nullptr;
    // A draw of exactly 1 would point one past the end, hence the min below.
    auto slot = static_cast<std::size_t>(eng::Random::global().next() * _moves.size());
    return _moves[std::min(slot, _moves.size() - 1)];
}

// More than a query: a living creature with no usable move left is sent into forced rest here. One
// without health just gets false.
bool CreatureDataBattle::canMove() {
    if (_resting != RESTING_NONE) return false;
    if (hp() <= 0) return false;
    for (auto& m : _moves)
        if (m->moveID >= 0 && m->pp > 0) return true;
    setResting(RESTING_FORCED);
    return false;
}

// True means that the turn went ahead, not that the move hit; false means that a status effect or
// missing pp stopped it.
bool CreatureDataBattle::doMove(int aMoveID, const MoveTarget& aTargetCreature,
                                bool aIgnoreStatusFlags, const AttackShouldHit& aAttackShouldHit, bool aMultiHits) {
    // Read before _futureMove is cleared below. The choice serves one turn, even if a status
    // effect then blocks the move.
    const int index = aMoveID == -1 ? _futureMove : aMoveID;
    if (!_hasMoveList) {
        _hasMoveList = true;
        for (int id : {1, 2, 3, 4}) _moves.push_back(std::make_shared<MoveData>(id));
    }
    _futureMove = -1;
    addFlag(FLAG_PERFORMING_MOVE);
    // A skipped turn is complete at once: DO_MOVE goes out with an empty move, and no
    // onMovePerformanceComplete is needed.
    if (index == -2) {
        _futureMove = -1;
        send(CreatureEvent::DO_MOVE, {{"move", eng::Value()}});
        removeFlag(FLAG_PERFORMING_MOVE);
        return true;
    }
    if (index < 0 || index >= static_cast<int>(_moves.size())) {
        // The move never starts: let go of the flag so that nobody waits for it.
        removeFlag(FLAG_PERFORMING_MOVE);
        throw std::out_of_range("Move Index Out of Bounds " + std::to_string(index));
    }
    return performFromSlot(index, aTargetCreature, aIgnoreStatusFlags, aAttackShouldHit, aMultiHits, false);
}

// Leaves _futureMove alone, so a choice already made survives the counter. With four moves a draw
// of 0.6 gives slot 2.
bool CreatureDataBattle::doCounterMove(const MoveTarget& aTargetCreature,
                                       bool aIgnoreStatusFlags, const AttackShouldHit& aAttackShouldHit,
                                       bool aMultiHits) {
    if (_moves.empty()) return false;
    const int n = static_cast<int>(_moves.size());
    const int slot = std::min(n - 1, static_cast<int>(n * BattleState::getRandom("countermove")));
    addFlag(FLAG_PERFORMING_MOVE);
    return performFromSlot(slot, aTargetCreature, aIgnoreStatusFlags, aAttackShouldHit, aMultiHits, true);
}

// Expects the caller to have raised FLAG_PERFORMING_MOVE; lowers it on refusal and leaves it up on
// success. With aMultiHits the move neither needs nor uses pp, as for the further hits of one
// move.
bool CreatureDataBattle::performFromSlot(int aIndex, const MoveTarget& aTarget,
                                         bool aIgnoreStatusFlags, const AttackShouldHit& aAttackShouldHit,
                                         bool aMultiHits, bool aCounter) {
    auto move = _moves[aIndex];
    // The status check rolls dice and can cure or hurt, so ignoring the flags skips those effects
    // as well.
    bool allowed = aIgnoreStatusFlags || statusEffectsAllowMove();
    if (allowed && !aMultiHits) allowed = move->pp > 0;
    if (!allowed) {
        removeFlag(FLAG_PERFORMING_MOVE);
        return false;
    }
    if (!aMultiHits) move->useMove();
    // Stored before the events go out, so that listeners can read movePerformed().
    _movePerformed = move;
    send(CreatureEvent::CREATURE_CHANGE);
    // A miss still plays: the result only travels along in the event, and the move has been used
    // either way. Without a test the move hits.
    const bool hits = aAttackShouldHit ? aAttackShouldHit(self(), aTarget.record.get(), move.get()) : true;
    send(CreatureEvent::PERFORM_MOVE, {{"counter", aCounter},
                                       {"move", eng::Value::object(move)},
                                       {"targetCreature", aTarget.view ? eng::Value::object(aTarget.view) : eng::Value()},
                                       {"hits", hits},
                                       {"secondaryHit", aMultiHits}});
    return true;
}

// Listeners of DO_MOVE still find the move and the flag in place; both are cleared after the
// event.
void CreatureDataBattle::onMovePerformanceComplete(bool aHit) {
    _statusTween = nullptr;
    auto move = _movePerformed;
    send(CreatureEvent::DO_MOVE, {{"move", move ? eng::Value::object(move) : eng::Value()}, {"hit", aHit}});
    _movePerformed = nullptr;
    removeFlag(FLAG_PERFORMING_MOVE);
}

// Call it once per turn, since each call rolls again and changes state. The first effect that
// blocks ends the check, so later ones get no roll and a pending flinch stays for another turn.
bool CreatureDataBattle::statusEffectsAllowMove() {
    const std::string who = "<ownerName>'s " + name();
    if (_statusEffects & STATUS_ASLEEP) {
        // A draw above 0.5 keeps the creature asleep; at 0.5 or below it wakes and goes on to the
        // remaining checks in the same turn.
        if (BattleState::getRandom("sleepsnapout") > ASLEEP_BREAK_OUT) {
            log(who + " is Asleep!");
            return false;
        }
        log(who + " awoke from it's Sleep");
        setStatusEffects(_statusEffects & ~STATUS_ASLEEP);
    }
    if (_statusEffects & STATUS_CONFUSED) {
        if (BattleState::getRandom("confusiondamage") > CONFUSION_DAMAGE_CHANCE) {
            log(who + " hurt itself in its confusion!");
            // Integer division: 57 health costs 5, and below 10 health the damage is 0.
            hitCreature(hp() / CONFUSION_DAMAGE_FRACTION, nullptr, 0.5, nullptr);
            return false;
        }
        // Reached only when the creature did not hurt itself. Confusion lets it move this turn
        // whether or not it snaps out.
        if (BattleState::getRandom("confusionsnapoutchance") > CONFUSION_SNAP_OUT_CHANCE) {
            setStatusEffects(_statusEffects & ~STATUS_CONFUSED);
            log(who + " is no longer Confused!");
        }
    }
    if (_statusEffects & STATUS_FROZEN) {
        // Here a draw of exactly 0.5 still blocks, unlike in the sleep check.
        if (BattleState::getRandom("frozenbreakout") >= FROZEN_BREAK_OUT_CHANCE) {
            log(who + " is Frozen and cannot Move!");
            return false;
        }
        setStatusEffects(_statusEffects & ~STATUS_FROZEN);
        log(who + " is no longer Frozen!");
    }
    if (_statusEffects & STATUS_PARALYZED) {
        if (BattleState::getRandom("paralyzedbreakout") >= PARALYZED_BREAK_OUT_CHANCE) {
            log(who + " is Paralyzed and cannot Move");
            return false;
        }
        setStatusEffects(_statusEffects & ~STATUS_PARALYZED);
        log(who + " is no longer Paralyzed");
    }
    if (flinchFlag) {
        flinchFlag = false;
        log(who + " flinched after the previous move!");
        return false;
    }
    return true;
}

// Health runs down towards its target, not below 0, after this returns, so hp() read straight
// afterwards may still be the old value. The answer is aAmount uncut: 30 for a hit on 20 health.
int CreatureDataBattle::hitCreature(int aAmount, const std::shared_ptr<MoveData>&, double, CreatureData*) {
    if (aAmount > 0 && isWild) takeResistance(5);
    _energyToAbsorb = getEnergyToAbsorb(aAmount);
    if (statusTweenActive()) {
        eng::trace("error status tween was not null");
        return 0;
    }
    startHealthChange(&_statusTween, std::max(0, hp() - aAmount), 0.5);
    return aAmount;
}

void CreatureDataBattle::initForBattle() { _inBattle = true; }

void CreatureDataBattle::battleComplete() {
    _inBattle = false;
    // Confusion ends with the battle; the other status bits stay on the creature.
    setStatusEffects(_statusEffects & ~STATUS_CONFUSED);
}

void CreatureDataBattle::initOpponentCreatureForBattle() {
    setHp(maxHP());
    addResistance(maxResistance());
}

void CreatureDataBattle::cleanUp() {
    _movePerformed = nullptr;
    CreatureDataWithTalents::cleanUp();
}
