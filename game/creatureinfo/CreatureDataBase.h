#pragma once
// Root layer of the creature record: identity, species, experience and level, health, energy,
// resistance, busy flags, status bits, known moves, rest state, evolution and the creature save
// string. Every change others follow is announced as a CreatureEvent.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "creatureinfo/CreatureTweens.h"
#include "engine/core/EventDispatcher.h"

class CreatureLibraryData;
class MoveData;
class TalentRecord;

class CreatureDataBase : public eng::EventDispatcher, public std::enable_shared_from_this<CreatureDataBase> {
public:
    // Status bits.
    static constexpr int STATUS_CONFUSED = 1;
    static constexpr int STATUS_ASLEEP = 2;
    static constexpr int STATUS_FROZEN = 4;
    static constexpr int STATUS_PARALYZED = 8;
    static constexpr int STATUS_POISONED = 16;
    static constexpr int STATUS_BURNED = 32;
    static constexpr int STATUS_SEEDED = 64;

    // Busy flags: held while a change of the creature is animating.
    static constexpr int FLAG_DOING_MOVE = 1;
    static constexpr int FLAG_BEING_HIT = 2;
    static constexpr int FLAG_BEING_BAITED = 4;
    static constexpr int FLAG_BEING_CAUGHT = 8;
    static constexpr int FLAG_BEING_SWAPPED = 16;
    static constexpr int FLAG_BEING_FAINTING = 32;
    static constexpr int FLAG_XP_CHANGING = 64;
    static constexpr int FLAG_RESISTANCE_CHANGING = 128;
    static constexpr int FLAG_PERFORMING_MOVE = 256;
    static constexpr int FLAG_DOING_STATUS_CONFUSED = 512;
    static constexpr int FLAG_DOING_STATUS_ASLEEP = 1024;
    static constexpr int FLAG_DOING_STATUS_FROZEN = 2048;
    static constexpr int FLAG_DOING_STATUS_PARALYZED = 4096;
    static constexpr int FLAG_DOING_STATUS_POISONED = 8192;
    static constexpr int FLAG_DOING_STATUS_BURNED = 16384;
    static constexpr int FLAG_DOING_STATUS_SEEDED = 32768;
    static constexpr int FLAG_DOING_STAT_RAISE = 65536;
    static constexpr int FLAG_DOING_STAT_FALL = 131072;
    static constexpr int FLAG_DOING_FADE_IN = 262144;
    static constexpr int FLAG_HEALTH_CHANGING = 524288;
    static constexpr int FLAG_ENVIROEFFECT = 1048576;
    static constexpr int FLAG_ENERGY_CHANGING = 2097152;
    static constexpr int FLAG_ENERGY_CHANGING_TALENT = 4194304;

    // Rest states.
    static constexpr int RESTING_NONE = 0;
    static constexpr int RESTING_VOLUNTARY = 1;
    static constexpr int RESTING_FORCED = 2;

    // Experience at which each level begins: entry n is the whole part of 1.25 x n^3.5.
    static const std::array<int, 100>& XPFORLEVELS_NORMAL();

    CreatureDataBase();
    ~CreatureDataBase() override;
    CreatureDataBase(const CreatureDataBase&) = delete;
    CreatureDataBase& operator=(const CreatureDataBase&) = delete;

    // ---- creating and identity ----
    // A new creature: id 1, the species, the level's experience, full health, starting moves, full
    // energy, then the owner.
    void setCreatureDebugData(int aOwner, int aBreed, int aLevel);
    int id() const { return _id; }
    void setId(int aId) { _id = aId; }
    void setNpcCreatureID(int aId) { _id = aId; }
    int breed() const { return _creatureBreed; }
    void setBreed(int aBreed);
    int ownerID() const { return _ownerID; }
    void setOwnerID(int aOwner);  // sends "ce_creaturechange"
    int homeRanch() const { return _homeRanch; }
    void setHomeRanch(int aRanch);  // sends "ce_creaturechange" on a change
    // The given name, or the species name when it is empty or "null".
    std::string name() const;
    void setName(const std::string& aName);
    // The species record, looked up by breed on first use and kept.
    std::shared_ptr<CreatureLibraryData> creatureLibraryData() const;
    // The creature's element: its species' primary element.
    int type() const;
    virtual void cleanUp();
    // The listener registration under the name the side views and screens use.
    bool addEventlistener(const std::string& aType, const void* aOwner, const std::string& aTag, Listener aFn) {
        return addEventListener(aType, aOwner, aTag, std::move(aFn));
    }

