// Rest on the tickers and for time away, floating messages, the catch test, bait, item use, the
// element chart and the move abilities.
#include "engine/app/Engine.h"
#include "game/creatureinfo/CreatureTestWorld.h"

#include "inventory/Item.h"
#include "inventory/ItemsManager.h"
#include "moves/MoveData.h"

using namespace creaturetest;
using CD = CreatureDataBase;

namespace {
class CreatureRest : public CreatureTest {
protected:
    void TearDown() override {
        // Leave no message queue behind for the next test.
        auto any = std::make_shared<CreatureData>();
        any->cleanUp();
        CreatureTest::TearDown();
    }
};

std::shared_ptr<Item> item(std::vector<ItemUse> aUses) {
    auto i = std::make_shared<Item>();
    i->setData(900, "Test item", "", 0, eng::Value(), eng::Value(), std::move(aUses), 10, 0, 0, 0, 0, 0, 0);
    return i;
}

// One ten-second pass of the tickers, then the heal animation it started.
void tenSeconds() {
    TickTimer::onFrame(10001);
    TickTimer::onFrame(-1);  // back to an exact period, so the next call fires again
    runTweens(0.6);
}

}  // namespace

TEST_F(CreatureRest, HealRatesByLevel) {
    auto c30 = make(1, 3, 30);  // 120 max health
    EXPECT_NEAR(c30->healAmountFor(1), 1.0 / 3, 1e-12);
    c30->setHp(0);
    EXPECT_EQ(c30->getTimeTillRested(), 360);
    auto c5 = make(1, 3, 5);
    EXPECT_DOUBLE_EQ(c5->healAmountFor(10), c5->maxHP() * 10 / 5.0);
    auto c10 = make(1, 3, 10);
    EXPECT_DOUBLE_EQ(c10->healAmountFor(10), c10->maxHP() * 10 / 40.0);
}

TEST_F(CreatureRest, TenSecondTicksHealThenPostOneMessage) {
    auto c = make(1, 3, 30);
    c->setHp(0);
    c->setResting(CD::RESTING_FORCED);
    c->setStatusEffects(CD::STATUS_POISONED);
    c->listenToClock();
    for (int tick = 1; tick <= 35; ++tick) tenSeconds();
    EXPECT_LT(c->hp(), 120);
    EXPECT_EQ(c->statusEffects(), 0);
    tenSeconds();  // the 36th tick reaches the maximum
    EXPECT_EQ(c->hp(), 120);
    EXPECT_EQ(c->resting(), CD::RESTING_FORCED);
    EXPECT_EQ(CreatureDataRestable::shownMessage(), "");
    tenSeconds();  // the next one finds it full
    EXPECT_EQ(c->resting(), CD::RESTING_VOLUNTARY);
    EXPECT_EQ(CreatureDataRestable::shownMessage(), "Vioness has now recovered and is ready in your ranch.");
    runTweens(6.1);
    tenSeconds();
    EXPECT_EQ(CreatureDataRestable::shownMessage(), "");
    EXPECT_EQ(CreatureDataRestable::waitingMessages(), 0u);

    // In battle, or awake, nothing heals.
    c->setHp(10);
    c->initForBattle();
    tenSeconds();
    EXPECT_EQ(c->hp(), 10);
}

TEST_F(CreatureRest, RanchTickerHealsTwoSecondsEachSecond) {
    auto c = make(1, 3, 30);
    c->setHp(0);
    c->setResting(CD::RESTING_VOLUNTARY);
    c->listenToClock();
    c->initForRanch();
    EXPECT_TRUE(TickTimer::hasSecondTicker(static_cast<CreatureDataBase*>(c.get()), "creature.ranchrest"));
    EXPECT_EQ(TickTimer::tenSecondTickerCount(), 0u);
    for (int i = 0; i < 3; ++i) {
        TickTimer::onFrame(1001);
        TickTimer::onFrame(-1);
        runTweens(0.6);
    }
    EXPECT_NEAR(c->hpFull(), 2, 1e-9);  // 3 x 2 x 1/3
    c->cleanRanch();
    EXPECT_EQ(TickTimer::secondTickerCount(), 0u);
    EXPECT_EQ(TickTimer::tenSecondTickerCount(), 1u);
}

