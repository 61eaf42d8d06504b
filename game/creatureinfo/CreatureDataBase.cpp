/*
 * Keeps a creature's raw record and derives its stats from the breed's library entry and the
 * level, which itself comes from the experience. Changes to health, energy, resistance and
 * experience can run as tweens whose steps go through the setters, so listeners get events along
 * the way; a busy flag is set when the tween starts and removed when it completes. The end of a
 * health tween may start a faint, and an experience tween may cross a level and raise move or
 * evolution offers. toString and fromString write and read the same thirty fields by position, so
 * both must change together.
 */
#include "creatureinfo/CreatureDataBase.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "creatureinfo/CreatureServices.h"
#include "creatureinfo/CreatureDataWithTalents.h"
#include "creatureinfo/talents/TalentRecord.h"
#include "engine/core/Log.h"
#include "engine/core/Num.h"
#include "events/BattleEvent.h"
#include "events/CreatureEvent.h"
#include "library/CreatureLibrary.h"
#include "library/CreatureLibraryData.h"
#include "moves/MoveData.h"
#include "utils/base/Compressor.h"
#include "utils/base/TickTimer.h"
#include "engine/core/Text.h"
#include "utils/base/BattleState.h"

using eng::num::toInt32;

namespace {

// Forgets a tween slot whose tween has run its course (a newer, running tween stays).
void forget(CreatureTweens::Handle& aSlot) {
    if (aSlot && !aSlot->alive()) aSlot = nullptr;
}

using eng::split;

int base36(const std::string& aText) { return toInt32(eng::num::parseInt(aText, 36)); }
int decimal(const std::string& aText) { return toInt32(eng::num::parseInt(aText, 10)); }

// Stands in for a missing species so that callers of creatureLibraryData need no null check. One
// object serves every such creature, so nothing may write to it.
std::shared_ptr<CreatureLibraryData> emptySpecies() {
    static auto empty = std::make_shared<CreatureLibraryData>();
    return empty;
}

}  // namespace

// Entry n is the experience at which level n + 1 begins, floor(1.25 * n^3.5): 0, 1, 14, 58 for
// levels 1 to 4. Built once, on first use.
const std::array<int, 100>& CreatureDataBase::XPFORLEVELS_NORMAL() {
    static const std::array<int, 100> table = [] {
        std::array<int, 100> t{};
        for (int n = 0; n < 100; ++n) t[n] = static_cast<int>(std::floor(1.25 * std::pow(static_cast<double>(n), 3.5)));
        return t;
    }();
    return table;
}

CreatureDataBase::CreatureDataBase() = default;

// The tweens' callbacks capture this as a raw pointer, so they must be stopped before the object
// goes.
CreatureDataBase::~CreatureDataBase() { CreatureTweens::killTweensOf(tweenKey()); }

// ---- events ----

void CreatureDataBase::send(const std::string& aType, eng::ValueMap aParams) {
    CreatureEvent e(aType, true, false, std::move(aParams));
    dispatchEvent(e);
}

void CreatureDataBase::log(const std::string& aText) {
    BattleEvent e(BattleEvent::ENTITY_LOG_EVENT, true, false, {{"text", aText}});
    dispatchEvent(e);
}

// Gives an empty value when no shared_ptr owns the creature, as for one built on the stack.
eng::Value CreatureDataBase::selfValue() {
    auto self = weak_from_this().lock();
    return self ? eng::Value::object(self) : eng::Value();
}

// ---- creating and identity ----

void CreatureDataBase::setCreatureDebugData(int aOwner, int aBreed, int aLevel) {
    _id = 1;
    // Breed and level come before health and moves, because maxHP and setDebugMoves work from
    // both.
    setBreed(aBreed);
    setLevel(aLevel);
    setHp(maxHP());
    setDebugMoves();
    setEnergy(maxEnergy());
    setOwnerID(aOwner);
}

void CreatureDataBase::setBreed(int aBreed) {
    _creatureBreed = aBreed;
    // Drops the cached species so that the next stat read looks up the new breed.
    _species = nullptr;
}

