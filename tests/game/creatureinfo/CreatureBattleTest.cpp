// Move choice, status checks, hits, effort values and battle effects.
#include "game/creatureinfo/CreatureTestWorld.h"

#include "engine/core/Random.h"
#include "library/MoveLibraryData.h"
#include "moves/MoveData.h"

using namespace creaturetest;
using CD = CreatureDataBase;

namespace {
// Adds nothing to CreatureTest and only gives these cases their own suite. They share a pattern:
// create creatures, fix the random draws with scriptDraws where chance matters, attach an EventLog
// to the creature whose events count, call the method, then use runTweens to let timed changes
// finish before reading final values and flags.
class CreatureBattle : public CreatureTest {};

// Each call returns a fresh record, so a test sets just the multipliers or chances it needs and
// nothing carries over to another move.
std::shared_ptr<MoveLibraryData> moveRecord() { return std::make_shared<MoveLibraryData>(); }
}  // namespace

// Refused choices must leave both the earlier choice and the event count alone. Ordinary slots are
// refused when out of range, when their pp is 0, or while the move queue is active; the special
// values -2 and -1 still get through.
TEST_F(CreatureBattle, SetMoveAcceptsOnlyUsableSlots) {
    auto c = make(1, 1, 14);
    EventLog log(*c);
    c->setMove(1, false, 0.8, 0.9);
    EXPECT_EQ(c->futureMove(), 1);
    EXPECT_EQ(c->futureMovePower(), 0.8);
    EXPECT_EQ(log.last(CreatureEvent::SET_MOVE).at("futureMove").asNumber(), 1);
    c->getMoves()[2]->pp = 0;
    // Slot 2 has just lost its pp, 7 is past the last slot, and -5 is a negative number with no
    // special meaning here.
    for (int refused : {2, 7, -5}) c->setMove(refused);
    bool queue = true;
    // The hook stays active for the rest of the test. Slot 0 still has pp, so the queue is what
    // blocks it, while -2 and -1 below are accepted under the same condition.
    CreatureServices::moveQueueActive = [&] { return queue; };
    c->setMove(0);
    EXPECT_EQ(c->futureMove(), 1);
    EXPECT_EQ(log.count(CreatureEvent::SET_MOVE), 1);
    c->setMove(-2);
    EXPECT_EQ(c->futureMove(), -2);
    c->setMove(-1);
    EXPECT_FALSE(c->hasMove());
    // The accepted -2 and the clearing -1 together add just one event to the one counted above.
    EXPECT_EQ(log.count(CreatureEvent::SET_MOVE), 2);
}

// The seed makes the run repeatable, but the checks rest on ranges, not on exact draws. Both
// factors have an inclusive lower and an exclusive upper bound.
TEST_F(CreatureBattle, NpcMoveFactorsAndFallback) {
    eng::Random::global().seed(3);
    auto c = make(2, 1, 14);
    for (int i = 0; i < 50; ++i) {
        // Clearing the choice first makes hasMove below prove that this very round picked a move.
        c->setMove(-1);
        c->setNPCMove();
        EXPECT_GE(c->futureMovePower(), 0.5);
        EXPECT_LT(c->futureMovePower(), 1.0556);
        EXPECT_GE(c->futureMoveAccuracy(), 0.8);
        EXPECT_LT(c->futureMoveAccuracy(), 1.0);
        EXPECT_TRUE(c->hasMove());
    }
    // Only slot 1 usable: every draw ends there.
    for (int s : {0, 2, 3}) c->getMoves()[s]->pp = 0;
    for (int i = 0; i < 10; ++i) {
        c->setNPCMove();
        EXPECT_EQ(c->futureMove(), 1);
    }
    // Nothing usable: the choice stays as it was.
    c->getMoves()[1]->pp = 0;
    c->setMove(-1);
    c->setNPCMove();
    EXPECT_EQ(c->futureMove(), -1);
    EXPECT_FALSE(c->canMove());
    // Running out of usable moves also leaves the creature in forced rest, not merely without a
    // choice.
    EXPECT_EQ(c->resting(), CD::RESTING_FORCED);
}

