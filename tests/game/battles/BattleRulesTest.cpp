// The battle's numbers: damage and energy cost with worked values, the hit test, the speed order,
// the counts of hits, and a hit resolved through the engine.
#include "game/battles/BattleTestWorld.h"

namespace battletest {
namespace {

class BattleRulesTest : public BattleTest {};

TEST(BattleDamage, WorkedNumbers) {
    struct Case {
        int level, attack, power, defence;
        double stab, res;
        int spread;
        double factor;
        int damage;
    };
    const std::vector<Case> cases = {
        {10, 20, 40, 15, 1, 1, 95, 1, 20},       // 8 before the power step
        {10, 20, 40, 15, 1.05, 2, 99, 0.8, 38},  // 19 before
        {10, 20, 0, 15, 1, 1, 95, 1, 0},         // a status move deals nothing
        {10, 20, 40, 0, 1, 1, 95, 1, 0},         // no defence: the infinite value gives 0
        {1, 1, 1, 1, 1, 0.5, 90, 0.5, 0},        // (2.5 / 50 + 2) x 0.5 x 0.9 = 0.92: cut to 0
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(BattleEngineWithEntities::damageFor(c.level, c.attack, c.power, c.defence, c.stab, c.res, c.spread,
                                                      c.factor),
                  c.damage);
    }
}

TEST(BattleDamage, EnergyCost) {
    EXPECT_EQ(BattleEngineWithEntities::energyCostFor(40, 30, 1), 0);
    EXPECT_EQ(BattleEngineWithEntities::energyCostFor(40, 35, 1), -16);  // ignored by takeEnergy
    EXPECT_EQ(BattleEngineWithEntities::energyCostFor(40, 25, 1), 16);
    EXPECT_EQ(BattleEngineWithEntities::energyCostFor(40, 10, 0.75), 48);
    EXPECT_EQ(BattleEngineWithEntities::energyCostFor(0, 10, 1), 0);
}

TEST_F(BattleRulesTest, SpeedOrderPutsTheFasterFirstAndTiesFallByTheDraw) {
    auto view = [](int aBreed, int aLevel) {
        auto v = std::make_shared<SideviewCreature>();
        v->setCreatureData(make(2, aBreed, aLevel));
        return v;
    };
    auto slow = view(3, 5), fast = view(1, 40);
    ASSERT_LT(slow->speed(), fast->speed());
    EXPECT_EQ(BattleEngineWithMoveQueue::speedOrder({slow, fast}).front(), fast);
    EXPECT_EQ(BattleEngineWithMoveQueue::speedOrder({fast, slow}).front(), fast);
    int shows = 0;
    fast->creatureData()->_talentSpeedEffect = 1.2;
    fast->creatureData()->onSpeedBoosted = [&] { ++shows; };
    BattleEngineWithMoveQueue::speedOrder({slow, fast});
    EXPECT_EQ(shows, 1);  // once per comparison the sort makes

    auto a = view(3, 5), b = view(3, 9);  // species 3 has a flat speed
    ASSERT_EQ(a->speed(), b->speed());
    // The sort compares (b, a): above 0.5 b sorts first, so a moves first; else b does.
    draws["speedtie"] = {0.7};
    EXPECT_EQ(BattleEngineWithMoveQueue::speedOrder({a, b}).front(), a);
    draws["speedtie"] = {0.2};
    EXPECT_EQ(BattleEngineWithMoveQueue::speedOrder({a, b}).front(), b);
    draws["speedtie"] = {0.5};  // exactly 0.5 is not above
    EXPECT_EQ(BattleEngineWithMoveQueue::speedOrder({a, b}).front(), b);
}

TEST_F(BattleRulesTest, HitTest) {
    own(3, 10);
    start(wildSetup(3, 10));
    auto me = mine()->creatureData();
    auto wild = theirs()->creatureData();
    auto move = me->getMoves().front();  // accuracy 0.9
    // M x A / D = (0.9 x 0.9) x 54 / 55 < 1, so the draw decides against M x accuracy effect = 0.81.
    me->setMove(0, false, 1, 0.9);
    ASSERT_EQ(me->accuracy(), 60);
    ASSERT_EQ(wild->agility(), 55);
    labels.clear();
    draws["shouldMove"] = {0.8, 0.85};
    EXPECT_TRUE(battle->attackShouldHit(me.get(), wild.get(), move.get()));
    int dodges = 0;
    wild->_talentAgilityEffect = 1.1;
    wild->onAgilityBoost = [&] { ++dodges; };
    EXPECT_FALSE(battle->attackShouldHit(me.get(), wild.get(), move.get()));
    EXPECT_EQ(dodges, 1);
    EXPECT_EQ(labels, (std::vector<std::string>{"shouldMove", "shouldMove"}));
    // With a battle accuracy effect that makes M x A / D reach 1 no draw is made.
    wild->_talentAgilityEffect = 1;
    me->_battleAccuracyEffect = 1.5;  // accuracy 90: 0.81 x 81 / 55 >= 1
    labels.clear();
    EXPECT_TRUE(battle->attackShouldHit(me.get(), wild.get(), move.get()));
    EXPECT_TRUE(labels.empty());
}

TEST_F(BattleRulesTest, AHitThroughTheEngineDealsTheFormulaAndCostsEnergy) {
    auto hero = own(1, 12);
    start(wildSetup(3, 8));
    creaturetest::runTweens(1);
    auto wild = theirs()->creatureData();
    auto move = hero->getMoves().front();  // Tackle: power 40, 10 uses
    const int before = wild->hp();
    const int energy = hero->energy();
    const int expected =
        BattleEngineWithEntities::damageFor(hero->level(), hero->getAttackAbilityForMove(move.get()), 40,
                                            wild->getDefensiveAbilityForMove(move.get()),
                                            hero->getStabForMove(move.get()), wild->getMoveResistance(move.get()), 95, 1);
    draws["calcdamage"] = {0.55};  // spread 95
    int seen = -1;
    wild->addEventListener(CreatureEvent::CREATURE_HEALTH_CHANGE, this, "probe", [&](const eng::Event&) {
        if (seen < 0) seen = before - wild->hp();
    });
    hero->setMove(0, false, 1, 0.9);
    ASSERT_TRUE(runUntil([&] { return wild->hp() < before; }, 5));
    ASSERT_TRUE(runUntil([&] { return (wild->flags() & CreatureData::FLAG_HEALTH_CHANGING) == 0; }, 5));
    EXPECT_EQ(before - wild->hp(), std::min(expected, before));
    EXPECT_EQ(energy - hero->energy(), 64);  // (30 - 10) x 3.2
}

TEST_F(BattleRulesTest, MinimizedDamageOnlyForTheOpponent) {
    auto hero = own(3, 10);
    auto setup = wildSetup(1, 40);
    setup->tutorial = 2;
    start(setup);
    EXPECT_TRUE(battle->minimizeDamage);
    const int hp = hero->hp();
    ASSERT_TRUE(playTurn());
    const int taken = hp - hero->hp();
    // Every hit of the opponent deals 1, a decisive blow raising it by a quarter cut to whole: 1.
    EXPECT_EQ(taken, 1);
}

TEST_F(BattleRulesTest, MultiHitMovesHitBetweenTheirLimitsButNeverTheMaximum) {
    auto hero = own(6, 30);
    start(wildSetup(3, 100));  // sturdy target
    creaturetest::runTweens(1);
    ASSERT_EQ(hero->getMoves().size(), 2u);
    ASSERT_EQ(hero->getMoves()[0]->moveID, MULTI_MOVE);
    ASSERT_EQ(hero->getMoves()[1]->moveID, TRIPLE_MOVE);
    struct Case {
        int move;
        double draw;
        int hits;
    };
    for (const auto& c : std::vector<Case>{{0, 0.0, 2}, {0, 0.99, 4}, {0, 0.5, 3}, {1, 0.99, 3}, {1, 0.0, 3}}) {
        SCOPED_TRACE(std::to_string(c.move) + " " + std::to_string(c.draw));
        draws["timestohit"] = {c.draw};
        auto before = lines().size();
        ASSERT_TRUE(playTurn(c.move));
        auto all = lines();
        int again = 0, used = 0;
        const std::string name = hero->name();
        for (auto i = before; i < all.size(); ++i) {
            again += all[i].rfind(name + " hit again with ", 0) == 0;
            used += all[i] == "Ana's " + name + " used " + hero->getMoves()[c.move]->name();
        }
        EXPECT_EQ(used, 1);
        EXPECT_EQ(again, c.hits - 1);
    }
}

TEST_F(BattleRulesTest, ACounterAttackIsNeverCountered) {
    auto hero = own(3, 60);
    start(wildSetup(3, 60));
    creaturetest::runTweens(1);
    auto wild = theirs()->creatureData();
    wild->counterAttackChance = 1.5;
    hero->counterAttackChance = 1.5;
    draws["counter"] = {0.2};  // the first roll counters; later rolls use the default 0.99
    int counters = 0;
    for (auto* r : {hero.get(), wild.get()}) r->onCounterAttack = [&] { ++counters; };
    ASSERT_TRUE(playTurn());
    EXPECT_EQ(counters, 1);
    int lines_ = 0;
    for (auto& l : lines()) lines_ += l.find(" countered with ") != std::string::npos;
    EXPECT_EQ(lines_, 1);
}

}  // namespace
}  // namespace battletest