void CreatureDataBase::setOwnerID(int aOwner) {
    _ownerID = aOwner;
    send(CreatureEvent::CREATURE_CHANGE);
}

void CreatureDataBase::setHomeRanch(int aRanch) {
    if (aRanch == _homeRanch) return;
    _homeRanch = aRanch;
    send(CreatureEvent::CREATURE_CHANGE);
}

std::string CreatureDataBase::name() const {
    if (_name.empty() || _name == "null") return creatureLibraryData()->name;
    return _name;
}

void CreatureDataBase::setName(const std::string& aName) {
    // Compares with the shown name, so giving an unnamed creature its species' name stores nothing
    // and the name still follows an evolution.
    if (aName == name()) return;
    _name = aName;
    send(CreatureEvent::CREATURE_CHANGE);
}

std::shared_ptr<CreatureLibraryData> CreatureDataBase::creatureLibraryData() const {
    if (!_species) {
        if (CreatureLibrary::ref) _species = CreatureLibrary::ref->getCreature(_creatureBreed);
        if (!_species) return emptySpecies();
    }
    return _species;
}

int CreatureDataBase::type() const { return creatureLibraryData()->creatureType; }

void CreatureDataBase::cleanUp() {
    CreatureTweens::killTweensOf(tweenKey());
    _statusTween = _healthTween = _resistanceTween = _energyTween = _faintTween = nullptr;
    _moves.clear();
    _hasMoveList = false;
    _species = nullptr;
}

// ---- stats ----

int CreatureDataBase::speed() const { return creatureLibraryData()->getSpeedForLevel(level()); }
int CreatureDataBase::rangeAttack() const { return creatureLibraryData()->getRangeAttackForLevel(level()); }
int CreatureDataBase::rangeDefense() const { return creatureLibraryData()->getRangeDefenseForLevel(level()); }
int CreatureDataBase::meleeAttack() const { return creatureLibraryData()->getMeleeeAttackForLevel(level()); }
int CreatureDataBase::meleeDefense() const { return creatureLibraryData()->getMeleeeDefenseForLevel(level()); }
int CreatureDataBase::accuracy() const { return creatureLibraryData()->getAccuracyForLevel(level()); }
int CreatureDataBase::agility() const { return creatureLibraryData()->getAgilityForLevel(level()); }
int CreatureDataBase::special() const { return creatureLibraryData()->getSpecialForLevel(level()); }
int CreatureDataBase::maxHP() const { return creatureLibraryData()->getHPForLevel(level()); }
int CreatureDataBase::maxResistance() const { return creatureLibraryData()->getResistanceForLevel(level()); }
// The class-qualified calls bypass virtual dispatch, so these give the plain species value even
// when a derived class changes the stat.
int CreatureDataBase::baseMeleeAttack() const { return CreatureDataBase::meleeAttack(); }
int CreatureDataBase::baseMeleeDefense() const { return CreatureDataBase::meleeDefense(); }
int CreatureDataBase::baseRangeAttack() const { return CreatureDataBase::rangeAttack(); }
int CreatureDataBase::baseRangeDefense() const { return CreatureDataBase::rangeDefense(); }
int CreatureDataBase::baseSpeed() const { return CreatureDataBase::speed(); }
int CreatureDataBase::baseAgility() const { return CreatureDataBase::agility(); }

// ---- health ----

int CreatureDataBase::hp() const { return toInt32(_hp); }

void CreatureDataBase::setHp(double aHp) {
    // No clamping here: the caller keeps the value in range. Each call sends the event, even for
    // an unchanged value.
    _hp = aHp;
    send(CreatureEvent::CREATURE_HEALTH_CHANGE);
}

double CreatureDataBase::getHPAsPercentage() const { return _hp / maxHP(); }

bool CreatureDataBase::healCreature(double aAmount, bool aAnimate) {
    // The result is false when nothing was started: health already full, a zero amount, or a
    // health tween still in its slot.
    const int max = maxHP();
    if (_hp >= max || aAmount == 0) return false;
    if (_healthTween) {
        eng::trace("Error health tween already in motion!");
        return false;
    }
    double target = _hp + aAmount;
    if (toInt32(target) >= max) target = max;
    // A remainder under 2 is filled up: at 40 of 50, healing 8.5 reaches 48.5 and is raised to 50.
    if (max - target < 2) target = max;
    setHp(_hp);
    if (aAnimate && target != _hp)
        startHealthChange(&_healthTween, target, 0.5);
    else
        setHp(target);
    return true;
}

