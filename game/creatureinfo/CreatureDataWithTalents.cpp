#include "creatureinfo/CreatureDataWithTalents.h"

#include <cmath>

#include "creatureinfo/talents/TalentRecord.h"
#include "engine/core/Num.h"
#include "engine/core/Random.h"
#include "events/CreatureEvent.h"

using eng::num::toInt32;

std::vector<std::shared_ptr<const CreatureTalent>> CreatureDataWithTalents::TALENT_LIST;

void CreatureDataWithTalents::fillTalentList() {
    struct Row {
        int id;
        const char* name;
        bool defence;
        int opens;
        int max;
        int effect;
        double amount;
        double step;
        const char* description;
        const char* icon;
        int x, y;
    };
    static const Row rows[] = {
        {1, "Boxer", false, 0, 3, 1, 1.05, 0.05, "Boosts Melee Attacks by <AMOUNTFORLEVEL>.", "talent_boxer", -400, 0},
        {2, "Elemental Master", false, 0, 3, 2, 1.02, 0.03, "Boosts Elemental Attacks by <AMOUNTFORLEVEL>",
         "talent_elementmaster", -300, 0},
        {3, "Lightning", false, 0, 3, 4, 1.05, 0.05, "Boosts speed by <AMOUNTFORLEVEL>", "talents_lightningboost", -200, 0},
        {4, "Know the Enemy", false, 3, 3, 3, 1.05, 0.05, "Boosts chance of a decisive blow by <AMOUNTFORLEVEL>",
         "talent_knowtheenemy", -400, 90},
        {5, "Precision Hit", false, 3, 3, 2, 1.05, 0.05, "Boosts accuracy by <AMOUNTFORLEVEL>", "talent_precision",
         -300, 90},
        {6, "On The Double", false, 3, 3, 6, 1.05, 0.05, "Gives a <AMOUNTFORLEVEL> chance of a Double Hit",
         "talent_onthedouble", -200, 90},
        {7, "Focused Fury", false, 6, 3, 8, 1.05, 0.05, "Boosts Range Attack by <AMOUNTFORLEVEL>", "talents_focusedfury",
         -350, 180},
        {8, "Punisher", false, 6, 3, 9, 1.05, 0.05,
         "Increases likelihood creature will inflict status effects by <AMOUNTFORLEVEL>", "talent_punisher", -250, 180},
        {9, "Knock Out", false, 9, 1, 10, 1.05, 0.05, "Gives creature a 10% Chance of Performing a Knock Out Blow",
         "talent_knockout", -300, 270},
        {10, "Thick Skin", true, 0, 3, 11, 1.05, 0.05, "Boosts Melee Defence by <AMOUNTFORLEVEL>.", "talent_thickskin",
         198, 0},
        {11, "Out of the Elements", true, 0, 3, 12, 1, 0.05,
         "Reduces Vulnerability from Elemental Attacks by <AMOUNTFORLEVEL>", "talent_outoftheelements", 298, 0},
        {12, "Energy Absorb", true, 0, 3, 13, 1.05, 0.05, "Absorbs <AMOUNTFORLEVEL> of Damage Inflicted as Energy",
         "talent_absorb", 398, 0},
        {13, "Like The Wind", true, 3, 3, 14, 1, 0.05, "Boosts Agility by <AMOUNTFORLEVEL>", "talents_likethewind", 198,
         90},
        {14, "Juggernaut", true, 3, 3, 2, 1.05, 0.05, "Increases the effect of defensive boosts by <AMOUNTFORLEVEL>",
         "talent_juggernaut", 298, 90},
        {15, "Restorer", true, 3, 3, 16, 1, 0.05, "Recover <AMOUNTFORLEVEL> HP After Every Move", "talent_restorer", 398,
         90},
        {16, "Brace", true, 6, 3, 17, 1.05, 0.05, "Boosts Range Defence by <AMOUNTFORLEVEL>", "talent_brace", 248, 180},
        {17, "No Effect", true, 6, 3, 20, 1.05, 0.05,
         "Reduces the Chance of a Status Effect being Inflicted by <AMOUNTFORLEVEL>", "talent_noeffect", 348, 180},
        {18, "Counter Hit", true, 9, 1, 19, 1.1, 0.05,
         "Gives a 10% Chance of an Enemy Attack followed by an Immediate Counter Attack", "talents_counterhit", 298, 270},
    };
    for (const auto& r : rows) {
        auto t = std::make_shared<CreatureTalent>(r.id, r.name, r.icon, r.max, r.description, TalentPoint{r.x, r.y},
                                                  r.defence, r.opens);
        t->addEffect(r.effect, r.amount, r.step);
        TALENT_LIST.push_back(t);
    }
}

