/*
 * Packs a hand-written table of species and moves into zip archives in memory, loads the two
 * libraries from them, and gives tests a fixture to build creature records on. A table row becomes
 * comma-separated text, is compressed, goes into an archive under its species or move name, and is
 * read back by the library. A recorder can be attached to a record to keep its events, and battle
 * randomness can be replaced by a list of draws. The random source, services, timers and tweens
 * are shared between tests, so the fixture settles them both before and after each one.
 */
#pragma once
// A small, fixed species and move data set for the creature record tests, served from in-memory
// archives, plus helpers that record a creature's events and script battle draws.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battles/BattleEngineBase.h"
#include "creatureinfo/CreatureData.h"
#include "creatureinfo/CreatureServices.h"
#include "creatureinfo/CreatureTweens.h"
#include "engine/core/Log.h"
#include "engine/core/Num.h"
#include "events/BattleEvent.h"
#include "events/CreatureEvent.h"
#include "library/CreatureLibrary.h"
#include "lib/ZipWriter.h"
#include "utils/base/ZipArchiveReader.h"
#include "library/MovesLibrary.h"
#include "utils/base/Compressor.h"
#include "utils/base/TickTimer.h"

namespace creaturetest {

// Ints may be passed as well: they widen to double without loss, so one helper writes ids, stats
// and fractions.
inline std::string num(double v) { return eng::num::toShortest(v); }

// One row of the species data. The defaults describe an ordinary creature, so a table row sets
// just the values its tests depend on.
struct Species {
    int id;
    int hp = 50, meleeAttack = 50, meleeDefense = 40, rangeAttack = 45, rangeDefense = 35, speed = 30, resistance = 100,
        spAttack = 40, accuracy = 60, agility = 55;
    double hpPerLevel = 3, statPerLevel = 2;
    int xpMultiplier = 60, type = 0, type2 = -1, evolvesTo = 0, evolvesAt = 0;
    std::vector<std::pair<int, int>> learn;  // move id, level
    double development = 0.001;
    int zenthi = 0, catchRate = 128;

