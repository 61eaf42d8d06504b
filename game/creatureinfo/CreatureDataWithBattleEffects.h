#pragma once
// Battle-effect layer: per-battle stat factors that moves raise and lower, status infliction, the
// per-turn effect of each status, the decisive blow, and the reset at battle start and end.
#include <memory>
#include <string>

#include "creatureinfo/CreatureDataWithEffortValues.h"

class MoveLibraryData;

class CreatureDataWithBattleEffects : public CreatureDataWithEffortValues {
public:
    static constexpr double MIN_EFFECT = 0.5;
    static constexpr double MAX_EFFECT = 1.5;
    static constexpr double TWEEN_TIME = 1;

    void hitCreatureWithStatusEffects(CreatureData* aAttacker, const std::shared_ptr<MoveLibraryData>& aMove);
    void hitCreatureWithStatisticffects(const std::shared_ptr<MoveLibraryData>& aMove);
    void applyMoveBenefits(const std::shared_ptr<MoveLibraryData>& aMove);
    void handleStatusEffect(int aEffectToApply);

    bool makeCreatureConfused();
    bool makeCreatureAsleep();
    bool makeCreatureFrozen();
    bool makeCreatureParalyzed();
    bool makeCreaturePoisoned();
    bool makeCreatureBurned();
    bool makeCreatureLeeched(double aLeechAmount, int aLeechTurns);
    // Sets a status bit and, when it was not set, sends its first animation event; answers whether
    // the bits changed.
    bool addStatusEffect(int aEffect, const std::string& aEvent);

    int hitCreature(int aAmount, const std::shared_ptr<MoveData>& aMove, double aMoveAccuracy,
                    CreatureData* aAttackingCreature) override;
    void initForBattle() override;
    void battleComplete() override;
    void consumeWaitingToEvolve() { _waitingEvolve = false; }
    bool waitingToEvolve() const { return _waitingEvolve; }
    std::string getBattleEffectString() const;
    double accuracyEffect() const { return _battleAccuracyEffect; }

    int speed() const override;
    int rangeAttack() const override;
    int rangeDefense() const override;
    int meleeAttack() const override;
    int meleeDefense() const override;
    int special() const override;
    int accuracy() const override;

    double _battleSpeedEffect = 1, _battleRangeAttackEffect = 1, _battleRangeDefenseEffect = 1,
           _battleMeleeAttackEffect = 1, _battleMeleeDefenseEffect = 1, _battleSpecialAttackEffect = 1,
           _battleAccuracyEffect = 1;

    double leechAmount() const { return _leechAmount; }
    int leechTurnsRemaining() const { return _leechTurnsRemaining; }

private:
    // Starts a status with its busy flag held for 1 s.
    bool startStatus(int aBit);
    // The per-turn act of a status: flag, optional damage, event, flag cleared after 0.5 s.
    void statusTurn(int aBit, int aDamage, bool aDamageFirst);
    void resetBattleFactors();
};