TEST_F(CreatureRest, TimeAwayIsCountedOnce) {
    auto c = make(1, 3, 30);
    c->setHp(0);
    c->setResting(CD::RESTING_VOLUNTARY);
    c->listenToClock();
    TickTimer::handleReactivation(60000);
    TickTimer::onFrame(60000);  // the first frame back reports the whole pause
    runTweens(0.6);
    EXPECT_EQ(c->hp(), 20);  // 60 s at a third a second, once
}

TEST_F(CreatureRest, CatchUpAtLoad) {
    auto c = make(1, 3, 30);
    c->setHp(0);  // awake at 0 health: set to voluntary rest and healed
    EventLog log(*c);
    c->listenToClock(90000);  // 2 minutes, times 1.2: 3 steps
    EXPECT_EQ(c->resting(), CD::RESTING_VOLUNTARY);
    EXPECT_EQ(c->hp(), 6);  // 120 / 30 / 4 x 2 per step
    EXPECT_EQ(log.count(CreatureEvent::CREATURE_CHANGE), 1);
    EXPECT_EQ(TickTimer::tenSecondTickerCount(), 1u);
    c->listenToClock();  // registers once
    EXPECT_EQ(TickTimer::tenSecondTickerCount(), 1u);

    auto awake = make(1, 3, 30);
    EventLog alog(*awake);
    awake->listenToClock(0);
    EXPECT_EQ(alog.count(CreatureEvent::CREATURE_CHANGE), 0);
}

TEST_F(CreatureRest, MessagesShowOneAtATime) {
    eng::Engine engine;  // the messages show on its root
    CreatureDataRestable::PostMessage("one");
    CreatureDataRestable::PostMessage("two");
    EXPECT_EQ(CreatureDataRestable::shownMessage(), "one");
    EXPECT_EQ(CreatureDataRestable::waitingMessages(), 1u);
    eng::NodePtr first = CreatureDataRestable::shownMessageNode();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->parent(), engine.root().get());
    EXPECT_EQ(first->cameraGroup, 2u);
    EXPECT_DOUBLE_EQ(first->y, -320);
    runTweens(3.05);
    EXPECT_DOUBLE_EQ(first->y, -50);
    runTweens(2.9);
    EXPECT_EQ(CreatureDataRestable::shownMessage(), "one");
    runTweens(0.2);
    EXPECT_EQ(CreatureDataRestable::shownMessage(), "two");
    EXPECT_TRUE(first->disposed());
    // A text that lost its node is disposed without its fade; the queue waits.
    CreatureDataRestable::shownMessageNode()->dispose();
    CreatureDataRestable::PostMessage("three");
    runTweens(3.05);
    EXPECT_EQ(CreatureDataRestable::shownMessage(), "");
    EXPECT_EQ(CreatureDataRestable::waitingMessages(), 1u);
    CreatureDataRestable::PostMessage("four");
    EXPECT_EQ(CreatureDataRestable::shownMessage(), "three");
    std::make_shared<CreatureData>()->cleanUp();  // drops the queue while the engine stands
}

// A panel put up after the message (the live-quest panel, a window) does not cover it while it floats.
TEST_F(CreatureRest, AFloatingMessageStaysInFrontOfWhatComesUpAfterIt) {
    eng::Engine engine;
    CreatureDataRestable::PostMessage("Flofox is fully rested");
    eng::NodePtr message = CreatureDataRestable::shownMessageNode();
    ASSERT_TRUE(message);
    auto panel = eng::Node::create();
    panel->cameraGroup = 2;
    engine.root()->addChild(panel);
    runTweens(0.5);
    EXPECT_GT(engine.root()->childIndex(message.get()), engine.root()->childIndex(panel.get()));
    runTweens(5);  // the fade keeps it in front as well
    auto window = eng::Node::create();
    engine.root()->addChild(window);
    runTweens(0.1);
    if (!message->disposed()) EXPECT_GT(engine.root()->childIndex(message.get()), engine.root()->childIndex(window.get()));
    std::make_shared<CreatureData>()->cleanUp();
}