std::shared_ptr<const CreatureTalent> CreatureDataWithTalents::getTalentFromID(int aID) {
    if (TALENT_LIST.empty()) fillTalentList();
    for (auto& t : TALENT_LIST)
        if (t->id == aID) return t;
    return nullptr;
}

CreatureDataWithTalents::CreatureDataWithTalents() {
    if (TALENT_LIST.empty()) fillTalentList();
}

int CreatureDataWithTalents::getUsedTalentPoints() const {
    int n = 0;
    for (auto& r : _myTalents) n += r->count;
    return n;
}

int CreatureDataWithTalents::getAvailableTalentPoints() const { return level() / 3 - getUsedTalentPoints(); }

int CreatureDataWithTalents::getAttackingPointsUsed() const {
    int n = 0;
    for (auto& r : _myTalents)
        if (!r->talentRef->isDefence) n += r->count;
    return n;
}

int CreatureDataWithTalents::getDefensivePointsUsed() const {
    int n = 0;
    for (auto& r : _myTalents)
        if (r->talentRef->isDefence) n += r->count;
    return n;
}

int CreatureDataWithTalents::getTalentCount(int aID) const {
    for (auto& r : _myTalents)
        if (r->talentRef->id == aID) return r->count;
    return 0;
}

void CreatureDataWithTalents::addTalent(int aID) {
    auto talent = getTalentFromID(aID);
    if (!talent) return;
    bool found = false;
    for (auto& r : _myTalents)
        if (r->talentRef->id == aID) {
            ++r->count;
            found = true;
            break;
        }
    if (!found) _myTalents.push_back(std::make_shared<TalentRecord>(talent, 1));
    reAnalyseTalents();
    send(CreatureEvent::CREATURE_TALENTS_CHANGE);
    send(CreatureEvent::CREATURE_CHANGE);
}

void CreatureDataWithTalents::resetTalents() {
    _myTalents.clear();
    reAnalyseTalents();
    send(CreatureEvent::CREATURE_CHANGE);
    send(CreatureEvent::CREATURE_TALENTS_CHANGE);
}

void CreatureDataWithTalents::reAnalyseTalents() {
    double* factors[] = {&_talentSpeedEffect,   &_talentRangeEffect,     &_talentRangeDefense,
                         &_talentMeleeAttack,   &_talentMeleeDefense,    &_talentSpecialAttack,
                         &_talentAccuracyEffect, &_talentAgilityEffect,  &_talentDoubleHitChance,
                         &talentElementalBoost, &_debuffReducer,         &_defensiveBuffBoost,
                         &_energyEffector,      &_statusEffectBoost,     &_statusDefenceBoost,
                         &_talentCriticalHitEffector, &talentKnockoutChance, &counterAttackChance};
    for (double* f : factors) *f = 1;
    for (auto& r : _myTalents) {
        for (auto& e : r->talentRef->effects) {
            const double v = e.getChangeAmount(r->count);
            double* f = nullptr;
            switch (e.effect) {
                case CreatureTalentEffect::MELEE_BOOST: f = &_talentMeleeAttack; break;
                case CreatureTalentEffect::ELEMENTAL_BOOST: f = &talentElementalBoost; break;
                case CreatureTalentEffect::CRITICAL_BOOST: f = &_talentCriticalHitEffector; break;
                case CreatureTalentEffect::SPEED_BOOST: f = &_talentSpeedEffect; break;
                case CreatureTalentEffect::ACCURACY_BOOST: f = &_talentAccuracyEffect; break;
                case CreatureTalentEffect::DOUBLE_HIT: f = &_talentDoubleHitChance; break;
                case CreatureTalentEffect::LESS_ENERGY: f = &_energyEffector; break;
                case CreatureTalentEffect::RANGE_BOOST: f = &_talentRangeEffect; break;
                case CreatureTalentEffect::STATUS_BOOST: f = &_statusEffectBoost; break;
                case CreatureTalentEffect::KNOCK_OUT: f = &talentKnockoutChance; break;
                case CreatureTalentEffect::MELEE_DEF_BOOST: f = &_talentMeleeDefense; break;
                case CreatureTalentEffect::AGILITY_BOOST: f = &_talentAgilityEffect; break;
                case CreatureTalentEffect::DEFENCE_BUFF_BOOST: f = &_defensiveBuffBoost; break;
                case CreatureTalentEffect::RANGE_DEF_BOOST: f = &_talentRangeDefense; break;
                case CreatureTalentEffect::DEBUFF_REDUCER: f = &_debuffReducer; break;
                case CreatureTalentEffect::COUNTER_ATTACK: f = &counterAttackChance; break;
                case CreatureTalentEffect::STATUS_DEFENCE: f = &_statusDefenceBoost; break;
                default: break;  // 12, 13 and 16 are summed on demand
            }
            if (f) *f *= v;
        }
    }
}

