// Experience table, levels, experience gains, level-ups, evolution, known moves and the creature
// save string.
#include "game/creatureinfo/CreatureTestWorld.h"

#include "creatureinfo/talents/TalentRecord.h"
#include "engine/core/Log.h"
#include "moves/MoveData.h"

using namespace creaturetest;
using CD = CreatureDataBase;

namespace {
// Puts creatures through experience gains, level-ups, evolution, move learning and saving, then
// checks the values, events and traces that result. An EventLog records only what happens after it
// is attached, so it is created before the step under test. addXP spreads its gain over an
// animation, so runTweens must advance time before the final total can be read. On the save side,
// toString returns packed text while fromString expects it already unpacked, and fieldsOf bridges
// the two by unpacking and splitting a record so that single fields can be compared.
class CreatureGrowth : public CreatureTest {};

// Unpacks the record first, then cuts it at each bar. Empty fields are kept, so a position in the
// result is the zero-based field number.
std::vector<std::string> fieldsOf(const std::string& aPacked) {
    std::vector<std::string> out;
    std::string text = Compressor::UnCompress(aPacked), cur;
    for (char ch : text) {
        if (ch == '|') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    // The last field has no bar after it, so it is added here. Even empty text therefore yields
    // one empty field.
    out.push_back(cur);
    return out;
}
}  // namespace

TEST_F(CreatureGrowth, ExperienceTableAndLevels) {
    const auto& t = CD::XPFORLEVELS_NORMAL();
    // An entry's index is its level minus one: index 4 holds 160, the total at which level 5
    // begins.
    EXPECT_EQ(std::vector<int>(t.begin(), t.begin() + 10),
              (std::vector<int>{0, 1, 14, 58, 160, 349, 661, 1134, 1810, 2733}));
    EXPECT_EQ(t[97], 11235983);
    EXPECT_EQ(t[98], 11646656);
    EXPECT_EQ(t[99], 12067941);

    CreatureData c;
    // The pairs sit on either side of a threshold: 13 is one short of level 3 at 14, and 12067940
    // one short of level 100. Totals beyond the table stay at level 100.
    struct Case { int xp, level; } cases[] = {{-50, 1}, {0, 1}, {13, 2}, {14, 3}, {12067940, 99}, {12067941, 100}, {20000000, 100}};
    for (auto& k : cases) {
        c.setXp(k.xp);
        EXPECT_EQ(c.level(), k.level) << k.xp;
    }
    c.setXp(-50);  // a damaged value: level 1, nothing towards the next
    EXPECT_EQ(c.percentageToNext(), 0);
    c.setLevel(5);
    EXPECT_EQ(c.xp(), 160);
    EXPECT_EQ(c.xpToNext(), 349 - 160);
    // Integer division makes the half step 94 of 189, which is why the expected share is 0.497 and
    // not 0.5.
    c.setXp(160 + (349 - 160) / 2);
    EXPECT_NEAR(c.percentageToNext(), 0.497, 0.001);
    c.setLevel(100);
    EXPECT_EQ(c.xpToNext(), 0);
    EXPECT_EQ(c.percentageToNext(), 0);
}

TEST_F(CreatureGrowth, ExperienceForDefeating) {
    auto c = make(2, 1, 10);  // species multiplier 60
    EXPECT_EQ(c->getXPForDefeating(true), 144);
    // Passing false pays half as much again: 144 x 1.5 = 216.
    EXPECT_EQ(c->getXPForDefeating(false), 216);
    c->setLevel(2);
    EXPECT_EQ(c->getXPForDefeating(true), 50);
}

TEST_F(CreatureGrowth, BoostedGainAnimatesWithFlagAndStopsAtTableEnd) {
    CreatureServices::xpBoost = [] { return 1.5; };
    auto c = make(1, 3, 50);
    const int start = c->xp();
    EventLog log(*c);
    c->addXP(100);
    auto& begin = log.last(CreatureEvent::CREATURE_XP_CHANGE_START);
    // The start event carries the boosted total, 100 x 1.5 = 150, and separately the 50 that the
    // boost added.
    EXPECT_EQ(begin.at("amount").asNumber(), 150);
    EXPECT_EQ(begin.at("boostAmount").asNumber(), 50);
    EXPECT_EQ(c->boostedAmount, 50);
    EXPECT_EQ(c->flags(), CD::FLAG_XP_CHANGING);
    // Half a second lands in the middle of the animation, so the total lies strictly between start
    // and end. The further 0.6 seconds carry it past the end.
    runTweens(0.5);
    EXPECT_GT(c->xp(), start);
    EXPECT_LT(c->xp(), start + 150);
    EXPECT_EQ(c->flags(), CD::FLAG_XP_CHANGING);
    runTweens(0.6);
    EXPECT_EQ(c->xp(), start + 150);
    EXPECT_EQ(c->flags(), 0);
    // The end saves, then lets go of the flag.
    auto tail = log.only({CreatureEvent::CREATURE_CHANGE, CreatureEvent::CREATURE_STATUS_CHANGE});
    // Stops the test here if there are too few events, because the next line indexes two from the
    // end.
    ASSERT_GE(tail.size(), 2u);
    EXPECT_EQ(tail[tail.size() - 2], CreatureEvent::CREATURE_CHANGE);
    EXPECT_EQ(tail.back(), CreatureEvent::CREATURE_STATUS_CHANGE);

    // Only 10 points are left while the boosted gain is 150, so the total has to stop at the last
    // table entry.
    c->setXp(c->maxXP() - 10);
    c->addXP(100);
    runTweens(1.1);
    EXPECT_EQ(c->xp(), 12067941);
    log.clear();
    c->addXP(100);  // level 100: nothing
    EXPECT_TRUE(log.types().empty());
}

TEST_F(CreatureGrowth, GainRefusedWhileStatusSlotBusy) {
    auto c = make(1, 3, 10);
    c->hitCreature(5, nullptr, 0.5, nullptr);  // the hit animation holds the status slot
    c->learnThisMove = 7;
    eng::TraceCapture trace;
    c->addXP(100);
    c->addXPLight(100);
    // One trace line per refused call: both the animated and the light gain check the slot.
    EXPECT_EQ(trace.lines().size(), 2u);
    EXPECT_TRUE(trace.contains("Error - Status tween is active!!"));
    // The pending move offer is cleared even though the gain itself was refused.
    EXPECT_EQ(c->learnThisMove, 0);
    EXPECT_TRUE(BattleEngineBase::XP_CHANGES.empty());
    // Outlasts the half-second hit animation, which frees the status slot for the gains below.
    runTweens(0.6);
    c->addXPLight(30);
    c->addXPLight(12.5);
    // Light gains add up under one key until they are collected: 30 + 12.5 = 42.5.
    EXPECT_EQ(BattleEngineBase::XP_CHANGES.at("1"), 42.5);
}

TEST_F(CreatureGrowth, LevelUpAcrossTwoLevelsOffersFinalLevelsMoveOnly) {
    auto c = make(1, 1, 7);
    EventLog log(*c);
    // Health is set low so that the full restore on level-up can be seen.
    c->setHp(1);
    c->setXp(CD::XPFORLEVELS_NORMAL()[8]);  // straight to level 9 (skips 8)
    // Crossing two thresholds in one call still sends a single level-up event.
    EXPECT_EQ(log.count(CreatureEvent::CREATURE_LEVEL_UP), 1);
    EXPECT_EQ(c->learnThisMove, 9);
    EXPECT_EQ(c->hp(), c->maxHP());  // not resting: fully restored
    EXPECT_FALSE(c->doEvolveCreature);

    // A resting creature keeps its health; an opponent never levels up.
    c->setResting(CD::RESTING_VOLUNTARY);
    c->setHp(3);
    c->setXp(CD::XPFORLEVELS_NORMAL()[9]);
    EXPECT_EQ(c->hp(), 3);
    auto foe = make(2, 1, 7);
    EventLog foeLog(*foe);
    foe->setXp(CD::XPFORLEVELS_NORMAL()[8]);
    EXPECT_EQ(foeLog.count(CreatureEvent::CREATURE_LEVEL_UP), 0);
    EXPECT_EQ(foe->learnThisMove, 0);
}

TEST_F(CreatureGrowth, EvolutionDueOutsideAndInsideBattle) {
    auto c = make(1, 1, 15);
    EventLog log(*c);
    // Index 15 is the start of level 16, the level at which this species evolves.
    c->setXp(CD::XPFORLEVELS_NORMAL()[15]);
    EXPECT_TRUE(c->doEvolveCreature);
    ASSERT_EQ(log.count(CreatureEvent::CREATURE_EVOLVING), 1);
    EXPECT_EQ(log.last(CreatureEvent::CREATURE_EVOLVING).at("c").asObject<CreatureDataBase>().get(), c.get());

    auto b = make(1, 1, 15);
    EventLog blog(*b);
    // Must come before the experience change: being in battle is what turns the immediate evolving
    // event into a waiting one.
    b->initForBattle();
    b->setXp(CD::XPFORLEVELS_NORMAL()[15]);
    EXPECT_TRUE(b->doEvolveCreature);
    EXPECT_TRUE(b->waitingToEvolve());
    EXPECT_EQ(blog.count(CreatureEvent::CREATURE_EVOLVING), 0);
    // Ending the battle releases the evolution that was held back, and the event is sent once.
    b->battleComplete();
    EXPECT_EQ(blog.count(CreatureEvent::CREATURE_EVOLVING), 1);
}

TEST_F(CreatureGrowth, EvolveKeepsOwnNameOrTakesNewSpeciesName) {
    auto plain = make(1, 1, 16);
    plain->setZenthiPoints(4);
    EventLog log(*plain);
    plain->evolveCreature();
    EXPECT_EQ(plain->breed(), 2);
    // No name of its own was set, so the creature takes the new species' name.
    EXPECT_EQ(plain->name(), "Purrpetal");
    // The evolution points are used up, and maximum health is then taken from the new species at
    // the unchanged level 16.
    EXPECT_EQ(plain->zenthiPoints(), 0);
    EXPECT_EQ(plain->maxHP(), CreatureLibrary::ref->getCreature(2)->getHPForLevel(16));
    EXPECT_EQ(log.only({CreatureEvent::CREATURE_EVOLVED, CreatureEvent::CREATURE_CHANGE}),
              (std::vector<std::string>{CreatureEvent::CREATURE_EVOLVED, CreatureEvent::CREATURE_CHANGE}));
    auto named = make(1, 1, 16);
    named->setName("Fluffy");
    named->evolveCreature();
    EXPECT_EQ(named->name(), "Fluffy");
    // A species that does not evolve stays.
    named->evolveCreature();
    EXPECT_EQ(named->breed(), 2);
}

TEST_F(CreatureGrowth, StartingMovesAndLearning) {
    auto c = make(1, 1, 14);  // learns 1,2 at 1; 5 at 5; 9 at 9; 11 at 14
    std::vector<int> ids;
    for (auto& m : c->getMoves()) ids.push_back(m->moveID);
    // Five moves are learnable by level 14 but four are held, so the oldest, move 1, drops out.
    EXPECT_EQ(ids, (std::vector<int>{2, 5, 9, 11}));
    EXPECT_EQ(c->getMoves()[3]->pp, 8);

    eng::TraceCapture trace;
    auto none = make(1, 12, 5);
    ASSERT_EQ(none->getMoves().size(), 1u);
    // A species with nothing to learn by this level falls back to move 1 and leaves a trace, so
    // the list is not empty.
    EXPECT_EQ(none->getMoves()[0]->moveID, 1);
    EXPECT_TRUE(trace.contains("Creature id 12 had no moves at level 5"));

    EventLog log(*none);
    // Only slot 0 is filled, so learning into slot 1 extends the list instead of replacing a move.
    none->learnMove(9, 1);
    ASSERT_EQ(none->getMoves().size(), 2u);
    EXPECT_EQ(none->getMoves()[1]->pp, 5);
    EXPECT_EQ(log.types(), (std::vector<std::string>{CreatureEvent::CREATURE_LEARNT_MOVE,
                                                     CreatureEvent::CREATURE_CHANGE}));
    EXPECT_THROW(none->learnMove(77, 0), std::runtime_error);
}

TEST_F(CreatureGrowth, KnownMoveStrings) {
    MoveData m(5);
    EXPECT_EQ(m.pp, 25);
    EXPECT_EQ(m.name(), "Scratch");
    EXPECT_EQ(m.toString(), "5@25");
    // The result tells whether any uses were added: false at the full 25, true from 20, where
    // adding 100 is capped at 25.
    EXPECT_FALSE(m.addToPP(3));
    m.pp = 20;
    EXPECT_TRUE(m.addToPP(100));
    EXPECT_EQ(m.pp, 25);
    m.setMoveFromString("11@3");
    EXPECT_EQ(m.moveID, 11);
    EXPECT_EQ(m.pp, 3);
    m.setMoveFromString("garbage");
    // Unreadable text leaves the move as it was, whereas a well-formed entry with an unknown id
    // throws.
    EXPECT_EQ(m.moveID, 11);
    EXPECT_THROW(m.setMoveFromString("99@4"), std::runtime_error);  // no move 99
    MoveData empty(1, 0);
    empty.pp = 0;
    EXPECT_THROW(empty.toString(), std::runtime_error);
    MoveData unknown(99);
    // Constructing a move with an unknown id does not throw; its maximum falls back to 10.
    EXPECT_EQ(unknown.maxPP(), 10);
}

TEST_F(CreatureGrowth, SaveStringReadsBackToAnEqualRecord) {
    auto a = make(1, 1, 23);
    a->setId(37);
    // The name contains the field separator on purpose. It survives because the name is compressed
    // on its own before it goes into the record.
    a->setName("Odd|name, with <> and é");
    a->setHp(41.7);
    a->setStatusEffects(CD::STATUS_BURNED | CD::STATUS_SEEDED);
    a->setResistance(-12);  // after bait, below 0
    a->setHomeRanch(3);
    a->setZenthiPoints(2);
    a->getMoves()[1]->pp = 1;
    a->addTalent(4);
    a->addTalent(4);
    a->addTalent(10);
    a->setResting(CD::RESTING_VOLUNTARY);
    const std::string packed = a->toString();

    auto b = std::make_shared<CreatureData>();
    b->fromString(Compressor::UnCompress(packed));
    auto fa = fieldsOf(packed), fb = fieldsOf(b->toString());
    // Guards the fixed indexes used below, up to field 29.
    ASSERT_EQ(fa.size(), 30u);
    fa[20] = fb[20] = "";  // the save time is stamped afresh
    EXPECT_EQ(fa, fb);
    EXPECT_EQ(b->name(), "Odd|name, with <> and é");
    EXPECT_EQ(b->id(), 37);
    // Health is saved as a whole number, so 41.7 comes back as 41.
    EXPECT_EQ(b->hp(), 41);
    EXPECT_EQ(b->level(), 23);
    EXPECT_EQ(b->getTalentCount(4), 2);
    // The talent factors must match too, not just the counts they are derived from.
    EXPECT_EQ(b->_talentCriticalHitEffector, a->_talentCriticalHitEffector);
    EXPECT_EQ(b->meleeDefense(), a->meleeDefense());
    EXPECT_EQ(b->getMoves()[1]->pp, 1);
    // Each talent is written as id, comma, count and a closing bar, so two points in talent 4
    // become "4,2|".
    EXPECT_EQ(Compressor::UnCompress(fa[29]), "4,2|10,1|");
    EXPECT_EQ(fa[28], "");  // personality: always empty

    // Packing drops leading asterisks of a name.
    a->setName("**Star");
    CreatureData star;
    star.fromString(Compressor::UnCompress(a->toString()));
    EXPECT_EQ(star.name(), "Star");
}

TEST_F(CreatureGrowth, SaveStringFieldOrderAndNegativeNumbers) {
    auto a = make(1, 3, 10);
    CreatureData probe;
    // Fields 19 and 20 are speed and agility effort values, in that order.
    probe.fromString("1||3|1|0|a|||||||" + Compressor::Compress("1@10") + "|0|0|0|0|0|u|7");
    // The count above starts at one; in fieldsOf terms these are indexes 18 and 19. Numbers are in
    // base 36 and these two are stored in tenths: "u" is 30, giving 3.0, and "7" gives 0.7.
    EXPECT_EQ(probe.speedEffortValue(), 3.0);
    EXPECT_EQ(probe.agilityEffortValue(), 0.7);
    CreatureData neg;
    neg.fromString("-z||3|1|0|-1f");
    // The minus sign stands before the base 36 digits: "-z" is -35, and "-1f" is -(36 + 15) = -51.
    EXPECT_EQ(neg.id(), -35);
    EXPECT_EQ(neg.hp(), -51);
    auto f = fieldsOf(neg.toString());
    EXPECT_EQ(f[0], "-z");
    EXPECT_EQ(f[5], "-1f");
}

TEST_F(CreatureGrowth, MissingFieldsReadAsZeroOrEmpty) {
    CreatureData c;
    // The text ends after the move list at index 12, so every later field is absent. "e8" is 14 x
    // 36 + 8 = 512 and "2s" is 2 x 36 + 28 = 100. A hash separates the moves.
    c.fromString("5|" + Compressor::Compress("Pip") + "|3|1|e8|2s|1|2|3|4|5|0|" + Compressor::Compress("1@9#5@2"));
    EXPECT_EQ(c.id(), 5);
    EXPECT_EQ(c.name(), "Pip");
    EXPECT_EQ(c.xp(), 512);
    EXPECT_EQ(c.hp(), 100);
    EXPECT_EQ(c.resting(), 0);
    EXPECT_EQ(c.homeRanch(), 0);
    EXPECT_EQ(c.getUsedTalentPoints(), 0);
    ASSERT_EQ(c.getMoves().size(), 2u);
    EXPECT_EQ(c.getMoves()[1]->pp, 2);
    // Even the empty text gives a creature with moves that saves.
    CreatureData blank;
    blank.fromString("");
    EXPECT_FALSE(blank.getMoves().empty());
    EXPECT_FALSE(blank.toString().empty());
}

TEST_F(CreatureGrowth, UnknownOrSpentMovesDoNotLoseTheCreature) {
    eng::TraceCapture trace;
    CreatureData c;
    // Move 99 is unknown, the second entry is unreadable, move 5 has no uses left.
    c.fromString("8||3|1|e8|a|||||||" + Compressor::Compress("99@4#x#5@0"));
    // Loading skips the entries it can't use instead of failing, and a move with no uses left
    // still counts as known.
    ASSERT_EQ(c.getMoves().size(), 1u);
    EXPECT_EQ(c.getMoves()[0]->moveID, 5);
    EXPECT_EQ(c.getMoves()[0]->pp, 0);
    EXPECT_TRUE(trace.contains("Move is null: 99"));
    const std::string saved = c.toString();
    ASSERT_FALSE(saved.empty());
    // The spent move is written with its 0, so saving and loading again neither drops nor refills
    // it.
    EXPECT_EQ(Compressor::UnCompress(fieldsOf(saved)[12]), "5@0");
    CreatureData back;
    back.fromString(Compressor::UnCompress(saved));
    EXPECT_EQ(back.id(), 8);
    EXPECT_EQ(back.getMoves()[0]->moveID, 5);

    // Nothing usable at all: the creature gets its starting moves.
    CreatureData lost;
    lost.fromString("9||3|1|e8|a|||||||" + Compressor::Compress("99@4"));
    ASSERT_FALSE(lost.getMoves().empty());
    EXPECT_EQ(lost.getMoves()[0]->moveID, 1);

    // A record without known moves gets its starting moves when written.
    auto bare = std::make_shared<CreatureData>();
    bare->setBreed(3);
    bare->setLevel(4);
    EXPECT_FALSE(bare->hasMoveList());
    // Called for its side effect: writing the record fills in the missing move list, which setting
    // species and level had not done.
    bare->toString();
    EXPECT_EQ(bare->getMoves().size(), 2u);
}

TEST_F(CreatureGrowth, TalentFieldKeepsOnlyValidRecords) {
    CreatureData c;
    c.fromString("1||3|1|1000|a||||||||0|0|0|0|0|0|0|0|0|0|0|0||0|0||" +
                 Compressor::Compress("4,2|bad|99,1|10,1,3|12,1|"));
    // Two records survive, 2 + 1 = 3 points. "bad" is unreadable, 99 is no known talent, and
    // "10,1,3" has one part too many.
    EXPECT_EQ(c.getUsedTalentPoints(), 3);
    EXPECT_EQ(c.getTalentCount(4), 2);
    EXPECT_EQ(c.getTalentCount(12), 1);
    // EXPECT_EQ compares doubles exactly, so shortening this sum to 1.15 could fail on rounding
    // alone.
    EXPECT_EQ(c._talentCriticalHitEffector, 1.05 + 0.05 * 2);
}