    bool isWild = false;

    // ---- stats ----
    virtual int speed() const;
    virtual int rangeAttack() const;
    virtual int rangeDefense() const;
    virtual int meleeAttack() const;
    virtual int meleeDefense() const;
    virtual int accuracy() const;
    virtual int agility() const;
    virtual int special() const;
    int maxHP() const;
    int maxResistance() const;
    int maxEnergy() const { return 100; }
    int specialDefense() const { return 0; }
    int baseMeleeAttack() const;
    int baseMeleeDefense() const;
    int baseRangeAttack() const;
    int baseRangeDefense() const;
    int baseSpeed() const;
    int baseAgility() const;

    // ---- health ----
    int hp() const;
    void setHp(double aHp);  // sends "ce_healthchange"
    double hpFull() const { return _hp; }
    void setHpFull(double aHp) { setHp(aHp); }
    bool healCreature(double aAmount, bool aAnimate = true);
    void makePerfect();
    double getHPAsPercentage() const;

    // ---- energy ----
    int energy() const { return _energy; }
    void setEnergy(int aEnergy);
    void addEnergy(int aAmount);
    void takeEnergy(int aAmount);
    void restoreBetweenMoveEnergy();
    double getEnergyAsPercentage() const;

    // ---- resistance ----
    double resistance() const { return _resistance; }
    void setResistance(double aResistance);
    void addResistance(double aAmount);
    void takeResistance(int aAmount);
    double getResistanceAsPercentage();

    // ---- busy flags and status ----
    void addFlag(int aBits) { _statusFlags |= aBits; }
    void removeFlag(int aBits);
    int flags() const { return _statusFlags; }
    void onFinishBeingHit() { removeFlag(FLAG_BEING_HIT); }
    int statusEffects() const { return _statusEffects; }
    void setStatusEffects(int aBits);
    void healAllStatusEffects();
    std::vector<int> getStatusEffectsAsArray() const;

    // ---- rest ----
    int resting() const { return _resting; }
    void setResting(int aState);

    // ---- moves ----
    bool hasMove() const { return _futureMove != -1; }
    int futureMove() const { return _futureMove; }
    std::vector<std::shared_ptr<MoveData>>& getMoves() { return _moves; }
    const std::vector<std::shared_ptr<MoveData>>& getMoves() const { return _moves; }
    bool hasMoveList() const { return _hasMoveList; }
    void setDebugMoves();
    void learnMove(int aMoveID, int aSlot);
    bool restoreMovesPP(int aAmount = 50, bool aAnnounce = true);

    // ---- experience, levels, evolution ----
    int xp() const { return _xp; }
    void setXp(int aXp);
    int level() const;
    void setLevel(int aLevel);
    int maxXP() const { return XPFORLEVELS_NORMAL()[99]; }
    int xpToNext() const;
    double percentageToNext() const;
    int getXPForDefeating(bool aWild = true) const;
    void addXPLight(double aAmount);
    void addXP(double aAmount);
    void evolveCreature(bool aSoft = false);
    int zenthiPoints() const { return _zenthiPoints; }
    void setZenthiPoints(int aPoints) { _zenthiPoints = aPoints; }
    void addZenthiPoint() { ++_zenthiPoints; }

    int learnThisMove = 0;
    bool doEvolveCreature = false;
    int boostedAmount = 0;

