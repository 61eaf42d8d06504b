/*
 * Scales a creature's stats for the length of a battle and starts and plays out its status
 * effects. Moves multiply the seven battle factors, the stat getters apply them on top of the
 * effort-value stats, and both ends of a battle set them back to 1. Status effects run through one
 * table that ties a status bit to its flag, event and progress field; startStatus begins an effect
 * and handleStatusEffect plays one turn of it. Hits pass through here for the decisive-blow bonus
 * before the battle layer takes the health.
 */
#include "creatureinfo/CreatureDataWithBattleEffects.h"

#include <vector>

#include "creatureinfo/CreatureData.h"
#include "engine/core/Num.h"
#include "events/CreatureEvent.h"
#include "library/MoveLibraryData.h"
#include "moves/MoveData.h"
#include "utils/base/BattleState.h"

using eng::num::toInt32;

namespace {

// progress is a pointer to member, so one routine can reset the field of whichever effect it is
// given. event holds an address, so the string must outlive the table.
struct StatusInfo {
    int bit;
    int flag;
    const std::string* event;
    int CreatureDataBase::*progress;
};

// Finds a single bit: a mask of several bits matches no row and gives null. startStatus and
// statusTurn use the result directly, so they must be given one bit from the table. A new status
// needs a row here as well as its STATUS_ constant.
const StatusInfo* statusInfo(int aBit) {
    static const StatusInfo table[] = {
        {1, CreatureDataBase::FLAG_DOING_STATUS_CONFUSED, &CreatureEvent::CREATURE_DO_CONFUSED, &CreatureDataBase::tvConfused},
        {2, CreatureDataBase::FLAG_DOING_STATUS_ASLEEP, &CreatureEvent::CREATURE_DO_ASLEEP, &CreatureDataBase::tvAsleep},
        {4, CreatureDataBase::FLAG_DOING_STATUS_FROZEN, &CreatureEvent::CREATURE_DO_FROZEN, &CreatureDataBase::tvFrozen},
        {8, CreatureDataBase::FLAG_DOING_STATUS_PARALYZED, &CreatureEvent::CREATURE_DO_PARALYZED,
         &CreatureDataBase::tvParalyzed},
        {16, CreatureDataBase::FLAG_DOING_STATUS_POISONED, &CreatureEvent::CREATURE_DO_POISONED,
         &CreatureDataBase::tvPoisoned},
        {32, CreatureDataBase::FLAG_DOING_STATUS_BURNED, &CreatureEvent::CREATURE_DO_BURNED, &CreatureDataBase::tvBurned},
        {64, CreatureDataBase::FLAG_DOING_STATUS_SEEDED, &CreatureEvent::CREATURE_DO_SEEDED, &CreatureDataBase::tvSeeded},
    };
    for (const auto& s : table)
        if (s.bit == aBit) return &s;
    return nullptr;
}

// "A, B and C".
std::string joinNames(const std::vector<std::string>& aNames) {
    std::string out;
    for (std::size_t i = 0; i < aNames.size(); ++i) {
        if (i) out += i + 1 == aNames.size() ? " and " : ", ";
        out += aNames[i];
    }
    return out;
}

eng::Value namesValue(const std::vector<std::string>& aNames) {
    eng::ValueList list;
    for (auto& n : aNames) list.emplace_back(n);
    return eng::Value(std::move(list));
}

}  // namespace

