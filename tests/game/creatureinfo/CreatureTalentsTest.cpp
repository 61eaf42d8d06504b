// Talent table, points, factors and their percentage strings, summed talents and automatic spending.
#include "game/creatureinfo/CreatureTestWorld.h"

#include "creatureinfo/talents/CreatureTalent.h"
#include "engine/core/Random.h"

using namespace creaturetest;
using T = CreatureDataWithTalents;

namespace {
class CreatureTalents : public CreatureTest {};
}  // namespace

TEST_F(CreatureTalents, TableRowsAndStrengthStrings) {
    CreatureData first;  // the first record fills the table
    ASSERT_EQ(T::TALENT_LIST.size(), 18u);
    auto precision = T::getTalentFromID(5);
    EXPECT_EQ(precision->name, "Precision Hit");
    EXPECT_EQ(precision->effects.at(0).effect, 2);  // same code as Elemental Master
    EXPECT_EQ(T::getTalentFromID(18)->displayPoint.x, 298);
    EXPECT_TRUE(T::getTalentFromID(18)->isDefence);
    EXPECT_EQ(T::getTalentFromID(16)->pointsToUnlock, 6);
    EXPECT_EQ(T::getTalentFromID(0), nullptr);

    // The next point's strength as the talent screens show it.
    auto next = [](int id, int points) {
        double x = T::getTalentFromID(id)->effects[0].getChangeAmount(points + 1);
        double shown = x < 1 ? (1 - x) * 100 : (x - 1) * 100;
        return std::to_string(static_cast<int>(shown)) + "%";
    };
    EXPECT_EQ((std::vector<std::string>{next(1, 0), next(1, 1), next(1, 2)}),
              (std::vector<std::string>{"10%", "15%", "20%"}));
    EXPECT_EQ((std::vector<std::string>{next(2, 0), next(2, 1), next(2, 2)}),
              (std::vector<std::string>{"5%", "8%", "11%"}));
    EXPECT_EQ((std::vector<std::string>{next(13, 0), next(13, 1), next(13, 2)}),
              (std::vector<std::string>{"5%", "10%", "14%"}));
    EXPECT_EQ(T::getTalentFromID(1)->effects[0].getChangeAmount(3), 1.2000000000000002);
}

TEST_F(CreatureTalents, PointsFactorsPercentagesAndReset) {
    auto c = make(1, 3, 30);  // 10 points
    EXPECT_EQ(make(1, 3, 2)->getAvailableTalentPoints(), 0);
    EXPECT_EQ(make(1, 3, 3)->getAvailableTalentPoints(), 1);
    EXPECT_EQ(make(1, 3, 93)->getAvailableTalentPoints(), 31);
    EXPECT_EQ(make(1, 3, 100)->getAvailableTalentPoints(), 33);

    EventLog log(*c);
    for (int i = 0; i < 3; ++i) c->addTalent(1);
    c->addTalent(13);
    EXPECT_EQ(log.only({CreatureEvent::CREATURE_TALENTS_CHANGE, CreatureEvent::CREATURE_CHANGE}).size(), 8u);
    EXPECT_EQ(c->getAvailableTalentPoints(), 6);
    EXPECT_EQ(c->getAttackingPointsUsed(), 3);
    EXPECT_EQ(c->getDefensivePointsUsed(), 1);
    EXPECT_EQ(c->_talentMeleeAttack, 1.2000000000000002);
    EXPECT_EQ(c->meleeAttack(), static_cast<int>(50 * 1.2000000000000002));
    EXPECT_EQ(T::getPercentageString(1), "0%");
    EXPECT_EQ(T::getPercentageString(c->_talentAgilityEffect), "5%");
    EXPECT_EQ(T::getPercentageString(c->_talentMeleeAttack), "20%");
    c->addTalent(13);
    c->addTalent(13);
    EXPECT_EQ(T::getPercentageString(c->_talentAgilityEffect), "14%");

    // Shared codes multiply: Elemental Master 1 and Juggernaut 1.
    auto e = make(1, 3, 30);
    e->addTalent(2);
    e->addTalent(14);
    EXPECT_EQ(e->talentElementalBoost, 1.1550000000000002);

    log.clear();
    c->resetTalents();
    EXPECT_EQ(c->_talentMeleeAttack, 1);
    EXPECT_EQ(c->_talentAgilityEffect, 1);
    EXPECT_EQ(c->meleeAttack(), 50);
    EXPECT_EQ(log.types(), (std::vector<std::string>{CreatureEvent::CREATURE_CHANGE,
                                                     CreatureEvent::CREATURE_TALENTS_CHANGE}));
    log.clear();
    c->addTalent(42);
    EXPECT_TRUE(log.types().empty());
}