// Follows one move from choice to completion, then the special and failing slots. The performing
// flag outlives doMove and is released by onMovePerformanceComplete, so whoever plays the move has
// to call that.
TEST_F(CreatureBattle, MoveLifeWithFlags) {
    auto attacker = make(1, 1, 14);
    EventLog log(*attacker);
    attacker->setMove(3);
    int asked = 0;
    // Passing -1 makes doMove use the stored choice, slot 3, whose move ID is 11. The callback
    // decides whether the move hits, must run once, and receives the null defender unchanged.
    bool ok = attacker->doMove(-1, nullptr, false, [&](CreatureData* a, CreatureData* d, MoveData* m) {
        ++asked;
        EXPECT_EQ(a, attacker.get());
        EXPECT_EQ(d, nullptr);
        EXPECT_EQ(m->moveID, 11);
        return false;
    });
    // The result says that the move was carried out, not that it hit: the callback answered false
    // and doMove still returns true.
    EXPECT_TRUE(ok);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(attacker->flags(), CD::FLAG_PERFORMING_MOVE);
    // Performing a move uses up the stored choice, so the next turn needs a new setMove.
    EXPECT_FALSE(attacker->hasMove());
    auto& perform = log.last(CreatureEvent::PERFORM_MOVE);
    EXPECT_FALSE(perform.at("hits").asBool());
    EXPECT_FALSE(perform.at("counter").asBool());
    EXPECT_EQ(attacker->getMoves()[3]->pp, 8);  // uses are never spent
    attacker->onMovePerformanceComplete(false);
    EXPECT_EQ(attacker->flags(), 0);
    EXPECT_EQ(log.last(CreatureEvent::DO_MOVE).at("move").asObject<MoveData>()->moveID, 11);

    log.clear();
    // With -2 the turn passes without a move: DO_MOVE carries null and no performing flag is left
    // to release.
    EXPECT_TRUE(attacker->doMove(-2, nullptr));
    EXPECT_TRUE(log.last(CreatureEvent::DO_MOVE).at("move").isNull());
    EXPECT_EQ(attacker->flags(), 0);
    EXPECT_THROW(attacker->doMove(9, nullptr), std::out_of_range);
    // The exception must not leave a flag behind, or the creature would stay busy with a move that
    // never began.
    EXPECT_EQ(attacker->flags(), 0);
    attacker->getMoves()[0]->pp = 0;
    log.clear();
    EXPECT_FALSE(attacker->doMove(0, nullptr));
    // A slot without pp fails with a single status change; neither PERFORM_MOVE nor DO_MOVE is
    // sent.
    EXPECT_EQ(log.types(), (std::vector<std::string>{CreatureEvent::CREATURE_STATUS_CHANGE}));
}

// Each row gives a starting status, the scripted draws and the expected result. The rows sit on
// the limits: sleep ends at 0.5 but not at 0.51, while ice holds at 0.5 and breaks at 0.49.
// Confusion takes two draws here, the first for hurting itself and the second for recovering.
TEST_F(CreatureBattle, StatusChecksStopOrLetGo) {
    struct Case {
        int status;
        std::vector<double> draws;
        bool moves;
        int statusAfter;
        std::string line;
    } cases[] = {
        {CD::STATUS_ASLEEP, {0.51}, false, CD::STATUS_ASLEEP, " is Asleep!"},
        {CD::STATUS_ASLEEP, {0.5}, true, 0, " awoke from it's Sleep"},
        {CD::STATUS_FROZEN, {0.5}, false, CD::STATUS_FROZEN, " is Frozen and cannot Move!"},
        {CD::STATUS_FROZEN, {0.49}, true, 0, " is no longer Frozen!"},
        {CD::STATUS_PARALYZED, {0.5}, false, CD::STATUS_PARALYZED, " is Paralyzed and cannot Move"},
        {CD::STATUS_CONFUSED, {0.4, 0.6}, true, 0, " is no longer Confused!"},
        {CD::STATUS_CONFUSED, {0.4, 0.3}, true, CD::STATUS_CONFUSED, ""},
        // Wakes, then stays frozen in the same turn.
        {CD::STATUS_ASLEEP | CD::STATUS_FROZEN, {0.1, 0.9}, false, CD::STATUS_FROZEN, " is Frozen and cannot Move!"},
    };
    for (auto& k : cases) {
        auto c = make(1, 3, 10);
        c->setStatusEffects(k.status);
        scriptDraws(k.draws);
        EventLog log(*c);
        // The generic lambda accepts whatever arguments the hit callback gets and makes each move
        // hit, so only the status decides the outcome.
        EXPECT_EQ(c->doMove(0, nullptr, false, [](auto...) { return true; }), k.moves) << k.line;
        EXPECT_EQ(c->statusEffects(), k.statusAfter) << k.line;
        // An empty line marks the row where confusion simply goes on, so there is no message to
        // compare.
        if (!k.line.empty()) {
            ASSERT_FALSE(log.lines.empty());
            EXPECT_EQ(log.lines.back(), "<ownerName>'s Vioness" + k.line);
        }
        // A stopped creature must be free at once. One that did move still holds its performing
        // flag until the completion call below.
        if (!k.moves) EXPECT_EQ(c->flags(), 0);
        c->onMovePerformanceComplete();
    }
    // Only the last row's labels are left, which shows that scriptDraws starts a new list. Their
    // order proves that sleep is checked before freezing.
    EXPECT_EQ(*drawLabels, (std::vector<std::string>{"sleepsnapout", "frozenbreakout"}));
}