// The completion callback keeps aSlot, so it must point to a member of this creature rather than a
// local. The old tween goes first, or two would write _hp at once.
void CreatureDataBase::startHealthChange(CreatureTweens::Handle* aSlot, double aTarget, double aSeconds) {
    if (*aSlot) (*aSlot)->kill();
    addFlag(FLAG_HEALTH_CHANGING);
    *aSlot = CreatureTweens::to(
        tweenKey(), "hp", [this] { return _hp; }, aTarget, aSeconds, [this](double v) { setHp(v); },
        [this, aSlot] { onHealthChangeEnd(aSlot); });
}

void CreatureDataBase::onHealthChangeEnd(CreatureTweens::Handle* aSlot) {
    forget(*aSlot);
    // Fainting needs exactly 0 and an awake creature, so a second tween ending at 0 does not start
    // it again.
    if (_hp == 0 && _resting == RESTING_NONE) {
        healAllStatusEffects();
        setResting(RESTING_FORCED);
        addFlag(FLAG_BEING_FAINTING);
        faintAmount = 0;
        if (_faintTween) _faintTween->kill();
        // Runs faintAmount from 0 to 100 in two seconds; CREATURE_FAINT goes out at its end, while
        // the fainting flag is still set.
        _faintTween = CreatureTweens::to(
            tweenKey(), "faint", [this] { return faintAmount; }, 100, 2.0, [this](double v) { faintAmount = toInt32(v); },
            [this] {
                forget(_faintTween);
                send(CreatureEvent::CREATURE_FAINT);
                removeFlag(FLAG_BEING_FAINTING);
            });
        send(CreatureEvent::CREATURE_FAINT_STARTED);
    }
    send(CreatureEvent::CREATURE_CHANGE);
    send(CreatureEvent::CREATURE_HEALTH_CHANGE, {{"hp", _hp}, {"percent", _hp / maxHP()}});
    // Energy stored in _energyToAbsorb waits for the health change to end. The talent flag goes up
    // first because addEnergy or its tween takes it down again.
    if (_energyToAbsorb > 0) {
        addFlag(FLAG_ENERGY_CHANGING_TALENT);
        addEnergy(_energyToAbsorb);
        _energyToAbsorb = 0;
    }
    // Removed last, so that listeners of the events above still find the creature busy.
    removeFlag(FLAG_HEALTH_CHANGING);
}

void CreatureDataBase::makePerfect() {
    // healCreature refuses while a health tween sits in the slot, so an unfinished one is removed
    // first.
    if (_healthTween) {
        _healthTween->kill();
        _healthTween = nullptr;
    }
    setResting(RESTING_NONE);
    healCreature(maxHP(), true);
    setHp(maxHP());
    setEnergy(maxEnergy());
    _energy = 100;
    setHpFull(maxHP());
}

// ---- energy ----

void CreatureDataBase::setEnergy(int aEnergy) {
    int stored = _energy > maxEnergy() ? maxEnergy() : aEnergy;
    if (stored == _energy) return;
    _energy = stored;
    send(CreatureEvent::CREATURE_ENERGY_CHANGE, {{"newEnergy", _energy}});
}

double CreatureDataBase::getEnergyAsPercentage() const { return static_cast<double>(_energy) / maxEnergy(); }

// A running tween is replaced, with the caller's target computed from the energy reached so far.
// The end clears the talent flag too, whether or not a talent started the change.
void CreatureDataBase::startEnergyChange(int aTarget, const char* aStaleTrace) {
    if (_energyTween && !_energyTween->alive()) eng::trace(aStaleTrace);
    if (_energyTween) _energyTween->kill();
    addFlag(FLAG_ENERGY_CHANGING);
    _energyTween = CreatureTweens::to(
        tweenKey(), "energy", [this] { return _energy; }, aTarget, 0.1, [this](double v) { setEnergy(toInt32(v)); },
        [this] {
            forget(_energyTween);
            removeFlag(FLAG_ENERGY_CHANGING);
            removeFlag(FLAG_ENERGY_CHANGING_TALENT);
        });
}