    // ---- the creature save string ----
    // The creature save string, packed. Never empty for a creature: a part that cannot be written
    // is repaired (see the source).
    virtual std::string toString();
    // Reads an unpacked creature save string into this (new) record.
    virtual void fromString(const std::string& aText);

    // Saved values no game rule reads.
    int lastUpdate() const { return _lastUpdate; }
    int hunger() const { return _hunger; }
    int cleanliness() const { return _cleanliness; }
    int ticksSinceBorn() const { return _ticksSinceBorn; }
    const std::string& colourName() const { return _colourName; }
    std::array<int, 5> storedStats() const { return {_meleeAttack, _meleeDefense, _rangeAttack, _rangeDefense, _speed}; }
    const std::vector<int>& personality() const { return _personality; }
    const std::vector<std::shared_ptr<TalentRecord>>& talentRecords() const { return _myTalents; }

    int faintAmount = 0;
    int tvConfused = 0, tvAsleep = 0, tvFrozen = 0, tvParalyzed = 0, tvPoisoned = 0, tvBurned = 0, tvSeeded = 0,
        tvStatChange = 0;

protected:
    // Sends a creature event of this record.
    void send(const std::string& aType, eng::ValueMap aParams = {});
    // Sends a battle log line ("bt_entity_log_event" with `text`).
    void log(const std::string& aText);
    // This record as a shared event parameter (null when no shared owner holds it).
    eng::Value selfValue();
    // The key under which this record's tweens run.
    const void* tweenKey() const { return static_cast<const CreatureDataBase*>(this); }
    // Expires with the record: its tickers and tweens check it, so that no destructor of the
    // record has to reach the ticker lists or the tween manager.
    std::weak_ptr<const void> aliveToken() const { return _aliveToken; }
    // The end of a health change that ran in a slot (heal: health slot; hit: status slot).
    void onHealthChangeEnd(CreatureTweens::Handle* aSlot);
    // Tweens the health to a target in a slot, with FLAG_HEALTH_CHANGING held until it ends.
    void startHealthChange(CreatureTweens::Handle* aSlot, double aTarget, double aSeconds);
    bool statusTweenActive() const { return _statusTween && _statusTween->alive(); }
    void startEnergyChange(int aTarget, const char* aStaleTrace);
    void startResistanceChange(int aTarget, double aSeconds, bool aTraceStale);

    int _id = 1;
    std::string _name;
    int _creatureBreed = 0;
    int _ownerID = 0;
    int _xp = 0;
    double _hp = 0;
    int _meleeAttack = 0, _meleeDefense = 0, _rangeAttack = 0, _rangeDefense = 0, _speed = 0;
    int _energy = 100;
    mutable std::shared_ptr<CreatureLibraryData> _species;
    std::vector<std::shared_ptr<MoveData>> _moves;
    bool _hasMoveList = false;
    int _statusEffects = 0;
    int _resistance = 0;
    int _meleeAttackEV = 0, _meleeDefenseEV = 0, _rangeAttackEV = 0, _rangeDefenseEV = 0, _specialAttackEV = 0,
        _agilityEV = 0, _speedEV = 0;
    int _energyToAbsorb = 0;
    int _resting = 0;
    int _lastUpdate = 0, _hunger = 0, _cleanliness = 0;
    int _zenthiPoints = 0;
    int _ticksSinceBorn = 0;
    int _homeRanch = 0;
    double _leechAmount = 0;
    int _leechTurnsRemaining = 0;
    CreatureTweens::Handle _statusTween, _healthTween, _resistanceTween, _energyTween, _faintTween;
    std::shared_ptr<const int> _aliveToken = std::make_shared<const int>(0);
    int _statusFlags = 0;
    std::string _colourName;
    bool _inBattle = false;
    bool _waitingEvolve = false;
    int _futureMove = -1;
    std::vector<std::shared_ptr<TalentRecord>> _myTalents;
    std::vector<int> _personality;
};