// Confusion damage is a tenth of current health, rounded down: 100 gives 10, and 9 gives 0.
// Resistance drops from 50 to 45 with the first hit and stays put when the damage is 0.
TEST_F(CreatureBattle, ConfusedSelfHitAndFlinch) {
    auto wild = make(2, 3, 10);  // 100 health
    wild->isWild = true;
    wild->setResistance(50);
    wild->setStatusEffects(CD::STATUS_CONFUSED);
    scriptDraws({0.9});
    EventLog log(*wild);
    EXPECT_FALSE(wild->doMove(0, nullptr, false, [](auto...) { return true; }));
    EXPECT_EQ(log.lines.back(), "<ownerName>'s Vioness hurt itself in its confusion!");
    EXPECT_TRUE(wild->flags() & CD::FLAG_HEALTH_CHANGING);
    runTweens(0.6);
    EXPECT_EQ(wild->hp(), 90);
    EXPECT_EQ(wild->resistance(), 45);

    // With 9 health or less it hurts itself for 0 but still animates and loses its move.
    wild->setHp(9);
    scriptDraws({0.9});
    // The status is not set again, so this also shows that confusion survives a self-hit.
    EXPECT_FALSE(wild->doMove(0, nullptr));
    EXPECT_TRUE(wild->flags() & CD::FLAG_HEALTH_CHANGING);
    runTweens(0.6);
    EXPECT_EQ(wild->hp(), 9);
    EXPECT_EQ(wild->resistance(), 45);

    auto c = make(1, 3, 10);
    // Flinching costs a single turn: doMove clears the flag as it refuses the move, with no status
    // effect involved.
    c->flinchFlag = true;
    EventLog clog(*c);
    EXPECT_FALSE(c->doMove(0, nullptr));
    EXPECT_FALSE(c->flinchFlag);
    EXPECT_EQ(clog.lines.back(), "<ownerName>'s Vioness flinched after the previous move!");
}

// The return value is the damage really applied: 25 for a base of 20, which takes health from 100
// to 75. The critical callback sits on the attacker, while the message goes out through the
// target.
TEST_F(CreatureBattle, DecisiveBlowAndHitWhileStatusSlotBusy) {
    auto target = make(2, 3, 10);
    auto attacker = make(2, 3, 10);
    attacker->addTalent(4);  // Know the Enemy 1: 1.1
    int critical = 0;
    attacker->onCriticalHitBoosted = [&] { ++critical; };
    EventLog log(*target);
    auto move = std::make_shared<MoveData>(1);
    EXPECT_EQ(target->hitCreature(20, move, 0.95, attacker.get()), 25);
    EXPECT_EQ(critical, 1);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Decisive Blow"}));
    eng::TraceCapture trace;
    // The first hit is still running, so this one is dropped, not queued: it returns 0, leaves a
    // trace line, and health still ends at 75.
    EXPECT_EQ(target->hitCreature(10, move, 0.5, nullptr), 0);
    EXPECT_TRUE(trace.contains("error status tween was not null"));
    runTweens(0.6);
    EXPECT_EQ(target->hp(), 75);
    EXPECT_EQ(target->flags(), 0);
}