void CreatureDataBase::addEnergy(int aAmount) {
    if (aAmount <= 0) return;
    int target = _energy + aAmount;
    if (target > maxEnergy()) {
        target = maxEnergy();
        // At full energy no tween starts that would clear this flag, so it is removed here.
        removeFlag(FLAG_ENERGY_CHANGING_TALENT);
    }
    if (target != _energy) startEnergyChange(target, "Error - Resistance tween was not null!");
}

void CreatureDataBase::takeEnergy(int aAmount) {
    if (aAmount <= 0) return;
    int target = std::max(0, _energy - aAmount);
    if (target != _energy) startEnergyChange(target, "Error - Resistance tween was not null!");
}

void CreatureDataBase::restoreBetweenMoveEnergy() {
    // Gains a seventh of the maximum, cut to a whole number: at 50 of 100, 50 + 14.28 gives 64.
    int target = std::min(maxEnergy(), toInt32(_energy + maxEnergy() / 7.0));
    if (target != _energy) startEnergyChange(target, "Error - Energy tween was not null!");
}

// ---- resistance ----

void CreatureDataBase::setResistance(double aResistance) {
    // Fractions are cut off before comparing, so tween steps within the same whole number send no
    // event.
    int stored = toInt32(aResistance);
    if (stored == _resistance) return;
    _resistance = stored;
    send(CreatureEvent::CREATURE_RESISTANCE_CHANGE, {{"newResistance", _resistance}});
}

void CreatureDataBase::startResistanceChange(int aTarget, double aSeconds, bool aTraceStale) {
    if (aTraceStale && _resistanceTween && !_resistanceTween->alive())
        eng::trace("Error - Resistance tween was not null!");
    if (_resistanceTween) _resistanceTween->kill();
    addFlag(FLAG_RESISTANCE_CHANGING);
    _resistanceTween = CreatureTweens::to(
        tweenKey(), "resistance", [this] { return _resistance; }, aTarget, aSeconds, [this](double v) { setResistance(v); },
        [this] {
            forget(_resistanceTween);
            removeFlag(FLAG_RESISTANCE_CHANGING);
        });
}

void CreatureDataBase::addResistance(double aAmount) {
    int target = std::min(maxResistance(), toInt32(_resistance + aAmount));
    if (target != _resistance) startResistanceChange(target, 0.2, false);
}

void CreatureDataBase::takeResistance(int aAmount) {
    if (aAmount <= 0) return;
    int target = std::max(0, _resistance - aAmount);
    if (target != _resistance) startResistanceChange(target, 0.1, true);
}

double CreatureDataBase::getResistanceAsPercentage() {
    // consumeBait can take the value below 0; it is reset here, with no event, so that the share
    // is not negative.
    if (_resistance < 0) _resistance = 0;
    return static_cast<double>(_resistance) / maxResistance();
}

// ---- busy flags and status ----

void CreatureDataBase::removeFlag(int aBits) {
    int before = _statusFlags;
    _statusFlags &= ~aBits;
    // CREATURE_STATUS_CHANGE is for these busy flags; status effects send CREATURE_STATUSCHANGE, a
    // different constant.
    if (_statusFlags != before) send(CreatureEvent::CREATURE_STATUS_CHANGE);
}

void CreatureDataBase::setStatusEffects(int aBits) {
    if (aBits == _statusEffects) return;
    _statusEffects = aBits;
    send(CreatureEvent::CREATURE_STATUSCHANGE);
}

void CreatureDataBase::healAllStatusEffects() {
    _statusEffects = 0;
    // Sent even when no effect was set, unlike in setStatusEffects.
    send(CreatureEvent::CREATURE_STATUSCHANGE);
}