TEST_F(CreatureRest, CatchTest) {
    auto plain = item({{ItemsManager::USAGE_CRYSTAL, 0, -1}});
    auto wild = make(2, 3, 10);  // Air, catch rate 128, resistance 100
    wild->setResistance(100);
    scriptDraws({47.9 / 240});
    EXPECT_TRUE(wild->softConsumeCrystal(plain, 1, 1, 1));  // V = 48
    scriptDraws({48.0 / 240});
    EXPECT_FALSE(wild->softConsumeCrystal(plain, 1, 1, 1));
    wild->setResistance(0);
    scriptDraws({127.5 / 240});
    EXPECT_TRUE(wild->softConsumeCrystal(plain, 1, 1, 1));  // V = 128
    scriptDraws({128.0 / 240});
    EXPECT_FALSE(wild->softConsumeCrystal(plain, 1, 1, 1));

    // Status factor: asleep and burned give 3; seeded alone gives 1.
    wild->setStatusEffects(CD::STATUS_ASLEEP | CD::STATUS_BURNED);
    EXPECT_EQ(wild->catchStatusFactor(), 3);
    wild->setStatusEffects(CD::STATUS_SEEDED);
    EXPECT_EQ(wild->catchStatusFactor(), 1);

    // A crystal of another element counts as plain; 50 % of the right element as 1.5.
    wild->setStatusEffects(0);
    wild->setResistance(100);
    scriptDraws({71.5 / 240});
    EXPECT_FALSE(wild->softConsumeCrystal(item({{13, 50, 1}}), 1, 1, 1));
    scriptDraws({71.5 / 240});
    EXPECT_TRUE(wild->softConsumeCrystal(item({{13, 50, 3}}), 1, 1, 1));  // V = 72

    // Fire without species 4 in the roster: caught unless the factors are tiny.
    CreatureServices::ownsCreature = [](int) { return false; };
    auto fire = make(2, 4, 10);
    fire->setResistance(fire->maxResistance());
    scriptDraws({0.99});
    EXPECT_TRUE(fire->softConsumeCrystal(plain, 0.05, 0.05, 1));
    scriptDraws({0.99});
    EXPECT_FALSE(fire->softConsumeCrystal(plain, 0.04, 0.05, 1));

    // Catch rate 1: only a multiplier above 100000.
    auto rare = make(2, 5, 10);
    EXPECT_FALSE(rare->softConsumeCrystal(plain, 1, 1, 1));

    EventLog log(*wild);
    EXPECT_TRUE(wild->consumeCrystal(plain));
    EXPECT_EQ(log.count(CreatureEvent::CREATURE_CAUGHT), 1);
}

TEST_F(CreatureRest, BaitLowersResistance) {
    auto wild = make(2, 3, 10);
    wild->setResistance(30);
    wild->consumeBait(item({{ItemsManager::USAGE_BAIT, 20, 3}}));  // Air bait on an Air creature
    EXPECT_EQ(wild->resistance(), -10);
    EXPECT_EQ(wild->getResistanceAsPercentage(), 0);
    wild->setResistance(30);
    wild->consumeBait(item({{ItemsManager::USAGE_BAIT, 20, 1}}));
    EXPECT_EQ(wild->resistance(), 10);
}

