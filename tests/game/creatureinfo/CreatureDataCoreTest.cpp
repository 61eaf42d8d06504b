// Identity, stats, health, energy, resistance, busy flags, fainting and the full restore.
#include "game/creatureinfo/CreatureTestWorld.h"

#include "engine/core/Log.h"
#include "moves/MoveData.h"

using namespace creaturetest;
using CD = CreatureDataBase;

namespace {
// Keeps these cases apart from the battle suite and adds no state of its own. Many of them check
// flags both before and after runTweens, because a change marks the creature busy first and frees
// it when its time has run.
class CreatureCore : public CreatureTest {};
}  // namespace

// The new name is compared with the one shown, so passing the species name to an unnamed creature
// changes nothing. The text "null" counts as having no name.
TEST_F(CreatureCore, NameFallsBackToSpeciesAndSettingItUnchangedSendsNothing) {
    auto c = make(1, 3, 10);
    EventLog log(*c);
    EXPECT_EQ(c->name(), "Vioness");
    c->setName("Vioness");
    EXPECT_EQ(log.count(CreatureEvent::CREATURE_CHANGE), 0);
    c->setName("null");
    EXPECT_EQ(c->name(), "Vioness");
    c->setName("Rex");
    EXPECT_EQ(c->name(), "Rex");
    // Two events for the last two calls, although "null" left the visible name as it was.
    EXPECT_EQ(log.count(CreatureEvent::CREATURE_CHANGE), 2);
}

// Stats are worked out on each read: the boost hook is installed after the creature exists and
// still takes effect at once.
TEST_F(CreatureCore, StatsFollowSpeciesLevelAndOwnerBoost) {
    // A base of 50 with 2 per level and the factor 1.001 is 56 at level 3.
    auto player = make(1, 1, 3);
    EXPECT_EQ(player->baseMeleeAttack(), 56);
    EXPECT_EQ(player->meleeAttack(), 56);
    // A trainer's creature gets 1 on attack and defence; the player's gets its running boost.
    auto trainer = make(2, 3, 10);
    EXPECT_EQ(trainer->meleeAttack(), 51);
    auto mine = make(1, 3, 10);
    EXPECT_EQ(mine->meleeAttack(), 50);
    CreatureServices::attackBoost = [] { return 20.0; };
    // The boost of 20 is added to 50. It raises melee and range attack but leaves defence and
    // speed alone.
    EXPECT_EQ(mine->meleeAttack(), 70);
    EXPECT_EQ(mine->rangeAttack(), 65);
    EXPECT_EQ(mine->meleeDefense(), 40);
    EXPECT_EQ(mine->speed(), 30);
    EXPECT_EQ(mine->maxHP(), 100);  // 90 + 1 per level, no growth factor
    EXPECT_EQ(mine->maxEnergy(), 100);
    EXPECT_EQ(mine->specialDefense(), 0);
}

// Adding a flag is silent; only removing one that was really set is announced.
TEST_F(CreatureCore, RemoveFlagAnnouncesOnlyRealChanges) {
    auto c = make(1, 3, 10);
    EventLog log(*c);
    c->addFlag(CD::FLAG_BEING_HIT | CD::FLAG_BEING_SWAPPED);
    // Flags are bits, not counters: adding this one twice still takes a single removal to clear
    // it.
    c->addFlag(CD::FLAG_BEING_HIT);
    EXPECT_EQ(log.count(CreatureEvent::CREATURE_STATUS_CHANGE), 0);
    c->removeFlag(CD::FLAG_BEING_CAUGHT);
    EXPECT_EQ(log.count(CreatureEvent::CREATURE_STATUS_CHANGE), 0);
    c->onFinishBeingHit();
    EXPECT_EQ(log.count(CreatureEvent::CREATURE_STATUS_CHANGE), 1);
    EXPECT_EQ(c->flags(), CD::FLAG_BEING_SWAPPED);
}