std::vector<int> CreatureDataBase::getStatusEffectsAsArray() const {
    std::vector<int> out;
    for (int bit : {STATUS_CONFUSED, STATUS_ASLEEP, STATUS_FROZEN, STATUS_PARALYZED, STATUS_POISONED, STATUS_SEEDED,
                    STATUS_BURNED})
        if (_statusEffects & bit) out.push_back(bit);
    return out;
}

// ---- rest ----

void CreatureDataBase::setResting(int aState) {
    int before = _resting;
    // Waking refills even a creature that is already awake. The direct writes skip the energy and
    // effect events; listeners hear of it only through the events below, when the state changed.
    if (aState == RESTING_NONE) {
        _energy = maxEnergy();
        _statusEffects = 0;
        restoreMovesPP(100, false);
    }
    _resting = aState;
    if (before != aState) {
        send(CreatureEvent::CREATURE_REST_STATUS_CHANGE);
        send(CreatureEvent::CREATURE_CHANGE);
    }
}

// ---- moves ----

void CreatureDataBase::setDebugMoves() {
    _hasMoveList = true;
    const int lvl = level();
    auto species = creatureLibraryData();
    std::vector<std::shared_ptr<MoveData>> taken;
    // Walks down from the current level and takes each level's ids last first, then reverses: with
    // A and B at level 1, C at 5 and D and E at 9, level 10 gives B, C, D, E.
    for (int l = lvl; l >= 0 && taken.size() < 4; --l) {
        auto ids = species->getMovesLearnedAtLevel(l, false);
        for (auto it = ids.rbegin(); it != ids.rend() && taken.size() < 4; ++it)
            taken.push_back(std::make_shared<MoveData>(*it));
    }
    std::reverse(taken.begin(), taken.end());
    _moves.insert(_moves.end(), taken.begin(), taken.end());
    if (_moves.empty()) {
        eng::trace("Creature id " + std::to_string(_creatureBreed) + " had no moves at level " + std::to_string(lvl));
        _moves.push_back(std::make_shared<MoveData>(1));
    }
    // Moves already in the list come first, so they survive the cut before the new ones.
    if (_moves.size() > 4) _moves.resize(4);
}

void CreatureDataBase::learnMove(int aMoveID, int aSlot) {
    if (aSlot < 0 || aSlot > 3) return;
    // Check the move before touching the list, so that a move the library lacks changes nothing.
    auto learnt = std::make_shared<MoveData>(aMoveID);
    learnt->updateMoveRef();
    learnt->setMaxPP();
    _hasMoveList = true;
    while (aSlot >= static_cast<int>(_moves.size())) _moves.push_back(std::make_shared<MoveData>(aMoveID));
    _moves[aSlot] = learnt;
    send(CreatureEvent::CREATURE_LEARNT_MOVE);
    send(CreatureEvent::CREATURE_CHANGE);
}

bool CreatureDataBase::restoreMovesPP(int aAmount, bool aAnnounce) {
    bool changed = false;
    // addToPP stands left of the ||, or the first change would stop the remaining moves from being
    // refilled.
    for (auto& m : _moves) changed = m->addToPP(aAmount) || changed;
    if (changed && aAnnounce) send(CreatureEvent::CREATURE_CHANGE);
    return changed;
}

// ---- experience, levels, evolution ----

int CreatureDataBase::level() const {
    const auto& t = XPFORLEVELS_NORMAL();
    // Level 1 at least, also for the negative experience of a damaged save.
    for (int l = 1; l < 100; ++l)
        if (t[l] > _xp) return l;
    return 100;
}

void CreatureDataBase::setLevel(int aLevel) {
    // The clamp keeps the table index in 0 to 99. The creature lands at the start of the level,
    // level 3 at 14 experience, and no event is sent.
    aLevel = std::clamp(aLevel, 1, 100);
    _xp = XPFORLEVELS_NORMAL()[aLevel - 1];
}

int CreatureDataBase::xpToNext() const {
    int l = level();
    // With 20 experience the level is 3, so 58 - 20 leaves 38.
    return l >= 100 ? 0 : XPFORLEVELS_NORMAL()[l] - _xp;
}