void CreatureDataWithTalents::fromString(const std::string& aText) {
    CreatureDataBase::fromString(aText);
    reAnalyseTalents();
}

void CreatureDataWithTalents::spendOnChain(int k) {
    auto below3 = [&](int id) { return getTalentCount(id) < 3; };
    if (k >= 1 && k <= 18 && below3(k)) {
        addTalent(k);
    } else if (k == 0) {
        return;  // no talent 0: the step spends nothing
    } else if (below3(k + 3) && getTalentFromID(k + 3)) {
        addTalent(k + 3);
    } else if (below3(k + 4) && getTalentFromID(k + 4)) {
        addTalent(k + 4);
    } else if (k < 3) {
        if (below3(9)) addTalent(9);
    } else {
        if (below3(18)) addTalent(18);
    }
}

void CreatureDataWithTalents::applyRandomTalents() {
    for (int step = 0; step < 50 && getAvailableTalentPoints() > 0; ++step) {
        int k = static_cast<int>(eng::Random::global().next() * 6);
        if (k >= 3) k = 10;
        spendOnChain(k);
    }
}

void CreatureDataWithTalents::applyTalentsFromNPCName(const std::string& aNPCName) {
    const std::string own = name();
    std::size_t npcCursor = 0, ownCursor = 0;
    auto next = [](const std::string& s, std::size_t& cursor) -> int {
        if (s.empty()) return 0;
        if (cursor >= s.size()) cursor = 0;
        return static_cast<unsigned char>(s[cursor++]);
    };
    for (int n = 1; n <= 50 && getAvailableTalentPoints() > 0; ++n) {
        const int code = n % 2 ? next(aNPCName, npcCursor) : next(own, ownCursor);
        const double c = code - 65;
        int k = toInt32((100 / c) * 6);
        if (k >= 3) k = 10;
        if (k < 0) continue;  // spaces, digits, punctuation spend nothing
        spendOnChain(k);
    }
}

std::string CreatureDataWithTalents::getPercentageString(double aValue) {
    return std::to_string(toInt32((aValue - 1) * 100)) + "%";
}

double CreatureDataWithTalents::summed(int aEffect, bool* aAny) const {
    double s = 0;
    if (aAny) *aAny = false;
    for (auto& r : _myTalents)
        for (auto& e : r->talentRef->effects)
            if (e.effect == aEffect) {
                s += e.getChangeAmount(r->count);
                if (aAny) *aAny = true;
            }
    return s;
}

int CreatureDataWithTalents::getHealthToRecover() const {
    return toInt32(maxHP() * (summed(CreatureTalentEffect::HP_RESTORER) - 1));
}

void CreatureDataWithTalents::restoreHealthBetweenMoves() {
    const int amount = getHealthToRecover();
    if (amount > 0) {
        healCreature(amount, true);
        call(onHPRecover);
    }
}

int CreatureDataWithTalents::getEnergyToAbsorb(double aAmount) const {
    bool any = false;
    const double s = summed(CreatureTalentEffect::ABSORB_ENERGY, &any);
    return any ? toInt32(aAmount * (s - 1)) : 0;
}

double CreatureDataWithTalents::getTalentResistanceToElement(double aCurrentAmount) const {
    const double s = summed(CreatureTalentEffect::ELEMENTAL_WEAKNESS);
    if (s == 0) return aCurrentAmount;
    call(onElementalWeaknessBoosted);
    return aCurrentAmount * (2 - s);
}

int CreatureDataWithTalents::speed() const { return toInt32(CreatureDataBase::speed() * _talentSpeedEffect); }
int CreatureDataWithTalents::rangeAttack() const { return toInt32(CreatureDataBase::rangeAttack() * _talentRangeEffect); }
int CreatureDataWithTalents::rangeDefense() const {
    return toInt32(CreatureDataBase::rangeDefense() * _talentRangeDefense);
}
int CreatureDataWithTalents::meleeAttack() const { return toInt32(CreatureDataBase::meleeAttack() * _talentMeleeAttack); }
int CreatureDataWithTalents::meleeDefense() const {
    return toInt32(CreatureDataBase::meleeDefense() * _talentMeleeDefense);
}
int CreatureDataWithTalents::special() const { return toInt32(CreatureDataBase::special() * _talentSpecialAttack); }
int CreatureDataWithTalents::accuracy() const { return toInt32(CreatureDataBase::accuracy() * _talentAccuracyEffect); }
int CreatureDataWithTalents::agility() const { return toInt32(CreatureDataBase::agility() * _talentAgilityEffect); }