TEST_F(CreatureCore, StatusArrayPutsSeededBeforeBurned) {
    auto c = make(1, 3, 10);
    c->setStatusEffects(CD::STATUS_BURNED | CD::STATUS_SEEDED | CD::STATUS_CONFUSED);
    // Going by rising bit value would put 32 before 64, so the array follows its own order and
    // callers must not expect it sorted.
    EXPECT_EQ(c->getStatusEffectsAsArray(), (std::vector<int>{1, 64, 32}));
}

// A refused heal returns false and sends nothing, so callers can tell that no tween was started.
TEST_F(CreatureCore, HealRefusesAtFullOrZeroAndSnapsToMaximum) {
    auto c = make(1, 3, 10);  // 100 max
    EventLog log(*c);
    EXPECT_FALSE(c->healCreature(10));
    c->setHp(50);
    // Drops whatever the setup sent, so the empty list below speaks for the refused heal alone.
    log.clear();
    EXPECT_FALSE(c->healCreature(0));
    EXPECT_TRUE(log.types().empty());

    // 1.5 short of the maximum ends at the maximum.
    EXPECT_TRUE(c->healCreature(48.5));
    EXPECT_TRUE(c->flags() & CD::FLAG_HEALTH_CHANGING);
    eng::TraceCapture trace;
    // Only one health change may run at a time; the second call is turned away and the first still
    // reaches its goal.
    EXPECT_FALSE(c->healCreature(1));
    EXPECT_TRUE(trace.contains("Error health tween already in motion!"));
    runTweens(0.6);
    EXPECT_EQ(c->hpFull(), 100);
    EXPECT_EQ(c->flags(), 0);
    auto& end = log.last(CreatureEvent::CREATURE_HEALTH_CHANGE);
    EXPECT_EQ(end.at("hp").asNumber(), 100);
    EXPECT_EQ(end.at("percent").asNumber(), 1);
}

// Fainting runs in two stages: health reaches 0 and the faint starts, then about two time units
// later it completes. Forced rest and the loss of status effects already apply at the first stage.
TEST_F(CreatureCore, HitToZeroFaintsOnceWithFlagSequence) {
    auto c = make(1, 3, 10);
    c->setStatusEffects(CD::STATUS_POISONED);
    EventLog log(*c);
    // The result is the full 500, not cut down to the 100 health that was there.
    EXPECT_EQ(c->hitCreature(500, nullptr, 0.5, nullptr), 500);
    EXPECT_EQ(c->flags(), CD::FLAG_HEALTH_CHANGING);
    runTweens(0.55);
    EXPECT_EQ(c->hp(), 0);
    EXPECT_EQ(c->resting(), CD::RESTING_FORCED);
    EXPECT_EQ(c->statusEffects(), 0);
    // The faint flag is already set when the health flag goes, so the creature is not seen as free
    // in between.
    EXPECT_EQ(c->flags(), CD::FLAG_BEING_FAINTING);
    EXPECT_EQ(log.count(CreatureEvent::CREATURE_FAINT_STARTED), 1);
    EXPECT_EQ(log.count(CreatureEvent::CREATURE_FAINT), 0);
    runTweens(2.05);
    EXPECT_EQ(c->flags(), 0);
    // The first status change comes from releasing the health flag, the second from releasing the
    // faint flag after CREATURE_FAINT.
    EXPECT_EQ(log.only({CreatureEvent::CREATURE_FAINT_STARTED, CreatureEvent::CREATURE_FAINT,
                        CreatureEvent::CREATURE_STATUS_CHANGE}),
              (std::vector<std::string>{CreatureEvent::CREATURE_FAINT_STARTED, CreatureEvent::CREATURE_STATUS_CHANGE,
                                        CreatureEvent::CREATURE_FAINT, CreatureEvent::CREATURE_STATUS_CHANGE}));
    // Already resting: another hit to 0 does not faint again.
    log.clear();
    // Giving health back does not end the forced rest, and that rest is what keeps the second
    // faint from starting.
    c->setHp(5);
    c->hitCreature(9, nullptr, 0.5, nullptr);
    runTweens(3);
    EXPECT_EQ(log.count(CreatureEvent::CREATURE_FAINT_STARTED), 0);
}