double CreatureDataBase::percentageToNext() const {
    int l = level();
    if (l >= 100) return 0;
    const auto& t = XPFORLEVELS_NORMAL();
    // A fraction, not a percentage: 20 experience is (20 - 14) / (58 - 14), about 0.14. The floor
    // of 0 covers negative experience.
    return std::max(0.0, static_cast<double>(_xp - t[l - 1]) / (t[l] - t[l - 1]));
}

void CreatureDataBase::setXp(int aXp) {
    // Runs at each step of addXP's tween, so a level may be crossed while the tween is still
    // going. The old figures are read before _xp changes, as both derive from it.
    const int oldXP = _xp;
    const double oldPercent = percentageToNext();
    const int oldLevel = level();
    _xp = aXp;
    const int newLevel = level();
    // A throwing listener must not stop the level-up work below.
    try {
        send(CreatureEvent::CREATURE_XP_CHANGE, {{"xp", _xp},
                                                 {"oldXP", oldXP},
                                                 {"xpDiff", _xp - oldXP},
                                                 {"levelsChange", newLevel - oldLevel},
                                                 {"lastPercent", oldPercent}});
    } catch (const std::exception& e) {
        eng::trace(std::string("Creature xp listener failed: ") + e.what());
    }
    // Restoring, evolving and learning are only for creatures of owner 1.
    if (newLevel == oldLevel || _ownerID != 1) return;

    if (_resting == RESTING_NONE) {
        try {
            makePerfect();
        } catch (const std::exception& e) {
            eng::trace(std::string("Creature level-up restore failed: ") + e.what());
        }
    }
    auto species = creatureLibraryData();
    auto learned = species->getMovesLearnedAtLevel(newLevel, false);
    int offered = learned.empty() ? 0 : learned.front();

    int target = species->evolvesTo;
    // Evolution is only flagged or announced here; evolveCreature does the change. In battle
    // _waitingEvolve is set instead of sending the event.
    if (species->evolvesAtLevel <= newLevel && target > 0) {
        auto evolved = CreatureLibrary::ref ? CreatureLibrary::ref->getCreature(target) : nullptr;
        bool exists = evolved && evolved->name != "No Creature";
        if (exists) {
            doEvolveCreature = true;
            if (!_inBattle)
                send(CreatureEvent::CREATURE_EVOLVING, {{"c", selfValue()}});
            else
                _waitingEvolve = true;
        }
    }
    if (offered != 0) {
        bool known = std::any_of(_moves.begin(), _moves.end(), [&](auto& m) { return m->moveID == offered; });
        if (!known) learnThisMove = offered;
    }
    // Sent last, so listeners find doEvolveCreature and learnThisMove already set.
    send(CreatureEvent::CREATURE_LEVEL_UP);
}

int CreatureDataBase::getXPForDefeating(bool aWild) const {
    const double m = aWild ? 1 : 1.5;
    const double s = creatureLibraryData()->speciesXPMultiplier;
    const int l = level();
    // Low levels use a formula without the level: with species multiplier 20, a wild creature
    // gives (10 + 80) / 5 = 18. At level 10 and not wild, the line below gives 20 * 12 * 1.5 / 5 =
    // 72.
    if (l < 4) return toInt32((10 + s * 4 * m) / 5);
    return toInt32(s * (l + 2) * m / 5);
}

void CreatureDataBase::addXPLight(double aAmount) {
    int target = std::min(maxXP(), toInt32(_xp + aAmount));
    if (target == _xp) return;
    if (statusTweenActive()) {
        eng::trace("Error - Status tween is active!!");
        return;
    }
    // Only books the amount under the creature's id; _xp stays as it is. The cap decides whether
    // anything is booked, not how much.
    BattleState::XP_CHANGES[std::to_string(_id)] += aAmount;
}