// Effort is earned by comparing stats with the defeated creature. Being equal or lower in a stat
// counts as training it, and false comes back only when ours is higher in all of them.
TEST_F(CreatureBattle, EffortValues) {
    auto trainer = make(2, 3, 10);
    EXPECT_EQ(trainer->meleeAttack(), 51);
    auto mine = make(1, 3, 10);
    auto same = make(1, 3, 10);
    EXPECT_TRUE(mine->addEffortValuesVs(*same));  // equal values train by 0 and still count
    EXPECT_EQ(mine->meleeAttackEffortValue(), 0);
    EXPECT_TRUE(mine->addEffortValuesVs(*trainer));  // trainer's attack 51 and defence 41 beat ours
    EXPECT_EQ(mine->meleeAttackEffortValue(), 0.1);
    // Above the defeated creature in every stat: nothing to learn.
    mine->addTalent(13);  // agility 57 against 55
    auto weak = make(1, 3, 10);
    weak->_battleSpeedEffect = weak->_battleMeleeAttackEffect = weak->_battleMeleeDefenseEffect =
        weak->_battleRangeAttackEffect = weak->_battleRangeDefenseEffect = weak->_battleSpecialAttackEffect = 0.5;
    EXPECT_FALSE(mine->addEffortValuesVs(*weak));

    CreatureData ev;
    ev.fromString("1||3|1|160|a||||||||f|9");  // melee attack 15, melee defence 9
    // An effort value of 15 lifts melee attack from 50 to 51, while 9 is too little to move melee
    // defence from 40.
    EXPECT_EQ(ev.meleeAttack(), 51);
    EXPECT_EQ(ev.meleeDefense(), 40);
    // Enough rounds to run into the upper limit of 500. Agility gets nothing from this way of
    // training.
    for (int i = 0; i < 6000; ++i) ev.addEffortValuesForItem(nullptr);
    EXPECT_EQ(ev.meleeAttackEffortValue(), 500);
    EXPECT_EQ(ev.agilityEffortValue(), 0);
}

// Battle factors multiply and have limits in both directions; battleComplete puts them back.
// Messages list the stats in a fixed order, whatever order the record was filled in.
TEST_F(CreatureBattle, BattleFactorsFallAndRise) {
    auto c = make(1, 3, 10);
    c->initForBattle();
    EventLog log(*c);
    auto fall = moveRecord();
    fall->meleeAttackMultiplier = 0.5;
    fall->speedChangeMultiplier = 0.5;
    fall->accuracyMultiplier = 0.5;
    // Halving 0.6 gives 0.3. From there the next halving is refused, and a move that changes
    // nothing else reports no effect.
    c->_battleMeleeAttackEffect = 0.6;
    c->hitCreatureWithStatisticffects(fall);
    EXPECT_EQ(c->_battleMeleeAttackEffect, 0.3);
    EXPECT_EQ(log.lines.back(), "<ownerName>'s Vioness Melee Attack, Speed and Accuracy fell");
    EXPECT_EQ(log.last(CreatureEvent::CREATURE_DO_STAT_FALL).at("stats").asList().size(), 3u);
    EXPECT_EQ(c->flags(), CD::FLAG_DOING_STAT_FALL);
    runTweens(1.05);
    EXPECT_EQ(c->flags(), 0);
    auto only = moveRecord();
    only->meleeAttackMultiplier = 0.5;
    c->hitCreatureWithStatisticffects(only);  // cannot fall further, power 0
    EXPECT_EQ(log.lines.back(), "The move had no effect!");

    auto rise = moveRecord();
    rise->speedChangeMultiplier = 1.5;
    rise->meleeAttackMultiplier = 1.5;
    // Both factors would reach 1.25 * 1.5 = 1.875. Speed is held at 1.5 while melee attack keeps
    // the full value, so the upper limits differ by stat.
    c->_battleSpeedEffect = 1.25;
    c->_battleMeleeAttackEffect = 1.25;
    c->applyMoveBenefits(rise);
    EXPECT_EQ(c->_battleSpeedEffect, 1.5);
    EXPECT_EQ(c->_battleMeleeAttackEffect, 1.875);
    EXPECT_EQ(log.lines.back(), "Vioness Melee Attack and Speed rose!");
    runTweens(2.9);
    // The rise keeps its flag far longer than the fall did: still set after 2.9, gone by 3.1,
    // against 1.05 above.
    EXPECT_EQ(c->flags(), CD::FLAG_DOING_STAT_RAISE);
    runTweens(0.2);
    EXPECT_EQ(c->flags(), 0);
    // The base speed of 30 times 1.5 gives 45.
    EXPECT_EQ(c->speed(), 45);
    c->battleComplete();
    EXPECT_EQ(c->speed(), 30);
}