// The restored values can be read straight away, while the health flag stays up for the length of
// the animation. Code waiting for a free creature must wait for the flag, not for the value.
TEST_F(CreatureCore, MakePerfectShowsMaximumAtOnceAndClearsFlagWhenTimeRuns) {
    auto c = make(1, 3, 10);
    c->setHp(10);
    c->setEnergy(20);
    c->setResting(CD::RESTING_FORCED);
    c->getMoves()[0]->pp = 1;
    c->makePerfect();
    EXPECT_EQ(c->hp(), 100);
    EXPECT_EQ(c->energy(), 100);
    EXPECT_EQ(c->resting(), 0);
    EXPECT_EQ(c->getMoves()[0]->pp, 10);
    EXPECT_TRUE(c->flags() & CD::FLAG_HEALTH_CHANGING);
    runTweens(0.6);
    EXPECT_EQ(c->flags(), 0);
    EXPECT_EQ(c->hp(), 100);
}

// Energy moves by short tweens and is kept between 0 and the maximum of 100.
TEST_F(CreatureCore, EnergyChanges) {
    auto c = make(1, 3, 10);
    c->setEnergy(0);
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        c->restoreBetweenMoveEnergy();
        EXPECT_TRUE(c->flags() & CD::FLAG_ENERGY_CHANGING);
        runTweens(0.15);
        seen.push_back(c->energy());
    }
    // Each call restores 14 of the 100.
    EXPECT_EQ(seen, (std::vector<int>{14, 28, 42}));
    EXPECT_EQ(c->flags(), 0);

    // Past the maximum stops at 100 and lets go of the talent flag at once.
    c->addFlag(CD::FLAG_ENERGY_CHANGING_TALENT);
    c->addEnergy(500);
    EXPECT_EQ(c->flags() & CD::FLAG_ENERGY_CHANGING_TALENT, 0);
    runTweens(0.15);
    EXPECT_EQ(c->energy(), 100);
    c->takeEnergy(130);
    runTweens(0.15);
    EXPECT_EQ(c->energy(), 0);
    // Taking nothing starts no tween, so no flag is raised.
    c->takeEnergy(0);
    EXPECT_EQ(c->flags(), 0);
}

// The setter stores a negative value as it is. Reading the percentage sets it back to 0, so the
// order of the last three checks matters.
TEST_F(CreatureCore, ResistanceChangesAndNegativeRepair) {
    auto c = make(2, 3, 10);  // max resistance 100
    EventLog log(*c);
    c->addResistance(c->maxResistance());
    EXPECT_EQ(c->flags(), CD::FLAG_RESISTANCE_CHANGING);
    runTweens(0.25);
    EXPECT_EQ(c->resistance(), 100);
    EXPECT_EQ(c->flags(), 0);
    EXPECT_EQ(log.last(CreatureEvent::CREATURE_RESISTANCE_CHANGE).at("newResistance").asNumber(), 100);
    c->setResistance(-30);
    EXPECT_EQ(c->resistance(), -30);
    EXPECT_EQ(c->getResistanceAsPercentage(), 0);
    EXPECT_EQ(c->resistance(), 0);
}

// Setting RESTING_NONE on a creature already awake still refills energy and pp and clears its
// status, but sends no event. A real change of rest sends two, the rest event first.
TEST_F(CreatureCore, RestZeroRefillsSilentlyWhenAlreadyAwake) {
    auto c = make(1, 3, 10);
    c->setEnergy(10);
    c->setStatusEffects(CD::STATUS_ASLEEP);
    c->getMoves()[0]->pp = 2;
    EventLog log(*c);
    c->setResting(CD::RESTING_NONE);
    EXPECT_EQ(c->energy(), 100);
    EXPECT_EQ(c->statusEffects(), 0);
    EXPECT_EQ(c->getMoves()[0]->pp, 10);
    EXPECT_TRUE(log.types().empty());
    c->setResting(CD::RESTING_VOLUNTARY);
    EXPECT_EQ(log.types(), (std::vector<std::string>{CreatureEvent::CREATURE_REST_STATUS_CHANGE,
                                                     CreatureEvent::CREATURE_CHANGE}));
}