void CreatureDataBase::addXP(double aAmount) {
    // Clears the offers of the previous gain before any early return, so an old one is not taken
    // for new.
    learnThisMove = 0;
    doEvolveCreature = false;
    int target = std::min(maxXP(), toInt32(_xp + aAmount));
    if (target == _xp) return;
    if (statusTweenActive()) {
        eng::trace("Error - Status tween is active!!");
        return;
    }
    const double boost = CreatureServices::getXPBoost();
    if (boost > 1) {
        const int plain = toInt32(aAmount);
        // The boost raises the amount and the target is worked out again: 100 at boost 1.5 becomes
        // 150, with boostedAmount 50.
        aAmount *= boost;
        target = std::min(maxXP(), toInt32(_xp + aAmount));
        boostedAmount = toInt32(aAmount - plain);
    } else {
        boostedAmount = 0;
    }
    send(CreatureEvent::CREATURE_XP_CHANGE_START, {{"amount", aAmount}, {"boostAmount", boostedAmount}});
    addFlag(FLAG_XP_CHANGING);
    if (_statusTween) _statusTween->kill();
    _statusTween = CreatureTweens::to(
        tweenKey(), "xp", [this] { return _xp; }, target, 1.0, [this](double v) { setXp(toInt32(v)); },
        [this] {
            forget(_statusTween);
            send(CreatureEvent::CREATURE_CHANGE);
            removeFlag(FLAG_XP_CHANGING);
        });
}

void CreatureDataBase::evolveCreature(bool aSoft) {
    auto species = creatureLibraryData();
    const int target = species->evolvesTo;
    if (target == 0 || !CreatureLibrary::ref) return;
    auto evolved = CreatureLibrary::ref->getCreature(target);
    if (!evolved || evolved->name == "No Creature" || evolved->id == 0) return;
    // Compared before setBreed, while an unnamed creature still reads as the old species. A name
    // of its own is kept; otherwise the new species' name is stored.
    const bool ownName = name() != species->name;
    setBreed(target);
    if (!ownName) _name = creatureLibraryData()->name;
    _zenthiPoints = 0;
    send(CreatureEvent::CREATURE_EVOLVED, {{"soft", aSoft}});
    send(CreatureEvent::CREATURE_CHANGE);
}

// ---- the creature save string ----

std::string CreatureDataBase::toString() {
    _lastUpdate = toInt32(static_cast<double>(TickTimer::time()));
    // A record without known moves is given its starting moves, so that it always saves some.
    if (!_hasMoveList || _moves.empty()) setDebugMoves();

    std::string moves;
    int written = 0;
    for (std::size_t i = 0; i < _moves.size() && i < 4; ++i) {
        const auto& m = *_moves[i];
        std::string entry;
        try {
            entry = m.toString();
        } catch (const std::exception& e) {
            // A move without uses keeps its place with its uses; a move of id 0 has nothing to keep.
            // Either way the rest of the creature is still written.
            eng::trace("Creature " + std::to_string(_id) + ": " + e.what() + " (" + std::to_string(m.moveID) + "@" +
                       std::to_string(m.pp) + ")");
            if (m.moveID == 0) continue;
            entry = std::to_string(m.moveID) + "@" + std::to_string(m.pp);
        }
        // Counts entries written rather than i, so a skipped move leaves no empty piece between
        // separators.
        if (written++) moves += "#";
        moves += entry;
    }

    std::string personality;
    // fromString reads one character per value, so each must lie in 0 to 35.
    for (int v : _personality) personality += eng::num::toBase36(v);
    std::string talents;
    // The list contains the record's own separator, so it is compressed before it goes into a
    // field.
    for (auto& t : _myTalents) talents += t->string() + "|";

    using eng::num::toBase36;
    // Position is the format: index 0 is field(1) in fromString. Health loses its fraction, and
    // energy and resistance are not saved.
    const std::string fields[30] = {
        toBase36(_id),
        Compressor::Compress(_name),
        toBase36(_creatureBreed),
        toBase36(_ownerID),
        toBase36(_xp),
        toBase36(toInt32(_hp)),
        toBase36(_meleeAttack),
        toBase36(_meleeDefense),
        toBase36(_rangeAttack),
        toBase36(_rangeDefense),
        toBase36(_speed),
        toBase36(_statusEffects),
        Compressor::Compress(moves),
        toBase36(_meleeAttackEV),
        toBase36(_meleeDefenseEV),
        toBase36(_rangeAttackEV),
        toBase36(_rangeDefenseEV),
        toBase36(_specialAttackEV),
        toBase36(_speedEV),
        toBase36(_agilityEV),
        toBase36(_lastUpdate),
        toBase36(_resting),
        toBase36(_hunger),
        toBase36(_cleanliness),
        toBase36(_zenthiPoints),
        Compressor::Compress(_colourName),
        toBase36(_ticksSinceBorn),
        toBase36(_homeRanch),
        Compressor::Compress(personality),
        Compressor::Compress(talents),
    };
    std::string text;
    for (int i = 0; i < 30; ++i) {
        if (i) text += "|";
        text += fields[i];
    }
    // fromString splits its argument as it stands, so this text must be uncompressed before being
    // passed to it.
    return Compressor::Compress(text);
}