TEST_F(CreatureTalents, SummedTalents) {
    auto c = make(1, 3, 30);  // max health 120
    EXPECT_LT(c->getHealthToRecover(), 0);  // without Restorer the sum is 0
    EXPECT_EQ(c->getEnergyToAbsorb(50), 0);
    bool weaknessShown = false;
    c->onElementalWeaknessBoosted = [&] { weaknessShown = true; };
    EXPECT_EQ(c->getTalentResistanceToElement(2), 2);
    EXPECT_FALSE(weaknessShown);

    for (int i = 0; i < 3; ++i) c->addTalent(15);
    EXPECT_EQ(c->getHealthToRecover(), 17);  // 120 x 0.1499.. truncated
    c->addTalent(12);
    EXPECT_EQ(c->getEnergyToAbsorb(50), 5);
    c->addTalent(11);
    EXPECT_EQ(c->getTalentResistanceToElement(2), 1.9);
    EXPECT_TRUE(weaknessShown);
    c->addTalent(11);
    c->addTalent(11);
    EXPECT_EQ(c->getTalentResistanceToElement(2), 1.7000000000000002);

    // The restore heals with a tween, then shows the talent.
    int shown = 0;
    c->onHPRecover = [&] { ++shown; };
    c->setHp(50);
    c->restoreHealthBetweenMoves();
    runTweens(0.6);
    EXPECT_EQ(c->hp(), 67);
    EXPECT_EQ(shown, 1);
}

TEST_F(CreatureTalents, RestorerWorkedNumbersOnSmallHealth) {
    // Max health 100 (level 10 of the growth-free species): 14, not 15.
    auto c = make(1, 3, 10);
    for (int i = 0; i < 3; ++i) c->addTalent(15);
    EXPECT_EQ(c->getHealthToRecover(), 14);
}

TEST_F(CreatureTalents, RandomSpendingStopsAfterFiftyStepsWithCapOfThree) {
    eng::Random::global().seed(7);
    auto wild = make(2, 3, 100);
    wild->applyRandomTalents();
    EXPECT_LE(wild->getUsedTalentPoints(), 30);
    EXPECT_GT(wild->getUsedTalentPoints(), 0);
    for (auto& t : T::TALENT_LIST) EXPECT_LE(wild->getTalentCount(t->id), 3) << t->id;
    // Only the three chains are ever used.
    for (int id : {3, 7, 8, 11, 12, 15, 16, 17}) EXPECT_EQ(wild->getTalentCount(id), 0) << id;
}

TEST_F(CreatureTalents, NameDrivenSpending) {
    // Ann and Bob: A (nothing), B, n, o (Thick Skin 3), n (Like The Wind 1).
    auto c = make(2, 3, 15);  // 5 points
    c->setName("Bob");
    c->applyTalentsFromNPCName("Ann");
    EXPECT_EQ(c->getTalentCount(10), 3);
    EXPECT_EQ(c->getTalentCount(13), 2);
    EXPECT_EQ(c->getAvailableTalentPoints(), 0);

    // Latin letters fill Thick Skin, Like The Wind, Juggernaut, Counter Hit and leave the rest free.
    auto big = make(2, 3, 100);
    big->applyTalentsFromNPCName("Trainer Tom");
    for (int id : {10, 13, 14, 18}) EXPECT_EQ(big->getTalentCount(id), 3) << id;
    EXPECT_EQ(big->getAvailableTalentPoints(), 33 - 12);

    // Spaces and digits spend nothing.
    auto none = make(2, 3, 30);
    none->setName("  ");
    none->applyTalentsFromNPCName("12 ");
    EXPECT_EQ(none->getUsedTalentPoints(), 0);
}