    // The format is positional: adding or dropping an entry shifts all the columns after it. The
    // learn list has commas of its own, so it is compressed before it is joined in; moves {1,1}
    // and {5,1} give "1,1,5,1" before compression.
    std::string text() const {
        std::string learnList;
        for (std::size_t i = 0; i < learn.size(); ++i) {
            if (i) learnList += ",";
            learnList += std::to_string(learn[i].first) + "," + std::to_string(learn[i].second);
        }
        // The per-level columns follow hpPerLevel in the same order as the base stats follow hp,
        // five before resistance and three after. The literal "0" between them therefore lines up
        // with resistance, which gets no growth even when statPerLevel is set.
        const double g = statPerLevel;
        // The id is also the index into the library's name list. Libraries builds the archive path
        // from the same entry, so the name in the record and the name of its file agree.
        std::vector<std::string> f = {
            num(id), CreatureLibrary::NAMES()[id], "", "0", num(hp), num(meleeAttack), num(meleeDefense),
            num(rangeAttack), num(rangeDefense), num(speed), num(resistance), num(spAttack), num(accuracy), num(agility),
            num(hpPerLevel), num(g), num(g), num(g), num(g), num(g), "0", num(g), num(g), num(g), num(xpMultiplier),
            num(type), num(type2), num(evolvesTo), num(evolvesAt), Compressor::Compress(learnList), "0",
            num(development), num(zenthi), "1", "0", "", "", "", "", num(catchRate), "0", "0", "0", "0", "0", "0"};
        std::string out;
        for (std::size_t i = 0; i < f.size(); ++i) out += (i ? "," : "") + f[i];
        return Compressor::Compress(out);
    }
};

// One row of the move data, written the same positional way as Species. Name and description are
// compressed separately before the join, and columns that no row varies are literals.
struct Move {
    int id;
    std::string name;
    int type = 0, pp = 10, power = 40, attackType = 0;
    std::string text() const {
        std::vector<std::string> f = {num(id), Compressor::Compress(name), Compressor::Compress("A move."), num(type),
                                      num(pp), num(power), "0.9", num(attackType), "hit", "0", "0", "0", "0", "0", "0",
                                      "0", "0", "0", "1", "1", "1", "1", "1", "1", "1", "0", "1", "1", "1", "0", "1",
                                      "0"};
        std::string out;
        for (std::size_t i = 0; i < f.size(); ++i) out += (i ? "," : "") + f[i];
        return Compressor::Compress(out);
    }
};

// Species used by the tests:
//  1 Dandylion  Earth, evolves into 2 at level 16, learns 1,2 at 1; 5 at 5; 9 at 9; 11 at 14; 3 at 16
//  2 Purrpetal  Earth, the evolved form
//  3 Vioness    Air, growth-free: HP 90 + 1 per level, every other stat flat (melee attack 50),
//               resistance 100, catch rate 128
//  4 Flofox     Fire
//  5 Wintail    Earth, catch rate 1
//  10 Niptune   Water / Ice
//  12 Carnivice Earth, learns nothing
inline const std::vector<Species>& speciesTable() {
    // Built once on first use and then read-only. Libraries turns it into text again for each
    // test, so nothing a test does to a loaded library can reach this table.
    static const std::vector<Species> table = [] {
        std::vector<Species> t;
        Species dandy{1};
        dandy.evolvesTo = 2;
        dandy.evolvesAt = 16;
        dandy.zenthi = 5;
        dandy.learn = {{1, 1}, {2, 1}, {5, 5}, {9, 9}, {11, 14}, {3, 16}};
        t.push_back(dandy);
        Species purr{2};
        purr.hp = 70;
        purr.learn = {{1, 1}};
        t.push_back(purr);
        Species vio{3};
        vio.hp = 90;
        vio.hpPerLevel = 1;
        vio.statPerLevel = 0;
        vio.development = 0;
        vio.type = 3;
        // The order matters: Tackle comes first, and the battle tests that play move 0 of this
        // species expect "Tackle" in the log.
        vio.learn = {{1, 1}, {5, 1}};
        t.push_back(vio);
        Species flo{4};
        flo.type = 4;
        flo.learn = {{1, 1}};
        t.push_back(flo);
        Species win{5};
        win.catchRate = 1;
        win.learn = {{1, 1}};
        t.push_back(win);
        Species nip{10};
        nip.type = 1;
        nip.type2 = 2;
        nip.learn = {{5, 1}};
        t.push_back(nip);
        Species carn{12};
        t.push_back(carn);
        return t;
    }();
    return table;
}

inline const std::vector<Move>& moveTable() {
    // Columns are id, name, type, pp, power and attack type. Each id used in a learn list above
    // needs a row here, and names must differ because they become the file names in the archive.
    static const std::vector<Move> table = {
        {1, "Tackle", 0, 10, 40, 0}, {2, "Pounce", 0, 20, 0, 0},  {3, "Smack", 3, 15, 60, 1},
        {5, "Scratch", 1, 25, 50, 1}, {9, "Jab", 6, 5, 30, 2},    {11, "Headbutt", 0, 8, 70, 0},
    };
    return table;
}

// The two libraries over the test data, built afresh for each test.
struct Libraries {
    // Each archive is finished into a string held by shared pointer, so the reader can keep the
    // bytes after the local ZipWriter is gone. Constructing a library also makes it the current
    // one behind its static ref, which the fixture's SetUp checks.
    Libraries() {
        zvtools::ZipWriter species;
        for (auto& s : speciesTable())
            species.add("../../creatures/" + CreatureLibrary::NAMES()[s.id] + ".xml", s.text());
        zvtools::ZipWriter moves;
        for (auto& m : moveTable()) moves.add(m.name + ".xml", m.text());
        creatures = std::make_unique<CreatureLibrary>(
            false, true, std::make_shared<ZipArchiveReader>(std::make_shared<const std::string>(species.finish())));
        movesLib = std::make_unique<MovesLibrary>(
            false, std::make_shared<ZipArchiveReader>(std::make_shared<const std::string>(moves.finish())));
    }
    std::unique_ptr<CreatureLibrary> creatures;
    std::unique_ptr<MovesLibrary> movesLib;
};

// Every creature event (and battle log line) a record sends, in order.
class EventLog {
public:
    // Registers with itself as the listeners' owner, so the destructor can remove them all in one
    // call. The record is held by reference and the callbacks capture this: the record must
    // outlive the log, and the log must not be copied or moved.
    explicit EventLog(CreatureDataBase& aRecord) : _record(aRecord) {
        static const std::vector<std::string> types = {
            CreatureEvent::CREATURE_HEALTH_CHANGE, CreatureEvent::CREATURE_FAINT_STARTED, CreatureEvent::CREATURE_FAINT,
            CreatureEvent::CREATURE_ENERGY_CHANGE, CreatureEvent::CREATURE_RESISTANCE_CHANGE,
            CreatureEvent::CREATURE_STATUS_CHANGE, CreatureEvent::CREATURE_STATUSCHANGE,
            CreatureEvent::CREATURE_REST_STATUS_CHANGE, CreatureEvent::CREATURE_CHANGE,
            CreatureEvent::CREATURE_XP_CHANGE_START, CreatureEvent::CREATURE_XP_CHANGE, CreatureEvent::CREATURE_LEVEL_UP,
            CreatureEvent::CREATURE_EVOLVING, CreatureEvent::CREATURE_EVOLVED, CreatureEvent::CREATURE_LEARNT_MOVE,
            CreatureEvent::CREATURE_TALENTS_CHANGE, CreatureEvent::SET_MOVE, CreatureEvent::PERFORM_MOVE,
            CreatureEvent::DO_MOVE, CreatureEvent::CREATURE_DO_CONFUSED, CreatureEvent::CREATURE_DO_ASLEEP,
            CreatureEvent::CREATURE_DO_FROZEN, CreatureEvent::CREATURE_DO_PARALYZED, CreatureEvent::CREATURE_DO_POISONED,
            CreatureEvent::CREATURE_DO_BURNED, CreatureEvent::CREATURE_DO_SEEDED, CreatureEvent::CREATURE_DO_STAT_RAISE,
            CreatureEvent::CREATURE_DO_STAT_FALL, CreatureEvent::CREATURE_CAUGHT, BattleEvent::ENTITY_LOG_EVENT};
        for (auto& t : types)
            aRecord.addEventListener(t, this, "log", [this](const eng::Event& e) {
                // types_, params_ and flagsAt grow together, so one index means the same event in
                // all three. lines has its own count, because it grows on log events alone.
                types_.push_back(e.type);
                params_.push_back(e.params);
                if (e.type == BattleEvent::ENTITY_LOG_EVENT) lines.push_back(e.param("text").asString());
                // Taken while the event is being delivered, so a test can tell whether a flag was
                // set or cleared before or after the event went out.
                flagsAt.push_back(_record.flags());
            });
    }
    ~EventLog() { _record.removeListenersOf(this); }
    int count(const std::string& aType) const {
        int n = 0;
        for (auto& t : types_) n += t == aType;
        return n;
    }
    // The events of the given types only, in order.
    std::vector<std::string> only(const std::vector<std::string>& aTypes) const {
        // Arrival order is kept, whatever the order of aTypes. A type named twice in aTypes would
        // have its events listed twice.
        std::vector<std::string> out;
        for (auto& t : types_)
            for (auto& w : aTypes)
                if (t == w) out.push_back(t);
        return out;
    }
    const eng::ValueMap& last(const std::string& aType) const {
        static const eng::ValueMap none;
        // Counts down with the test before the decrement, so the unsigned index stops at 0 instead
        // of wrapping. The returned reference points into params_ and holds only until the next
        // event or clear(); a type that was never seen gives an empty map.
        for (std::size_t i = types_.size(); i-- > 0;)
            if (types_[i] == aType) return params_[i];
        return none;
    }
    void clear() {
        types_.clear();
        params_.clear();
        lines.clear();
        flagsAt.clear();
    }
    const std::vector<std::string>& types() const { return types_; }
    std::vector<std::string> lines;
    std::vector<int> flagsAt;

private:
    CreatureDataBase& _record;
    std::vector<std::string> types_;
    std::vector<eng::ValueMap> params_;
};

// Steps the creature animations by hand, in frames of 1/60 s.
inline void runTweens(double aSeconds) {
    const double frame = 1.0 / 60;
    // The small margin absorbs the rounding of the repeated additions: one second takes 60 frames,
    // not a 61st because the sum ended just short of 1.
    for (double t = 0; t < aSeconds - 1e-9; t += frame) CreatureTweens::advance(frame);
}

// Base fixture: fresh libraries for each test, with shared state put back on both sides so that
// the order of tests does not matter.
class CreatureTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::setTraceQuiet(true);
        libraries = std::make_unique<Libraries>();
        // Records find their data through these static refs, so a stale pointer from an earlier
        // test has to stop the test here.
        ASSERT_EQ(CreatureLibrary::ref, libraries->creatures.get());
        ASSERT_EQ(MovesLibrary::ref, libraries->movesLib.get());
        CreatureServices::reset();
        BattleEngineBase::randomSource = nullptr;
        BattleEngineBase::XP_CHANGES.clear();
        TickTimer::resetForTests();
        runTweens(10);  // let anything an earlier test left finish
    }
    void TearDown() override {
        // Runs while the libraries still exist, since the callbacks of a finishing tween may look
        // up species or moves.
        runTweens(10);
        libraries.reset();
        CreatureServices::reset();
        BattleEngineBase::randomSource = nullptr;
        TickTimer::resetForTests();
    }
    // Battle draws taken from a script, in order; 0.99 once it runs out.
    void scriptDraws(std::vector<double> aDraws) {
        // Kept behind a shared pointer because a std::function may be copied, and all copies must
        // use up the same list. With {0.1, 0.5} the draws are 0.1, 0.5, then 0.99 from there on.
        auto draws = std::make_shared<std::vector<double>>(std::move(aDraws));
        auto labels = drawLabels;
        drawLabels->clear();
        BattleEngineBase::randomSource = [draws, labels](const std::string& label) {
            // Noted before the check for an empty script, so draws answered with 0.99 are listed
            // too. A new call to scriptDraws empties the list.
            labels->push_back(label);
            if (draws->empty()) return 0.99;
            double v = draws->front();
            draws->erase(draws->begin());
            return v;
        };
    }
    // aBreed is a species id from speciesTable, such as 3 for Vioness.
    static std::shared_ptr<CreatureData> make(int aOwner, int aBreed, int aLevel) {
        auto c = std::make_shared<CreatureData>();
        c->setCreatureDebugData(aOwner, aBreed, aLevel);
        return c;
    }
    std::unique_ptr<Libraries> libraries;
    // Created with the fixture, so scriptDraws can clear it without a null check; the random
    // source shares ownership of it.
    std::shared_ptr<std::vector<std::string>> drawLabels = std::make_shared<std::vector<std::string>>();
};

}  // namespace creaturetest
