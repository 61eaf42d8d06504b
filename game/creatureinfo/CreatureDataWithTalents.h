#pragma once
// Talent layer: the talent table, the creature's talent points, the factors they put on its stats
// and battle chances (rebuilt after every change), the automatic spending of opponents and the
// notification hooks the battle side view fills.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "creatureinfo/CreatureDataBase.h"
#include "creatureinfo/talents/CreatureTalent.h"

class CreatureDataWithTalents : public CreatureDataBase {
public:
    static constexpr int DEFENSIVE_LEFT_COLUMN = -400;
    static constexpr int DEFENSIVE_LEFT_COLUMN2 = 198;
    static constexpr int SQUARE_WIDTH = 100;
    static constexpr int SQUARE_HEIGHT = 90;

    // The 18 talents of the tree, filled by the first record constructed.
    static std::vector<std::shared_ptr<const CreatureTalent>> TALENT_LIST;
    static std::shared_ptr<const CreatureTalent> getTalentFromID(int aID);

    CreatureDataWithTalents();

    int getAvailableTalentPoints() const;
    int getUsedTalentPoints() const;
    int getAttackingPointsUsed() const;
    int getDefensivePointsUsed() const;
    int getTalentCount(int aID) const;
    void addTalent(int aID);
    void resetTalents();
    void applyRandomTalents();
    void applyTalentsFromNPCName(const std::string& aNPCName);
    // "<whole part of (aValue - 1) x 100>%".
    static std::string getPercentageString(double aValue);

    int getHealthToRecover() const;
    void restoreHealthBetweenMoves();
    int getEnergyToAbsorb(double aAmount) const;
    double getTalentResistanceToElement(double aCurrentAmount) const;

    double statusEffectBooster() const { return _statusEffectBoost; }
    double debuffReducer() const { return _debuffReducer; }
    double defensiveBuffIncreaser() const { return _defensiveBuffBoost; }
    double energyEfficiency() const { return _energyEffector; }

    void fromString(const std::string& aText) override;
    // Rebuilds every factor from the talent records.
    void reAnalyseTalents();

    int speed() const override;
    int rangeAttack() const override;
    int rangeDefense() const override;
    int meleeAttack() const override;
    int meleeDefense() const override;
    int special() const override;
    int accuracy() const override;
    int agility() const override;

    // Factors (1 = no effect).
    double _talentSpeedEffect = 1, _talentRangeEffect = 1, _talentRangeDefense = 1, _talentMeleeAttack = 1,
           _talentMeleeDefense = 1, _talentSpecialAttack = 1, _talentAccuracyEffect = 1, _talentAgilityEffect = 1,
           _talentDoubleHitChance = 1, talentElementalBoost = 1, _debuffReducer = 1, _defensiveBuffBoost = 1,
           _energyEffector = 1, _statusEffectBoost = 1, _statusDefenceBoost = 1, _talentCriticalHitEffector = 1,
           talentKnockoutChance = 1, counterAttackChance = 1;

    // Notification hooks, filled by the battle side view; called only when set.
    using Hook = std::function<void()>;
    Hook onElementalWeaknessBoosted, onMeleeDefenceBoosted, onMeleeAttackBoosted, onElementalAttackBoosted,
        onSpeedBoosted, onCriticalHitBoosted, onDoubleHitting, onHPRecover, onAgilityBoost, onJuggernautBoost,
        onRangeDefenceBoost, onStatusEffectDefense, onCounterAttack, onRangeAttackBoosted, onStatusEffectAttack,
        onKnockout;
    static void call(const Hook& aHook) {
        if (aHook) aHook();
    }

private:
    double summed(int aEffect, bool* aAny = nullptr) const;
    // One spending step for chain start k (steps 2 to 6 of the spending rule).
    void spendOnChain(int aK);
    static void fillTalentList();
};