// The getters from here to accuracy share one pattern: the stat of the layer below times its
// battle factor, brought to an int. A speed of 40 with a factor of 1.5 gives 60. Nothing is
// stored, so resetting the factors restores the plain stats.
int CreatureDataWithBattleEffects::speed() const {
    return toInt32(CreatureDataWithEffortValues::speed() * _battleSpeedEffect);
}
int CreatureDataWithBattleEffects::rangeAttack() const {
    return toInt32(CreatureDataWithEffortValues::rangeAttack() * _battleRangeAttackEffect);
}
int CreatureDataWithBattleEffects::rangeDefense() const {
    return toInt32(CreatureDataWithEffortValues::rangeDefense() * _battleRangeDefenseEffect);
}
int CreatureDataWithBattleEffects::meleeAttack() const {
    return toInt32(CreatureDataWithEffortValues::meleeAttack() * _battleMeleeAttackEffect);
}
int CreatureDataWithBattleEffects::meleeDefense() const {
    return toInt32(CreatureDataWithEffortValues::meleeDefense() * _battleMeleeDefenseEffect);
}
int CreatureDataWithBattleEffects::special() const {
    return toInt32(CreatureDataWithEffortValues::special() * _battleSpecialAttackEffect);
}
int CreatureDataWithBattleEffects::accuracy() const {
    return toInt32(CreatureDataWithEffortValues::accuracy() * _battleAccuracyEffect);
}

// Applies only the multipliers below 1; those above 1 belong to applyMoveBenefits, and exactly 1
// means no change. One move can therefore go through both methods without a stat being changed
// twice.
void CreatureDataWithBattleEffects::hitCreatureWithStatisticffects(const std::shared_ptr<MoveLibraryData>& aMove) {
    if (!aMove) return;
    struct Stat {
        double multiplier;
        double* factor;
        const char* name;
    };
    const Stat stats[] = {
        {aMove->meleeAttackMultiplier, &_battleMeleeAttackEffect, "Melee Attack"},
        {aMove->meleeDefenseMultiplier, &_battleMeleeDefenseEffect, "Melee Defense"},
        {aMove->speedChangeMultiplier, &_battleSpeedEffect, "Speed"},
        {aMove->accuracyMultiplier, &_battleAccuracyEffect, "Accuracy"},
        {aMove->rangeAttackMultiplier, &_battleRangeAttackEffect, "Range Attack"},
        {aMove->rangeDefenseMultiplier, &_battleRangeDefenseEffect, "Range Defense"},
        {aMove->specialAttackMultiplier, &_battleSpecialAttackEffect, "Special Attack"},
    };
    bool tried = false;
    std::vector<std::string> fell;
    for (const auto& s : stats) {
        if (!(s.multiplier < 1)) continue;
        tried = true;
        // The floor is tested before multiplying, so the last fall may end below MIN_EFFECT; after
        // that the stat falls no further.
        if (*s.factor > MIN_EFFECT) {
            *s.factor *= s.multiplier;
            fell.push_back(s.name);
        }
    }
    if (!fell.empty()) {
        // The flag goes up before the event, so listeners already see the fall as running, and the
        // delayed call takes it down again.
        addFlag(FLAG_DOING_STAT_FALL);
        log("<ownerName>'s " + name() + " " + joinNames(fell) + " fell");
        CreatureTweens::delayedCall(tweenKey(), 1.0, [this] { removeFlag(FLAG_DOING_STAT_FALL); });
        send(CreatureEvent::CREATURE_DO_STAT_FALL, {{"stats", namesValue(fell)}});
    } else if (tried && aMove->power == 0) {
        // Said only for moves without power, since a damaging move has had an effect even if no
        // stat could fall.
        log("The move had no effect!");
    }
}