// Six chances are drawn in a fixed order, even those the move does not set. Seeding comes from the
// leech values and needs no draw.
TEST_F(CreatureBattle, StatusInflictionDrawsAndSeeding) {
    auto c = make(1, 3, 10);
    auto move = moveRecord();
    move->leechValue = 6;
    move->leechTurns = 3;
    move->poisonPercent = 0.3;
    // The low 0.2 falls to paralysis, which this move does not cause. If the order slipped by one,
    // poison would get it, pass its 0.3 chance and break the status check.
    scriptDraws({0.9, 0.9, 0.2, 0.9, 0.9, 0.9});  // flinch, freeze, paralyse, poison, sleep, burn
    EventLog log(*c);
    c->hitCreatureWithStatusEffects(nullptr, move);
    EXPECT_EQ(*drawLabels, (std::vector<std::string>{"toflinch", "tofreeze", "toparalyze", "topoison", "tosleep",
                                                     "toburn"}));
    EXPECT_EQ(c->statusEffects(), CD::STATUS_SEEDED);
    EXPECT_EQ(log.last(CreatureEvent::CREATURE_DO_SEEDED).at("firstTime").asBool(), true);
    EXPECT_EQ(c->flags(), CD::FLAG_DOING_STATUS_SEEDED);
    runTweens(1.05);
    EXPECT_EQ(c->flags(), 0);

    // Three turns: the amount on the next two turn ends, then the seeding ends.
    const int start = c->hp();
    for (int turn = 0; turn < 3; ++turn) {
        c->handleStatusEffect(CD::STATUS_SEEDED);
        // The health change has to finish before the next turn end, because a new one is refused
        // while another is running.
        runTweens(0.6);
    }
    // Two turn ends at 6 each make 12; the third takes nothing and only closes the seeding.
    EXPECT_EQ(c->hp(), start - 12);
    EXPECT_EQ(c->statusEffects(), 0);
    EXPECT_TRUE(log.last(CreatureEvent::CREATURE_DO_SEEDED).at("completed").asBool());

    // Seeded as read back from a save (no turns kept): it ends at the next turn end.
    c->setStatusEffects(CD::STATUS_SEEDED);
    c->handleStatusEffect(CD::STATUS_SEEDED);
    EXPECT_EQ(c->statusEffects(), 0);

    // Burn and poison take 4 per turn, down to 0.
    c->setHp(3);
    c->makeCreatureBurned();
    // A creature that already burns cannot be set on fire again, and the caller learns this from
    // the result.
    EXPECT_FALSE(c->makeCreatureBurned());
    c->handleStatusEffect(CD::STATUS_BURNED);
    runTweens(0.6);
    EXPECT_EQ(c->hp(), 0);
}

// Leaving a battle drops what belongs to that battle, confusion and flinching, while sleep and
// poison stay with the creature.
TEST_F(CreatureBattle, BattleEndClearsConfusionOnly) {
    auto c = make(1, 3, 10);
    c->initForBattle();
    c->setStatusEffects(CD::STATUS_CONFUSED | CD::STATUS_ASLEEP | CD::STATUS_POISONED);
    c->flinchFlag = true;
    c->battleComplete();
    EXPECT_EQ(c->statusEffects(), CD::STATUS_ASLEEP | CD::STATUS_POISONED);
    EXPECT_FALSE(c->flinchFlag);
    EXPECT_FALSE(c->inBattle());

    auto foe = make(2, 3, 10);
    foe->setHp(1);
    foe->initOpponentCreatureForBattle();
    EXPECT_EQ(foe->hp(), 100);
    // Health jumps from 1 to full at once without a health flag. Resistance fills over time, so
    // its final value can be read only after the tween.
    EXPECT_EQ(foe->flags(), CD::FLAG_RESISTANCE_CHANGING);
    runTweens(0.25);
    EXPECT_EQ(foe->resistance(), 100);
}