namespace battletest {
namespace {

// One turn of the hero's first move against a high-level wild creature; counts the hero's hits.
class ExecutorTest : public BattleTest {
protected:
    int heroHits = 0;
    void startAgainst(int aWildLevel) {
        hero = own(1, 12);
        start(wildSetup(3, aWildLevel));
        creaturetest::runTweens(1);
        mine()->addEventListener(CreatureEvent::DO_MOVE, this, "hits", [this](const eng::Event& e) {
            if (!e.param("move").isNull()) ++heroHits;
        });
    }
    std::shared_ptr<CreatureData> hero;
};

TEST_F(ExecutorTest, AMissStillPaysTheEnergy) {
    startAgainst(8);
    auto wild = theirs()->creatureData();
    const int hp = wild->hp(), energy = hero->energy();
    draws["shouldMove"] = {0.99};
    hero->setMove(0, false, 1, 0.01);  // a hopeless aim: the roll decides, and it misses
    ASSERT_TRUE(runUntil([&] { return log.count(BattleEvent::MOVE_QUEUE_COMPLETED) == 1; }));
    EXPECT_EQ(heroHits, 1);
    EXPECT_EQ(wild->hp(), hp);
    // (30 - 10) x 3.2 paid, then the turn's end gives a seventh of the maximum back.
    EXPECT_EQ(hero->energy(), std::min(hero->maxEnergy(), static_cast<int>(energy - 64 + hero->maxEnergy() / 7.0)));
}

TEST_F(ExecutorTest, TheDoubleHitTalentAddsOneHit) {
    startAgainst(40);
    hero->_talentDoubleHitChance = 1.5;
    draws["doublehit"] = {0.9};  // above 2 - 1.5
    hero->setMove(0, false, 1, 0.9);
    ASSERT_TRUE(runUntil([&] { return log.count(BattleEvent::MOVE_QUEUE_COMPLETED) == 1; }));
    EXPECT_EQ(heroHits, 2);
}

TEST_F(ExecutorTest, TheKnockoutTalentTakesTheWholeHealth) {
    startAgainst(40);
    hero->talentKnockoutChance = 1.5;
    draws["knockout"] = {0.9};
    auto wild = theirs()->creatureData();
    hero->setMove(0, false, 1, 0.9);
    ASSERT_TRUE(runUntil([&] { return wild->hp() == 0; }, 10));
    EXPECT_EQ(heroHits, 1);
}

TEST_F(ExecutorTest, EndOfTurnStatusesActPoisonBeforeBurn) {
    startAgainst(40);
    auto wild = theirs()->creatureData();
    std::vector<std::string> acts;
    for (const auto* type : {&CreatureEvent::CREATURE_DO_POISONED, &CreatureEvent::CREATURE_DO_BURNED})
        wild->addEventListener(*type, this, "order", [&acts](const eng::Event& e) { acts.push_back(e.type); });
    wild->setStatusEffects(16 | 32);
    const int hp = wild->hp();
    hero->setMove(-2);  // the hero passes: only the statuses hurt the wild creature
    ASSERT_TRUE(runUntil([&] { return log.count(BattleEvent::MOVE_QUEUE_COMPLETED) == 1; }));
    EXPECT_EQ(acts, (std::vector<std::string>{CreatureEvent::CREATURE_DO_POISONED, CreatureEvent::CREATURE_DO_BURNED}));
    EXPECT_EQ(hp - wild->hp(), 8);
}

}  // namespace
}  // namespace battletest