// Counterpart of hitCreatureWithStatisticffects for multipliers above 1, with two additions: a
// boost for the defence stats and a hard cap for speed.
void CreatureDataWithBattleEffects::applyMoveBenefits(const std::shared_ptr<MoveLibraryData>& aMove) {
    if (!aMove) return;
    struct Stat {
        double multiplier;
        double* factor;
        const char* name;
        bool defence;
        bool capped;
    };
    const Stat stats[] = {
        {aMove->meleeAttackMultiplier, &_battleMeleeAttackEffect, "Melee Attack", false, false},
        {aMove->meleeDefenseMultiplier, &_battleMeleeDefenseEffect, "Melee Defense", true, false},
        {aMove->speedChangeMultiplier, &_battleSpeedEffect, "Speed", false, true},
        {aMove->accuracyMultiplier, &_battleAccuracyEffect, "Accuracy", false, false},
        {aMove->rangeAttackMultiplier, &_battleRangeAttackEffect, "Range Attack", false, false},
        {aMove->rangeDefenseMultiplier, &_battleRangeDefenseEffect, "Range Defense", true, false},
        {aMove->specialAttackMultiplier, &_battleSpecialAttackEffect, "Special Attack", false, false},
    };
    bool tried = false;
    std::vector<std::string> rose;
    for (const auto& s : stats) {
        if (!(s.multiplier > 1)) continue;
        tried = true;
        // As with falls, the limit is tested first, so a stat other than speed can end above
        // MAX_EFFECT by its last rise.
        if (*s.factor < MAX_EFFECT) {
            *s.factor *= s.multiplier;
            // The boost comes on top of the move's own multiplier: 1.5 with a boost of 1.2 takes a
            // factor of 1 to 1.8. The callback runs for each defence stat raised, so twice if a
            // move raises both.
            if (s.defence) {
                *s.factor *= _defensiveBuffBoost;
                if (_defensiveBuffBoost > 1) call(onJuggernautBoost);
            }
            if (s.capped && *s.factor > MAX_EFFECT) *s.factor = MAX_EFFECT;
            rose.push_back(s.name);
        }
    }
    if (!rose.empty()) {
        addFlag(FLAG_DOING_STAT_RAISE);
        log(name() + " " + joinNames(rose) + " rose!");
        CreatureTweens::delayedCall(tweenKey(), 3.0, [this] { removeFlag(FLAG_DOING_STAT_RAISE); });
        send(CreatureEvent::CREATURE_DO_STAT_RAISE, {{"stats", namesValue(rose)}});
    } else if (tried) {
        log("Had no effect!");
    }
}

void CreatureDataWithBattleEffects::hitCreatureWithStatusEffects(CreatureData* aAttacker,
                                                                  const std::shared_ptr<MoveLibraryData>& aMove) {
    if (!aMove) return;
    // A defence boost above 1 lowers the chances and the attacker's boost raises them. With 1.2
    // and 1.5, f is 0.8 * 1.5 = 1.2, and a chance of 0.3 becomes 0.36. Without an attacker only
    // the defence counts.
    const double d = 2 - _statusDefenceBoost;
    const double b = aAttacker ? aAttacker->_statusEffectBoost : 1;
    const double f = d * b;
    // carried records that the move had some effect to give, landed that at least one came
    // through. The callbacks at the end depend on both.
    bool carried = false, landed = false;
    auto chance = [&](double aPercent, const char* aLabel) {
        // Drawn even when the percentage is 0, so these effects use one draw each for every move;
        // confusion below draws only when it has a chance.
        const double r = BattleState::getRandom(aLabel);
        if (aPercent != 0) carried = true;
        const bool hit = aPercent * f > r;
        return hit;
    };
    if (aMove->confusionPercent > 0) {
        carried = true;
        const double r = BattleState::getRandom("toconfuse");
        if (r < aMove->confusionPercent * f) {
            // The answer is ignored here and for the other effects, so one the creature already
            // has still counts as landed.
            makeCreatureConfused();
            landed = true;
        }
    }
    if (chance(aMove->flinchPercent, "toflinch")) {
        flinchFlag = true;
        log("<ownerName>'s " + name() + " looks like it's about to Flinch!");
        landed = true;
    }
    if (chance(aMove->freezePercent, "tofreeze")) {
        makeCreatureFrozen();
        landed = true;
    }
    // Leeching is not rolled: it lands whenever the move has a leech value and f is not 0. The
    // boosts do not change the amount stored.
    if (aMove->leechValue != 0) {
        carried = true;
        if (aMove->leechValue * f != 0) {
            makeCreatureLeeched(aMove->leechValue, aMove->leechTurns);
            landed = true;
        }
    }
    if (chance(aMove->paralyzePercent, "toparalyze")) {
        makeCreatureParalyzed();
        landed = true;
    }
    if (chance(aMove->poisonPercent, "topoison")) {
        makeCreaturePoisoned();
        landed = true;
    }
    if (chance(aMove->sleepPercent, "tosleep")) {
        makeCreatureAsleep();
        landed = true;
    }
    if (chance(aMove->burnPercent, "toburn")) {
        makeCreatureBurned();
        landed = true;
    }
    // The defence is credited only if every effect the move carried failed and the creature's
    // boost is above 1. The attacker's talent is credited once, however many effects landed.
    if (carried && !landed && d < 1)
        call(onStatusEffectDefense);
    else if (aAttacker && aAttacker->statusEffectBooster() > 1 && carried && landed)
        call(aAttacker->onStatusEffectAttack);
}