void CreatureDataBase::fromString(const std::string& aText) {
    const auto f = split(aText, '|');
    // Field numbers count from 1. A save with fewer fields reads the rest as empty instead of
    // running past the end.
    auto field = [&](std::size_t n) -> const std::string& {
        static const std::string none;
        return n <= f.size() ? f[n - 1] : none;
    };
    auto num = [&](std::size_t n) { return base36(field(n)); };

    _id = num(1);
    _name = Compressor::UnCompress(field(2));
    setBreed(num(3));
    _ownerID = num(4);
    _xp = std::max<std::int64_t>(0, num(5));  // a damaged save gives no experience below 0
    _hp = num(6);
    _meleeAttack = num(7);
    _meleeDefense = num(8);
    _rangeAttack = num(9);
    _rangeDefense = num(10);
    _speed = num(11);
    _statusEffects = num(12);
    _meleeAttackEV = num(14);
    _meleeDefenseEV = num(15);
    _rangeAttackEV = num(16);
    _rangeDefenseEV = num(17);
    _specialAttackEV = num(18);
    _speedEV = num(19);
    _agilityEV = num(20);
    _lastUpdate = num(21);
    _resting = num(22);
    _hunger = num(23);
    _cleanliness = num(24);
    _zenthiPoints = num(25);
    _colourName = Compressor::UnCompress(field(26));
    _ticksSinceBorn = num(27);
    _homeRanch = num(28);

    // Known moves. An entry that names no move the library has is dropped rather than failing the
    // whole creature; a creature left without moves gets its starting moves.
    _moves.clear();
    _hasMoveList = true;
    const auto entries = split(Compressor::UnCompress(field(13)), '#');
    // Counts places, not kept moves, so a fifth entry does not replace a dropped one.
    for (std::size_t i = 0; i < entries.size() && i < 4; ++i) {
        if (entries[i].empty()) continue;
        auto move = std::make_shared<MoveData>(0);
        try {
            move->setMoveFromString(entries[i]);
        } catch (const std::exception& e) {
            eng::trace("Creature " + std::to_string(_id) + ": known move dropped, " + e.what());
            continue;
        }
        if (move->moveID == 0) {
            eng::trace("Creature " + std::to_string(_id) + ": unreadable known move dropped: " + entries[i]);
            continue;
        }
        _moves.push_back(move);
    }
    // Needs the breed and experience read above, as the starting moves depend on species and
    // level.
    if (_moves.empty()) setDebugMoves();

    _personality.clear();
    for (char c : Compressor::UnCompress(field(29))) {
        double v = eng::num::parseInt(std::string(1, c), 36);
        if (!std::isnan(v)) _personality.push_back(static_cast<int>(v));
    }

    _myTalents.clear();
    // Each piece is an id and a count joined by a comma. The trailing separator leaves an empty
    // piece, which fails the two-part test.
    for (const auto& piece : split(Compressor::UnCompress(field(30)), '|')) {
        const auto parts = split(piece, ',');
        if (parts.size() != 2) continue;
        auto talent = CreatureDataWithTalents::getTalentFromID(decimal(parts[0]));
        if (!talent) continue;
        const int count = decimal(parts[1]);
        if (count < 1) continue;
        _myTalents.push_back(std::make_shared<TalentRecord>(talent, count));
    }
}