TEST_F(CreatureRest, ItemUse) {
    // Revive on a fainted creature: half health, full energy, awake; with a health use healed on top.
    auto c = make(1, 3, 10);
    c->setHp(0);
    c->setEnergy(0);
    c->setResting(CD::RESTING_FORCED);
    EXPECT_TRUE(c->consumeItem(item({{ItemsManager::USAGE_REVIVE, 0, 0}}), nullptr));
    EXPECT_EQ(c->hp(), 50);
    EXPECT_EQ(c->energy(), 100);
    EXPECT_EQ(c->resting(), 0);
    c->setHp(0);
    c->setResting(CD::RESTING_FORCED);
    EXPECT_TRUE(c->consumeItem(item({{3, 0, 0}, {ItemsManager::USAGE_RESTOREHEALTH, 20, 0}}), nullptr));
    runTweens(0.6);
    EXPECT_EQ(c->hp(), 70);
    // A potion on a fainted creature does nothing; a revive of another kind neither.
    c->setResting(CD::RESTING_FORCED);
    EXPECT_FALSE(c->consumeItem(item({{1, 20, 0}}), nullptr));
    EXPECT_FALSE(c->consumeItem(item({{3, 4, 0}}), nullptr));

    // Level item: 99 to 100, not past it.
    auto old = make(1, 3, 99);
    EXPECT_TRUE(old->consumeItem(item({{ItemsManager::USAGE_INCREASELEVEL, 1, 0}}), nullptr));
    runTweens(1.1);
    EXPECT_EQ(old->level(), 100);
    EXPECT_FALSE(old->consumeItem(item({{2, 1, 0}}), nullptr));

    // Cure only with a status; food of the secondary element fills energy.
    auto n = make(1, 10, 10);  // Water / Ice
    EXPECT_FALSE(n->consumeItem(item({{ItemsManager::USAGE_HEALSTATUSEFFECT, 16, 0}}), nullptr));
    n->setStatusEffects(CD::STATUS_POISONED | CD::STATUS_ASLEEP);
    EXPECT_TRUE(n->consumeItem(item({{11, 16, 0}}), nullptr));
    EXPECT_EQ(n->statusEffects(), 0);
    n->setEnergy(40);
    EXPECT_TRUE(n->consumeItem(item({{ItemsManager::USAGE_FOOD, 2, 0}}), nullptr));
    runTweens(0.15);
    EXPECT_EQ(n->energy(), 100);
    EXPECT_FALSE(n->consumeItem(item({{16, 4, 0}}), nullptr));

    // Evolution points: below the species' need a use adds its count.
    auto d = make(1, 1, 5);  // needs 5 points
    EXPECT_TRUE(d->consumeItem(item({{ItemsManager::USAGE_EVOLVECREATURE, 3, -1}}), nullptr));
    EXPECT_EQ(d->zenthiPoints(), 3);
    EXPECT_FALSE(d->consumeItem(item({{9, 3, 4}}), nullptr));  // another element
    EXPECT_FALSE(make(1, 3, 5)->consumeItem(item({{9, 3, -1}}), nullptr));  // does not evolve
}

TEST_F(CreatureRest, ElementChartAndMoveAbilities) {
    EXPECT_EQ(CreatureData::elementFactor(0, 0), 0.5);
    EXPECT_EQ(CreatureData::elementFactor(2, 0), 2);
    EXPECT_EQ(CreatureData::elementFactor(1, 6), 0.5);
    EXPECT_EQ(CreatureData::elementFactor(4, 9), 1);

    auto earth = make(1, 1, 10);
    MoveData tackle(1), smack(3), scratch(5), jab(9);  // Earth melee, Air range, Water range, Electric special
    EXPECT_EQ(earth->getMoveResistance(&tackle), 0.5);
    EXPECT_EQ(earth->getStabForMove(&tackle), 1.05);
    EXPECT_EQ(earth->getStabForMove(&smack), 1);
    auto water = make(1, 10, 10);  // Water / Ice: Scratch is primary, no Ice move here
    EXPECT_EQ(water->getMoveResistance(&tackle), 2);
    water->addTalent(11);
    EXPECT_EQ(water->getMoveResistance(&tackle), 1.9);

    int rangeShown = 0, meleeDefShown = 0;
    earth->onRangeAttackBoosted = [&] { ++rangeShown; };
    earth->onMeleeDefenceBoosted = [&] { ++meleeDefShown; };
    EXPECT_EQ(earth->getAttackAbilityForMove(&scratch), earth->rangeAttack());
    EXPECT_EQ(earth->getAttackAbilityForMove(&jab), earth->special());
    EXPECT_EQ(earth->getDefensiveAbilityForMove(&jab), (earth->meleeDefense() + earth->rangeDefense()) / 2);
    earth->addTalent(7);
    earth->addTalent(10);
    earth->getAttackAbilityForMove(&scratch);
    earth->getDefensiveAbilityForMove(&tackle);
    MoveData pounce(2);  // power 0: the defence talent does not show
    earth->getDefensiveAbilityForMove(&pounce);
    EXPECT_EQ(rangeShown, 1);
    EXPECT_EQ(meleeDefShown, 1);
}