// Comparing the stored value afterwards covers both a bit that was already set and a change the
// setter did not take. In either case there is no event and the answer is false.
bool CreatureDataWithBattleEffects::addStatusEffect(int aEffect, const std::string& aEvent) {
    const int before = _statusEffects;
    setStatusEffects(_statusEffects | aEffect);
    if (_statusEffects == before) return false;
    send(aEvent, {{"firstTime", true}});
    return true;
}

// An effect that is already running is left alone: its progress is not reset and its flag is not
// raised again. For a new one the first event goes out before the progress is zeroed and the flag
// raised.
bool CreatureDataWithBattleEffects::startStatus(int aBit) {
    const StatusInfo* info = statusInfo(aBit);
    if (!addStatusEffect(aBit, *info->event)) return false;
    this->*(info->progress) = 0;
    addFlag(info->flag);
    // Copied so that the delayed call holds a plain number.
    const int flag = info->flag;
    CreatureTweens::delayedCall(tweenKey(), TWEEN_TIME, [this, flag] { removeFlag(flag); });
    return true;
}

bool CreatureDataWithBattleEffects::makeCreatureConfused() { return startStatus(STATUS_CONFUSED); }
bool CreatureDataWithBattleEffects::makeCreatureAsleep() { return startStatus(STATUS_ASLEEP); }
bool CreatureDataWithBattleEffects::makeCreatureFrozen() { return startStatus(STATUS_FROZEN); }
bool CreatureDataWithBattleEffects::makeCreatureParalyzed() { return startStatus(STATUS_PARALYZED); }
bool CreatureDataWithBattleEffects::makeCreaturePoisoned() { return startStatus(STATUS_POISONED); }
bool CreatureDataWithBattleEffects::makeCreatureBurned() { return startStatus(STATUS_BURNED); }
bool CreatureDataWithBattleEffects::makeCreatureLeeched(double aLeechAmount, int aLeechTurns) {
    // Stored before the status is tried, so seeding a creature again renews the amount and the
    // turns even though the answer is then false.
    _leechAmount = aLeechAmount;
    _leechTurnsRemaining = aLeechTurns;
    return startStatus(STATUS_SEEDED);
}

// Plays one turn of an effect. A negative aDamage means no hit at all, and aDamageFirst decides
// whether the health starts to fall before or after listeners hear of the turn.
void CreatureDataWithBattleEffects::statusTurn(int aBit, int aDamage, bool aDamageFirst) {
    const StatusInfo* info = statusInfo(aBit);
    addFlag(info->flag);
    // The qualified call goes straight to the battle layer, past the decisive-blow step here and
    // any further override.
    if (aDamage >= 0 && aDamageFirst) CreatureDataBattle::hitCreature(aDamage, nullptr, 0, nullptr);
    send(*info->event, {{"completed", false}});
    if (aDamage >= 0 && !aDamageFirst) CreatureDataBattle::hitCreature(aDamage, nullptr, 0, nullptr);
    const int flag = info->flag;
    CreatureTweens::delayedCall(tweenKey(), 0.5, [this, flag] { removeFlag(flag); });
}

// Takes one status bit per call; a combined mask matches no case and does nothing. The first four
// effects only show themselves here, as their hold on the creature is decided in
// statusEffectsAllowMove.
void CreatureDataWithBattleEffects::handleStatusEffect(int aEffectToApply) {
    switch (aEffectToApply) {
        case STATUS_ASLEEP:
        case STATUS_CONFUSED:
        case STATUS_FROZEN:
        case STATUS_PARALYZED: statusTurn(aEffectToApply, -1, false); break;
        case STATUS_BURNED: statusTurn(STATUS_BURNED, 4, false); break;
        case STATUS_POISONED: statusTurn(STATUS_POISONED, 4, true); break;
        case STATUS_SEEDED:
            // Counted down before the test, so the turn that reaches 0 ends the seeding without
            // damage: a count of 3 hurts on two turns and ends on the third.
            _leechTurnsRemaining -= 1;
            // A seeding read back from a save has no turns left to count: it ends here too.
            if (_leechTurnsRemaining <= 0) {
                _leechAmount = 0;
                _leechTurnsRemaining = 0;
                setStatusEffects(_statusEffects & ~STATUS_SEEDED);
                send(CreatureEvent::CREATURE_DO_SEEDED, {{"completed", true}});
                return;
            }
            statusTurn(STATUS_SEEDED, toInt32(_leechAmount), true);
            break;
        default: break;
    }
}

// The attacker's talent can lift an accuracy over the 0.98 limit: 0.9 with a talent of 1.1 gives
// 0.99, and a hit of 40 becomes 50. Status damage and confusion pass no move, so they get no
// bonus.
int CreatureDataWithBattleEffects::hitCreature(int aAmount, const std::shared_ptr<MoveData>& aMove,
                                               double aMoveAccuracy, CreatureData* aAttackingCreature) {
    if (aAttackingCreature && aAttackingCreature->_talentCriticalHitEffector > 1) {
        aMoveAccuracy *= aAttackingCreature->_talentCriticalHitEffector;
        if (aMoveAccuracy > 0.98) call(aAttackingCreature->onCriticalHitBoosted);
    }
    if (aMove && aMove->ref() && aMoveAccuracy > 0.98) {
        log("Decisive Blow");
        aAmount = toInt32(aAmount * 1.25);
    }
    return CreatureDataBattle::hitCreature(aAmount, aMove, aMoveAccuracy, aAttackingCreature);
}

void CreatureDataWithBattleEffects::resetBattleFactors() {
    _battleSpeedEffect = _battleRangeAttackEffect = _battleRangeDefenseEffect = _battleMeleeAttackEffect =
        _battleMeleeDefenseEffect = _battleSpecialAttackEffect = _battleAccuracyEffect = 1;
}

void CreatureDataWithBattleEffects::initForBattle() {
    // Drops a choice left over from an earlier battle, which doMove would otherwise take for this
    // one's first turn.
    _futureMove = -1;
    resetBattleFactors();
    CreatureDataWithEffortValues::initForBattle();
}

// Listeners of the evolving event read stats without battle factors, but _inBattle has not been
// cleared yet at that point. The layer below then removes confusion.
void CreatureDataWithBattleEffects::battleComplete() {
    resetBattleFactors();
    flinchFlag = false;
    if (_waitingEvolve) send(CreatureEvent::CREATURE_EVOLVING, {{"c", selfValue()}});
    _inBattle = false;
    CreatureDataWithEffortValues::battleComplete();
}

std::string CreatureDataWithBattleEffects::getBattleEffectString() const {
    using eng::num::toShortest;
    return "Speed Effect: " + toShortest(_battleSpeedEffect) + "\nRange Atck Effect: " +
           toShortest(_battleRangeAttackEffect) + "\nRange Def Effect: " + toShortest(_battleRangeDefenseEffect) +
           "\nMel Atck Effect: " + toShortest(_battleMeleeAttackEffect) + "\nMel Def Effect: " +
           toShortest(_battleMeleeDefenseEffect) + "\nAcc Effect: " + toShortest(_battleAccuracyEffect);
}
