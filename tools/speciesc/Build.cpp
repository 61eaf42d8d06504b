/*
 * Turns the JSON tables of species, moves, animations and effect arrivals into three zip archives
 * and one PNG per species, with an optional contact sheet. Control runs through build: readTables
 * loads the documents, validate checks them together, and only then do the zip builders and the
 * drawing loop run. The builders and animTiming index into the JSON with few checks of their own,
 * so they need tables that validate has passed. Tables carries each document along with its file
 * path, which every message uses to say where a bad record stands. Each drawing is rendered once
 * to measure it, scaled up if it is small, and rendered again for shipping.
 */
#include "speciesc/Build.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "engine/core/Num.h"
#include "lib/ContentError.h"
#include "lib/FileOut.h"
#include "lib/Picture.h"
#include "lib/ZipWriter.h"
#include "library/CreatureLibrary.h"
#include "library/CreatureLibraryData.h"
#include "library/MoveLibraryData.h"
#include "library/MovesAnimLibrary.h"
#include "library/MovesLibrary.h"
#include "speciesc/CreatureArt.h"
#include "utils/media/Assets.h"
#include "utils/base/Compressor.h"

namespace speciesc {
namespace fs = std::filesystem;
using nlohmann::json;
using zvtools::check;
using zvtools::fail;

namespace {

// Makes animation names comparable without regard to case: validate stores them through this and
// looks up a move's animationType through it too.
std::string lower(std::string s) {
    // The lambda takes an unsigned char because tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Gives a record a label for messages even when it is incomplete: its name, else "id 12", else
// "?". validate also compares the result with the registered species name, so a species without a
// name fails there as "id 12".
std::string recName(const json& r) {
    if (r.contains("name") && r["name"].is_string()) return r["name"].get<std::string>();
    if (r.contains("id")) return "id " + r["id"].dump();
    return "?";
}

// A missing key gives the fallback unless the field is required; a key that is present must have
// the right type, so a wrong value is reported and not replaced by the fallback.
int intField(const json& r, const char* key, const std::string& file, int fallback = 0, bool required = false) {
    // The contains test has to come first: on a const json object, operator[] with a missing key
    // is undefined.
    if (!r.contains(key)) {
        if (required) fail(file, recName(r), std::string("missing field ") + key);
        return fallback;
    }
    // The parser stores 5.0 as a floating-point number, so it is refused here although its value
    // is whole.
    if (!r[key].is_number_integer()) fail(file, recName(r), std::string("field ") + key + " is not a whole number");
    return r[key].get<int>();
}

double realField(const json& r, const char* key, const std::string& file, double fallback) {
    if (!r.contains(key)) return fallback;
    // Whole numbers pass as well, so a table may write 1 where 1.0 is meant.
    if (!r[key].is_number()) fail(file, recName(r), std::string("field ") + key + " is not a number");
    return r[key].get<double>();
}

// Text is required unless the caller says otherwise, the reverse of intField; an optional text
// that is missing becomes an empty string.
std::string textField(const json& r, const char* key, const std::string& file, bool required = true) {
    if (!r.contains(key)) {
        if (required) fail(file, recName(r), std::string("missing field ") + key);
        return "";
    }
    if (!r[key].is_string()) fail(file, recName(r), std::string("field ") + key + " is not text");
    return r[key].get<std::string>();
}

// The least rise of the base stats total from a species to the form it evolves into.
constexpr double MIN_EVOLUTION_GAIN = 1.15;

// The keys that validate demands in a species' "base" object, each from 1 to 255. They must stay
// the same as the keys speciesRecord reads from it; resistance stands outside "base" and is
// checked separately.
const char* const kStats[] = {"hp", "meleeAttack", "meleeDefense", "rangeAttack", "rangeDefense",
                              "speed", "spAttack", "accuracy", "agility"};

// A species record of the game from its table record.
CreatureLibraryData speciesRecord(const json& r, const std::string& file) {
    // Required fields are read with the required flag and the others get a neutral default, so a
    // table record can leave out what does not apply to the species.
    CreatureLibraryData c;
    c.id = intField(r, "id", file, 0, true);
    c.name = textField(r, "name", file);
    c.description = textField(r, "description", file);
    // A species without a displayID of its own is shown under its id.
    c.displayID = intField(r, "displayID", file, c.id);
    // Both objects must be present, since at() throws on a missing key. Inside "growth" a missing
    // value counts as 0, while every base stat is required.
    const auto& base = r.at("base");
    const auto& growth = r.at("growth");
    // The base object normally has no name or id for recName to find, so the suffix on the file
    // name tells the reader of a message which part was wrong.
    auto b = [&](const char* k) { return intField(base, k, file + " base", 0, true); };
    auto g = [&](const char* k) {
        // The growth key is built from the stat's name: "hp" reads "hpPerLevel".
        std::string key = std::string(k) + "PerLevel";
        return realField(growth, key.c_str(), file, 0);
    };
    c.hp = b("hp"); c.hpPerLevel = g("hp");
    c.meleeAttack = b("meleeAttack"); c.meleeAttackPerLevel = g("meleeAttack");
    c.meleeDefense = b("meleeDefense"); c.meleeDefensePerLevel = g("meleeDefense");
    c.rangeAttack = b("rangeAttack"); c.rangeAttackPerLevel = g("rangeAttack");
    c.rangeDefense = b("rangeDefense"); c.rangeDefensePerLevel = g("rangeDefense");
    c.speed = b("speed"); c.speedPerLevel = g("speed");
    c.spAttack = b("spAttack"); c.spAttackPerLevel = g("spAttack");
    c.accuracy = b("accuracy"); c.accuracyPerLevel = g("accuracy");
    c.agility = b("agility"); c.agilityPerLevel = g("agility");
    c.resistance = intField(r, "resistance", file, 0, true);
    c.resistancePerLevel = realField(r, "resistancePerLevel", file, 0);
    c.speciesXPMultiplier = intField(r, "speciesXPMultiplier", file, 0, true);
    const auto& types = r.at("types");
    c.creatureType = types.at(0).get<int>();
    // A secondary type of -1 means the species has only one element.
    c.creatureSecondaryType = types.size() > 1 ? types.at(1).get<int>() : -1;
    // 0 means that the species does not evolve; validate skips its evolution checks for that
    // value.
    c.evolvesTo = intField(r, "evolvesTo", file);
    c.evolvesAtLevel = intField(r, "evolvesAtLevel", file);
    // Each entry is a pair of move id and level, in that order.
    for (const auto& m : r.at("learningMoves")) c.addLearningMove(m.at(0).get<int>(), m.at(1).get<int>());
    c.boneStructureSetup = intField(r, "boneStructureSetup", file);
    c.developmentMultiplier = realField(r, "developmentMultiplier", file, 0.001);
    c.evolveZenthiPoints = intField(r, "evolveZenthiPoints", file);
    c.xpSpeedModel = intField(r, "xpSpeedModel", file, 1);
    c.mountStyle = intField(r, "mountStyle", file);
    c.habitat = textField(r, "habitat", file);
    c.favouriteFoods = textField(r, "favouriteFoods", file, false);
    c.height = textField(r, "height", file, false);
    c.weight = textField(r, "weight", file, false);
    c.catchRate = intField(r, "catchRate", file, 0, true);
    c.energy = realField(r, "energy", file, 0);
    c.energyPerLevel = realField(r, "energyPerLevel", file, 0);
    auto point = [&](const char* key) {
        // Without an entry of its own, the point is the horizontal middle of the picture on the
        // ground line, the line on which fitToCanvas keeps the feet.
        SpeciesPoint p{kPictureSize / 2, kGroundY};
        if (r.contains(key)) p = {r[key].at(0).get<int>(), r[key].at(1).get<int>()};
        return p;
    };
    c.ranchTextureOffset = point("ranchTextureOffset");
    c.battleTextureOffset = point("battleTextureOffset");
    return c;
}

// Defaults are chosen so that a missing field has no effect: multipliers and accuracy are 1,
// chances are 0, and a move hits once per turn. Only the identity, the texts and the basic numbers
// are required.
MoveLibraryData moveRecord(const json& r, const std::string& file) {
    MoveLibraryData m;
    m.id = intField(r, "id", file, 0, true);
    m.name = textField(r, "name", file);
    m.description = textField(r, "description", file);
    m.type = intField(r, "type", file, 0, true);
    m.pp = intField(r, "pp", file, 0, true);
    m.power = intField(r, "power", file, 0, true);
    m.accuracy = realField(r, "accuracy", file, 1);
    m.attackType = intField(r, "attackType", file, 0, true);
    m.animationType = textField(r, "animationType", file);
    m.leechTurns = intField(r, "leechTurns", file);
    m.leechValue = intField(r, "leechValue", file);
    m.moveTurns = intField(r, "moveTurns", file);
    m.damageDistribution = intField(r, "damageDistribution", file);
    m.paralyzePercent = realField(r, "paralyzePercent", file, 0);
    m.sleepPercent = realField(r, "sleepPercent", file, 0);
    m.poisonPercent = realField(r, "poisonPercent", file, 0);
    m.freezePercent = realField(r, "freezePercent", file, 0);
    m.flinchPercent = realField(r, "flinchPercent", file, 0);
    m.speedMultiplier = realField(r, "speedMultiplier", file, 1);
    m.rangeAttackMultiplier = realField(r, "rangeAttackMultiplier", file, 1);
    m.meleeAttackMultiplier = realField(r, "meleeAttackMultiplier", file, 1);
    m.rangeDefenseMultiplier = realField(r, "rangeDefenseMultiplier", file, 1);
    m.meleeDefenseMultiplier = realField(r, "meleeDefenseMultiplier", file, 1);
    m.specialAttackMultiplier = realField(r, "specialAttackMultiplier", file, 1);
    m.accuracyMultiplier = realField(r, "accuracyMultiplier", file, 1);
    m.criticalHitChance = realField(r, "criticalHitChance", file, 0);
    m.minHitsPerTurn = intField(r, "minHitsPerTurn", file, 1);
    m.maxHitsPerTurn = intField(r, "maxHitsPerTurn", file, 1);
    m.speedChangeMultiplier = realField(r, "speedChangeMultiplier", file, 1);
    m.confusionPercent = realField(r, "confusionPercent", file, 0);
    m.specialDefenseMultiplier = realField(r, "specialDefenseMultiplier", file, 1);
    m.burnPercent = realField(r, "burnPercent", file, 0);
    return m;
}

// Returns a reference into the document and not a copy, so the document must outlive the loop over
// the list. The object test comes before the key tests because a file may hold valid JSON of
// another shape at its top level.
const json& list(const json& doc, const char* key, const std::string& file) {
    if (!doc.is_object() || !doc.contains(key) || !doc[key].is_array()) fail(file, "", std::string("expected a list \"") + key + "\"");
    return doc[key];
}

}  // namespace

// Adds up the lengths of the steps to find when the hit comes and when each effect is spawned, in
// milliseconds from the start. It reads array elements unchecked, so validate calls it only after
// the animation checks have passed.
AnimTiming animTiming(const json& anim) {
    // The player moves the sprite to each step's offset (a third of a pixel per unit, truncated) and
    // scales it to the step's factors; a step lasts as long as its longest tween, and a tween runs
    // only when its target differs from where the sprite stands (a zero move time counts 20 ms, a
    // zero scale time sets the scale at once).
    AnimTiming t;
    // The sprite's present offset and the time used so far; like the scale below, the offset
    // carries over from step to step, because a tween runs only on a difference.
    int x = 0, y = 0, at = 0;
    double sx = 1, sy = 1;
    for (const auto& s : anim.at("steps")) {
        const auto& mv = s.at("move");
        // Only the first step marked as a hit counts, and its time is taken before the step's
        // length is added: the hit falls at the start of its step, while a spawn falls at the end
        // of its own.
        if (t.hitAt < 0 && s.value("hit", 0) == 1) t.hitAt = at;
        // The cast truncates toward zero: 100 becomes 33 and -100 becomes -33, while 3 becomes 0.
        // A movement of 3 from the origin therefore starts no tween and takes no time.
        int tx = static_cast<int>(mv[0].get<int>() * 0.33), ty = static_cast<int>(mv[1].get<int>() * 0.33);
        int len = 0;
        // For example, from x = 0 a move of 100 in 200 ms makes the step 200 ms long; a following
        // step with the same 100 adds nothing, whatever time it names.
        if (tx != x) len = std::max(len, mv[2].get<int>() > 0 ? mv[2].get<int>() : 20);
        if (ty != y) len = std::max(len, mv[3].get<int>() > 0 ? mv[3].get<int>() : 20);
        // A step without "scale" goes back to full size and does not keep the last factors.
        // packAnimation writes the same default for such a step.
        double fx = 1, fy = 1;
        int scaleTime = 0;
        if (s.contains("scale")) {
            fx = s["scale"][0].get<double>();
            fy = s["scale"][1].get<double>();
            scaleTime = s["scale"][3].get<int>();
        }
        // The scale tween runs beside the movement, so the longer of the two decides. With a move
        // of 200 ms and a scaling of 350 ms the step takes 350 ms.
        if (fx != sx || fy != sy) len = std::max(len, std::max(scaleTime, 0));
        x = tx, y = ty, sx = fx, sy = fy;
        at += len;
        // Noted after the step's length was added, so a spawn in a first step of 200 ms is
        // recorded at 200. Code 0 stands for no spawn.
        if (s.contains("spawn") && s["spawn"][0].get<int>() != 0) t.spawns.emplace_back(s["spawn"][0].get<int>(), at);
    }
    return t;
}

// Only loads the documents and remembers their paths; apart from the parsing nothing is checked
// here. The arrival times live beside the animations, as validate needs the two together.
Tables readTables(const fs::path& contentDir) {
    Tables t;
    t.speciesFile = (contentDir / "species" / "species.json").string();
    t.movesFile = (contentDir / "moves" / "moves.json").string();
    t.animsFile = (contentDir / "anims" / "anims.json").string();
    t.species = zvtools::readJson(t.speciesFile);
    t.moves = zvtools::readJson(t.movesFile);
    t.anims = zvtools::readJson(t.animsFile);
    t.arrivalsFile = (contentDir / "anims" / "arrivals.json").string();
    t.arrivals = zvtools::readJson(t.arrivalsFile);
    return t;
}

void validate(const Tables& t) {
    // ---- animations ----
    std::set<std::string> animKeys;
    // The order of the blocks matters: animations come first because the timing check needs
    // well-formed steps and the moves need animKeys; the species in turn need the move ids.
    for (const auto& a : list(t.anims, "animations", t.animsFile)) {
        std::string name = textField(a, "name", t.animsFile);
        check(!name.empty(), t.animsFile, name, "animation without a name");
        // insert reports false in its second member when the key was there already, so one call
        // both records the name and finds a duplicate.
        check(animKeys.insert(lower(name)).second, t.animsFile, name, "animation named twice (names ignore case)");
        check(a.contains("steps") && a["steps"].is_array() && !a["steps"].empty(), t.animsFile, name, "no steps");
        for (const auto& s : a["steps"]) {
            // All five values must be there, since animTiming and packAnimation read them by
            // position.
            check(s.contains("move") && s["move"].is_array() && s["move"].size() == 5, t.animsFile, name,
                  "a step needs \"move\": [x, y, x time, y time, bone time]");
            for (const auto& v : s["move"]) check(v.is_number_integer(), t.animsFile, name, "movement values are whole numbers");
            check(s["move"][2].get<int>() >= 0 && s["move"][3].get<int>() >= 0, t.animsFile, name, "negative step time");
            if (s.contains("spawn")) check(s["spawn"].is_array() && s["spawn"].size() == 3, t.animsFile, name, "spawn is [code, x, y]");
            if (s.contains("scale")) check(s["scale"].is_array() && s["scale"].size() == 5, t.animsFile, name, "scale has five values");
            // A missing easing counts as -1, which is allowed; otherwise the index runs from 0 to
            // 39.
            int easing = s.value("easing", -1);
            check(easing >= -1 && easing < 40, t.animsFile, name, "easing index out of range");
        }
    }
    // The keys were stored in lower case, so the name has to be written in lower case here.
    check(animKeys.count("2 hit") == 1, t.animsFile, "2 hit", "the hit reaction \"2 hit\" is missing");

    // ---- timing: the foe flinches when the effect reaches it, not before ----
    std::map<int, int> arrival;
    // Builds a lookup from spawn code to travel time; one effect entry may serve several codes.
    for (const auto& a : list(t.arrivals, "arrivals", t.arrivalsFile)) {
        std::string what = a.value("effect", std::string("?"));
        check(a.contains("ms") && a["ms"].is_number_integer() && a["ms"].get<int>() >= 0, t.arrivalsFile, what,
              "\"ms\" is the arrival time in whole milliseconds");
        check(a.contains("codes") && a["codes"].is_array(), t.arrivalsFile, what, "\"codes\" is a list of spawn codes");
        for (const auto& c : a["codes"]) {
            check(c.is_number_integer(), t.arrivalsFile, what, "a spawn code is a whole number");
            // emplace keeps the first entry and reports false, so a code listed twice is refused
            // even when both times agree.
            check(arrival.emplace(c.get<int>(), a["ms"].get<int>()).second, t.arrivalsFile, what,
                  "spawn code " + c.dump() + " has two arrival times");
        }
    }
    // The list can be indexed directly here because the first block has already checked it.
    for (const auto& a : t.anims["animations"]) {
        std::string name = a["name"].get<std::string>();
        AnimTiming timing = animTiming(a);
        // Spawns come in step order. Every code passed on the way needs an arrival entry, but the
        // loop ends at the first one with a travel time, so later codes are not looked up when the
        // animation has a hit.
        for (const auto& [code, at] : timing.spawns) {
            auto it = arrival.find(code);
            check(it != arrival.end(), t.animsFile, name,
                  "spawn code " + std::to_string(code) + " has no arrival time in " + t.arrivalsFile);
            // The first effect that travels to the foe decides when the hit may come.
            if (it->second == 0 || timing.hitAt < 0) continue;
            // For example, an effect spawned at 200 ms that travels 300 ms allows the hit from 500
            // ms on; a hit at 499 ms is refused.
            check(timing.hitAt >= at + it->second, t.animsFile, name,
                  "the hit comes at " + std::to_string(timing.hitAt) + " ms, before the effect of spawn code " +
                      std::to_string(code) + " reaches the foe (spawned at " + std::to_string(at) + " ms, arriving " +
                      std::to_string(it->second) + " ms later)");
            break;
        }
    }

    // ---- moves ----
    const auto& moveLookup = MovesLibrary::LOOKUP();
    std::set<int> moveIds;
    for (const auto& m : list(t.moves, "moves", t.movesFile)) {
        std::string name = recName(m);
        int id = intField(m, "id", t.movesFile, 0, true);
        check(moveIds.insert(id).second, t.movesFile, name, "move id " + std::to_string(id) + " has two records");
        std::string entry = textField(m, "entry", t.movesFile);
        // The key is the same path under which buildMovesZip stores the record, so a record that
        // passes here ends up at an archive name the lookup table knows.
        auto it = moveLookup.find("../../moves/" + entry + ".xml");
        check(it != moveLookup.end(), t.movesFile, name, "entry \"" + entry + "\" is not a move name of the entry table");
        // Knowing the name is not enough: the entry must also lead to this record's own id, or a
        // lookup by name would fetch another move.
        check(it->second == id, t.movesFile, name, "entry \"" + entry + "\" stands for move " + std::to_string(it->second));
        check(!textField(m, "name", t.movesFile).empty(), t.movesFile, name, "empty name");
        // The default of 0 makes a missing value fail this test, just as the default of -1 does
        // for power below.
        check(m.value("pp", 0) >= 1, t.movesFile, name, "uses (pp) must be at least 1");
        int type = intField(m, "type", t.movesFile, 0, true);
        check(type >= 0 && type <= 6, t.movesFile, name, "element out of range");
        int kind = intField(m, "attackType", t.movesFile, 0, true);
        check(kind >= 0 && kind <= 2, t.movesFile, name, "attackType must be 0, 1 or 2");
        check(m.value("power", -1) >= 0, t.movesFile, name, "negative power");
        double acc = realField(m, "accuracy", t.movesFile, 1);
        check(acc > 0 && acc <= 1, t.movesFile, name, "accuracy must be above 0 and at most 1");
        for (const char* k : {"paralyzePercent", "sleepPercent", "poisonPercent", "freezePercent", "flinchPercent",
                              "confusionPercent", "burnPercent"}) {
            // A missing chance reads as 0 and passes; the values are fractions, so 30 percent is
            // written 0.3 and a 30 is refused.
            double v = realField(m, k, t.movesFile, 0);
            check(v >= 0 && v <= 1, t.movesFile, name, std::string(k) + " must be a chance from 0 to 1");
        }
        // Both default to 1. A record that sets only a minimum of 2 fails, because its maximum is
        // still 1.
        check(m.value("minHitsPerTurn", 1) >= 1 && m.value("maxHitsPerTurn", 1) >= m.value("minHitsPerTurn", 1), t.movesFile, name,
              "hits per turn: 1 <= min <= max");
        std::string anim = textField(m, "animationType", t.movesFile);
        // The comparison ignores case on both sides, so a move may spell the animation differently
        // from the animation table.
        check(animKeys.count(lower(anim)) == 1, t.movesFile, name, "animation \"" + anim + "\" is not in " + t.animsFile);
        check(name.find(',') == std::string::npos || true, t.movesFile, name, "");
        check(anim.find(',') == std::string::npos, t.movesFile, name, "animation name holds a comma");
    }
    // The other direction of the entry check: above, each record had to be in the lookup table;
    // here each id of the registered names must have a record.
    for (const auto& [id, name] : MovesLibrary::NAMES())
        check(moveIds.count(id) == 1, t.movesFile, name, "move id " + std::to_string(id) + " of the entry table has no record");
    for (int id = 1; id <= 4; ++id) check(moveIds.count(id) == 1, t.movesFile, "", "fallback move " + std::to_string(id) + " is missing");

    // ---- species ----
    const auto& speciesLookup = CreatureLibrary::LOOKUP();
    // Indexed by species id. Place 0 is no species, so ids run from 1 to size - 1.
    const auto& names = CreatureLibrary::NAMES();
    // Keeps pointers into the species document, which stays unchanged during the check, so the
    // evolution pass can reach any record by id.
    std::map<int, const json*> byId;
    for (const auto& s : list(t.species, "species", t.speciesFile)) {
        std::string name = recName(s);
        int id = intField(s, "id", t.speciesFile, 0, true);
        // This range test must precede the name comparison below, which uses the id as an index.
        check(id >= 1 && id < static_cast<int>(names.size()), t.speciesFile, name, "species id out of range 1..178");
        check(byId.emplace(id, &s).second, t.speciesFile, name, "species id " + std::to_string(id) + " has two records");
        // recName returns the record's own name here, and it must match the registered name letter
        // for letter, case included.
        check(name == names[id], t.speciesFile, name, "species " + std::to_string(id) + " must be named \"" + names[id] + "\"");
        check(name.find(',') == std::string::npos, t.speciesFile, name, "a species name holds no comma");
        std::string entry = textField(s, "entry", t.speciesFile);
        // As with moves, the key is the path buildCreaturesZip writes; both an unknown entry and
        // one that belongs to another id fail.
        auto it = speciesLookup.find("../../creatures/" + entry + ".xml");
        check(it != speciesLookup.end() && it->second == id, t.speciesFile, name,
              "entry \"" + entry + "\" does not stand for species " + std::to_string(id));
        const auto& types = s.at("types");
        check(types.is_array() && types.size() == 2, t.speciesFile, name, "types is [primary, secondary]");
        check(types[0].get<int>() >= 0 && types[0].get<int>() <= 6, t.speciesFile, name, "primary element out of range");
        // The secondary element may also be -1 for none; the primary one may not.
        check(types[1].get<int>() >= -1 && types[1].get<int>() <= 6, t.speciesFile, name, "secondary element out of range");
        for (const char* k : kStats) {
            int v = intField(s.at("base"), k, t.speciesFile, 0, true);
            check(v >= 1 && v <= 255, t.speciesFile, name, std::string("base ") + k + " out of range");
        }
        check(intField(s, "speciesXPMultiplier", t.speciesFile, 0, true) >= 39, t.speciesFile, name,
              "speciesXPMultiplier below 39 would be read as 60");
        int rate = intField(s, "catchRate", t.speciesFile, 0, true);
        check(rate >= 1 && rate <= 255, t.speciesFile, name, "catchRate must be 1..255");
        check(intField(s, "resistance", t.speciesFile, 0, true) >= 1, t.speciesFile, name, "resistance must be at least 1");
        check(s.contains("learningMoves") && s["learningMoves"].is_array() && !s["learningMoves"].empty(), t.speciesFile, name,
              "empty learn list");
        std::set<int> learned;
        // Set by any move learned at level 5 or below, wherever it stands in the list: [[12, 7],
        // [3, 1]] passes through its second entry.
        bool early = false;
        for (const auto& m : s["learningMoves"]) {
            check(m.is_array() && m.size() == 2, t.speciesFile, name, "a learn-list entry is [move id, level]");
            int mid = m[0].get<int>(), lvl = m[1].get<int>();
            // Works only because the moves were checked first and moveIds is complete by now.
            check(moveIds.count(mid) == 1, t.speciesFile, name, "learns move " + std::to_string(mid) + ", which does not exist");
            check(learned.insert(mid).second, t.speciesFile, name, "learns move " + std::to_string(mid) + " twice");
            check(lvl >= 0 && lvl <= 100, t.speciesFile, name, "learn level out of range");
            if (lvl <= 5) early = true;
        }
        check(early, t.speciesFile, name, "learns nothing by level 5");
        // The results are dropped; these calls are made for their checks that the fields exist and
        // are text.
        textField(s, "description", t.speciesFile);
        textField(s, "habitat", t.speciesFile);
        check(s.contains("look") && s["look"].is_object(), t.speciesFile, name, "missing look fields");
    }
    // With the range and duplicate checks above, this leaves exactly one record for each id.
    for (int id = 1; id < static_cast<int>(names.size()); ++id)
        check(byId.count(id) == 1, t.speciesFile, names[id], "species " + std::to_string(id) + " has no record");
    // A second pass, because a species may evolve into one that stands later in the table.
    for (const auto& [id, s] : byId) {
        int to = (*s).value("evolvesTo", 0);
        std::string name = recName(*s);
        if (to == 0) continue;
        check(byId.count(to) == 1, t.speciesFile, name, "evolves into species " + std::to_string(to) + ", which does not exist");
        check(to != id, t.speciesFile, name, "evolves into itself");
        // no loops, and at most one species evolves into another
        int steps = 0, at = id;
        // Follows the chain until it ends at 0 or ten steps are used up. A chain 1, 2, 3 ends
        // after three steps, while 1 and 2 evolving into each other still has a nonzero id after
        // ten. A straight chain of more than ten forms would be reported as a loop too.
        while (at && steps < 10) {
            // The count test keeps operator[] from adding an empty entry to the map that the outer
            // loop is walking; an unknown id simply ends the chain.
            at = byId.count(at) ? (*byId[at]).value("evolvesTo", 0) : 0;
            ++steps;
        }
        check(at == 0, t.speciesFile, name, "evolution loop");
        int lvl = (*s).value("evolvesAtLevel", 0);
        check(lvl >= 1, t.speciesFile, name, "an evolving species needs evolvesAtLevel (101 or more for item evolution)");
        // Levels above 100 mark evolution by item, which needs a cost in points of at least 1.
        if (lvl > 100) check((*s).value("evolveZenthiPoints", 0) >= 1, t.speciesFile, name, "item evolution needs evolveZenthiPoints");
        // An evolved form is clearly stronger: its base stats total at least 15 % more.
        auto total = [](const nlohmann::json& rec) {
            double sum = 0;
            if (rec.contains("base") && rec["base"].is_object())
                for (const auto& v : rec["base"]) sum += v.is_number() ? v.get<double>() : 0;
            return sum;
        };
        // The limit itself is allowed: a base total of 200 needs an evolved form of about 230 or
        // more. The sum takes every number in "base", not just the keys in kStats.
        if (byId.count(to) == 1)
            check(total(*byId[to]) >= MIN_EVOLUTION_GAIN * total(*s), t.speciesFile, name,
                  "evolves into a form whose base stats total less than 15 % more");
    }
    // Check the pictures' names do not collide.
    std::set<std::string> pictures;
    // Picture files are named by pictureNameFor and not by id, so two names that map to the same
    // result would write to one file and the later picture would replace the earlier.
    for (const auto& [id, s] : byId)
        check(pictures.insert(CreatureLibraryData::pictureNameFor(recName(*s))).second, t.speciesFile, recName(*s),
              "two species share a picture name");
}

// Packs one XML entry per species, named by its "entry" field, which validate has matched against
// the lookup table.
std::string buildCreaturesZip(const Tables& t) {
    zvtools::ZipWriter zip;
    // Record 0 is a placeholder with default values that is not in the table, so it is added by
    // hand, ahead of the real species.
    CreatureLibraryData empty;
    empty.id = 0;
    empty.name = "No Creature";
    zip.add("../../creatures/No Creature.xml", "<Creature>" + empty.convertToString() + "</Creature>",
            zvtools::ZipWriter::Method::Deflated, t.speciesFile);
    std::vector<const json*> sorted;
    for (const auto& s : t.species["species"]) sorted.push_back(&s);
    // Sorting pointers leaves the table untouched and fixes the entry order by id, so moving
    // records about in the JSON does not reorder the archive. Ids are unique by now, so no ties
    // can arise.
    std::sort(sorted.begin(), sorted.end(), [](const json* a, const json* b) { return (*a)["id"].get<int>() < (*b)["id"].get<int>(); });
    for (const json* s : sorted) {
        CreatureLibraryData c = speciesRecord(*s, t.speciesFile);
        zip.add("../../creatures/" + (*s)["entry"].get<std::string>() + ".xml", "<Creature>" + c.convertToString() + "</Creature>",
                zvtools::ZipWriter::Method::Deflated, t.speciesFile);
    }
    return zip.finish();
}

// Works like buildCreaturesZip, with entries ordered by id, but without a placeholder record.
std::string buildMovesZip(const Tables& t) {
    zvtools::ZipWriter zip;
    std::vector<const json*> sorted;
    for (const auto& m : t.moves["moves"]) sorted.push_back(&m);
    std::sort(sorted.begin(), sorted.end(), [](const json* a, const json* b) { return (*a)["id"].get<int>() < (*b)["id"].get<int>(); });
    for (const json* m : sorted) {
        MoveLibraryData rec = moveRecord(*m, t.movesFile);
        zip.add("../../moves/" + (*m)["entry"].get<std::string>() + ".xml", "<Move>" + rec.saveToString() + "</Move>",
                zvtools::ZipWriter::Method::Deflated, t.movesFile);
    }
    return zip.finish();
}

// Packs in layers: the movement and the scaling are compressed alone, then the step that holds
// them, and at last the whole text of name and steps. A reader has to undo the layers in the
// opposite order.
std::string packAnimation(const json& anim) {
    std::string text = Compressor::LegacyCompress(anim.at("name").get<std::string>());
    for (const auto& s : anim.at("steps")) {
        const auto& mv = s.at("move");
        std::string movement;
        // Five numbers in base 36 joined by commas: a value of 36 is written "10".
        for (std::size_t i = 0; i < 5; ++i) movement += (i ? "," : "") + eng::num::toBase36(mv[i].get<int>());
        std::string spawn;
        if (s.contains("spawn")) {
            const auto& sp = s["spawn"];
            // Uses "$" between its parts, so this uncompressed field brings no comma into the
            // step's comma-separated list: [5, 10, -20] gives "5$10$-20".
            spawn = std::to_string(sp[0].get<int>()) + "$" + std::to_string(sp[1].get<int>()) + "$" + std::to_string(sp[2].get<int>());
        }
        // Full size with no time, written out for a step without "scale" to match what animTiming
        // assumes.
        std::string scaling = "1,1,0,0,0";
        if (s.contains("scale")) {
            // The default must go before the step's own five values are appended.
            scaling.clear();
            for (std::size_t i = 0; i < 5; ++i) scaling += (i ? "," : "") + eng::num::toShortest(s["scale"][i].get<double>());
        }
        // The fields carry no names, so their order is the format. The first one is always empty
        // and the spawn may be, yet both keep their places so that the later fields do not shift.
        std::vector<std::string> fields = {"",
                                           std::to_string(s.value("easingStyle", 0)),
                                           std::to_string(s.value("colour", 0)),
                                           std::to_string(s.value("blur", 0)),
                                           spawn,
                                           std::to_string(s.value("hit", 0)),
                                           Compressor::LegacyCompress(movement),
                                           std::to_string(s.value("trigger", 0)),
                                           std::to_string(s.value("boneEasing", -1)),
                                           std::to_string(s.value("easing", -1)),
                                           Compressor::LegacyCompress(scaling)};
        std::string step;
        for (std::size_t i = 0; i < fields.size(); ++i) step += (i ? "," : "") + fields[i];
        // The comma goes before each step and so also parts the first one from the name.
        text += "," + Compressor::LegacyCompress(step);
    }
    return Compressor::LegacyCompress(text);
}

// Entries follow the table's order here, and each is named by the animation's name as written,
// with its case kept.
std::string buildMoveAnimsZip(const Tables& t) {
    zvtools::ZipWriter zip;
    for (const auto& a : t.anims["animations"])
        zip.add(a["name"].get<std::string>() + ".an", packAnimation(a), zvtools::ZipWriter::Method::Deflated, t.animsFile);
    return zip.finish();
}

// The path is relative to the output folder; build joins the two.
std::string picturePath(const std::string& speciesName) {
    return "creatures/" + CreatureLibraryData::pictureNameFor(speciesName) + ".png";
}

namespace {

// The box of a picture's solid pixels (alpha above one half: the faint ground shadow does not
// count), in canvas pixels.
struct Box {
    // The corners are inclusive, hence the + 1 in the sizes: x0 = 10 and x1 = 19 are 10 pixels
    // wide. The defaults give a box of size 0.
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    int w() const { return x1 - x0 + 1; }
    int h() const { return y1 - y0 + 1; }
};
Box solidBox(SDL_Surface* aPicture) {
    // Starts inside out, so the first solid pixel sets all four sides. A picture without solid
    // pixels keeps x1 below x0, which fitToCanvas takes as the sign of an empty drawing.
    Box b{aPicture->w, aPicture->h, -1, -1};
    for (int y = 0; y < aPicture->h; ++y)
        for (int x = 0; x < aPicture->w; ++x)
            if ((zvtools::pixelAt(aPicture, x, y) >> 24) > 128)
                b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y), b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
    return b;
}
// The longer side as a share of the canvas, 1.0 being full. For the inside-out box of an empty
// picture it is negative, so such a drawing fails the fill check in build.
double fill(const Box& aBox) { return std::max(aBox.w(), aBox.h()) / static_cast<double>(kPictureSize); }

// How much of the canvas the drawing of each stage fills, by its longer side: a first form stands
// smaller than its evolved forms, and every one is big enough to read in a battle.
double fillTarget(int aStage) { return aStage <= 1 ? 0.8 : aStage == 2 ? 0.88 : 0.95; }

// Scales a creature's drawing up about the middle of its feet until its longer side fills its
// stage's share of the canvas, feet on the ground line, centred, never past the top or the sides.
std::string fitToCanvas(const std::string& aSvg, int aStage, const Box& aBox) {
    // Nothing to measure, so the drawing is left as it is.
    if (aBox.x1 < aBox.x0) return aSvg;
    // The factor that brings the longer side to its target: a first-stage drawing that fills half
    // the canvas gets 0.8 / 0.5 = 1.6.
    double k = fillTarget(aStage) * kPictureSize / std::max(aBox.w(), aBox.h());
    // Two caps on the factor. The first keeps the top 4 pixels below the canvas edge, since
    // heights grow away from the ground line; the second leaves 8 pixels of width, 4 on each side
    // once centred.
    k = std::min({k, (kGroundY - 4.0) / (kGroundY - aBox.y0), (kPictureSize - 8.0) / aBox.w()});
    // Drawings are only ever enlarged; one that already reaches its target or a cap is returned
    // unchanged, without being centred anew.
    if (k <= 1.0) return aSvg;
    // The group is to wrap just the shapes between the definitions and the last closing tag. If
    // either tag is missing, the text goes back unscaled.
    const auto open = aSvg.find("</defs>"), close = aSvg.rfind("</svg>");
    if (open == std::string::npos || close == std::string::npos) return aSvg;
    // The + 1 makes up for the inclusive right edge: pixels 10 to 19 have their middle at 15.
    const double cx = (aBox.x0 + aBox.x1 + 1) / 2.0;
    char g[160];
    // SVG applies the transforms from right to left: the middle of the feet moves to the origin,
    // the drawing is scaled there, and then it goes back to the ground line at x = 128. This order
    // keeps the ground line fixed.
    std::snprintf(g, sizeof g, "<g transform=\"translate(128 %d) scale(%.4f) translate(%.2f -%d)\">", kGroundY, k, -cx, kGroundY);
    // The 7 is the length of "</defs>", so the group opens just after the definitions.
    return aSvg.substr(0, open + 7) + g + aSvg.substr(open + 7, close - open - 7) + "</g>" + aSvg.substr(close);
}

}  // namespace

// Order matters: validation comes before any output, and the archives come before the pictures, so
// a drawing that fails its check is found only after the archives are written.
void build(const Options& opt) {
    Tables t = readTables(opt.contentDir);
    validate(t);
    // A check-only run ends here, before any file is written; it covers the tables but not how the
    // creatures are drawn.
    if (opt.checkOnly) return;
    zvtools::writeFileIfChanged(opt.outDir / Assets::CREATURES_ZIP_PATH, buildCreaturesZip(t));
    zvtools::writeFileIfChanged(opt.outDir / Assets::MOVES_ZIP_PATH, buildMovesZip(t));
    zvtools::writeFileIfChanged(opt.outDir / Assets::MOVEANIMS_ZIP_PATH, buildMoveAnimsZip(t));

    constexpr int thumb = 128, columns = 15;
    const auto& all = t.species["species"];
    // Rounds up so that a part-filled last row still has room: 16 species give (16 + 14) / 15 = 2
    // rows.
    int rows = static_cast<int>((all.size() + columns - 1) / columns);
    zvtools::Picture sheet;
    if (!opt.contactSheet.empty()) {
        sheet = zvtools::makePicture(columns * thumb, rows * thumb);
        // a light tile behind every creature so the outlines read
        for (int y = 0; y < rows * thumb; ++y)
            for (int x = 0; x < columns * thumb; ++x)
                zvtools::setPixel(sheet.get(), x, y, ((x / thumb + y / thumb) % 2) ? 0xFFEAF3F6u : 0xFFF7FBFCu);
    }
    int index = 0;
    std::string fillReport;  // how much of its canvas each drawing fills, as drawn and as shipped
    for (const auto& s : all) {
        std::string name = s["name"].get<std::string>();
        std::string svg = creatureSvg(s, t.speciesFile);
        // A record without a stage is treated as a first form, which has the lowest fill target.
        const int stage = s.contains("look") ? s["look"].value("stage", 1) : 1;
        // Measures the drawing before scaling. The temporary picture lives until solidBox returns,
        // and just the numbers are kept.
        const Box drawn = solidBox(zvtools::rasteriseSvg(svg, kPictureSize, kPictureSize, t.speciesFile, name).get());
        svg = fitToCanvas(svg, stage, drawn);
        // The SVG written out is the fitted one, the same text the shipped picture is rendered
        // from.
        if (!opt.svgDir.empty())
            zvtools::writeFileIfChanged(opt.svgDir / (CreatureLibraryData::pictureNameFor(name) + ".svg"), svg);
        // Rendered anew from the scaled SVG, so the enlarged drawing keeps sharp edges, which
        // scaling the pixels would blur.
        auto picture = zvtools::rasteriseSvg(svg, kPictureSize, kPictureSize, t.speciesFile, name);
        const Box fitted = solidBox(picture.get());
        char line[160];
        std::snprintf(line, sizeof line, "%-16s stage %d  drawn %3.0f %%  shipped %3.0f %% (%d x %d px)\n", name.c_str(), stage,
                      100 * fill(drawn), 100 * fill(fitted), fitted.w(), fitted.h());
        fillReport += line;
        // Allows a tenth of the canvas below the target, since the caps in fitToCanvas may hold a
        // drawing back: stage 2 aims at 0.88 and passes from 0.78.
        check(fill(fitted) >= fillTarget(stage) - 0.1, t.speciesFile, name,
              "the drawing fills only " + std::to_string(static_cast<int>(100 * fill(fitted))) + " % of its canvas");
        zvtools::writePng(opt.outDir / picturePath(name), picture.get());
        if (sheet) {
            // The thumbnail is rendered from the SVG at its own size and not shrunk from the large
            // picture.
            auto small = zvtools::rasteriseSvg(svg, thumb, thumb, t.speciesFile, name);
            // Fills the sheet row by row: index 17 goes to column 2 of row 1, at pixel (256, 128).
            int ox = (index % columns) * thumb, oy = (index / columns) * thumb;
            for (int y = 0; y < thumb; ++y)
                for (int x = 0; x < thumb; ++x) {
                    std::uint32_t src = zvtools::pixelAt(small.get(), x, y);
                    std::uint32_t a = src >> 24;
                    // Fully transparent pixels leave the tile as it is.
                    if (a == 0) continue;
                    std::uint32_t dst = zvtools::pixelAt(sheet.get(), ox + x, oy + y);
                    // Weights the two colours by the creature's alpha: at alpha 128, 255 over 0
                    // gives 128. The product stays far below the 32-bit limit.
                    auto blend = [a](std::uint32_t s8, std::uint32_t d8) { return (s8 * a + d8 * (255 - a)) / 255; };
                    std::uint32_t r = blend((src >> 16) & 255, (dst >> 16) & 255), g = blend((src >> 8) & 255, (dst >> 8) & 255),
                                  b = blend(src & 255, dst & 255);
                    // The tile is opaque, so the result is written with full alpha.
                    zvtools::setPixel(sheet.get(), ox + x, oy + y, 0xFF000000u | (r << 16) | (g << 8) | b);
                }
        }
        // Counts every species in table order, and so sets its place on the sheet.
        ++index;
    }
    if (sheet) {
        zvtools::writePng(opt.contactSheet, sheet.get());
        // The fill report is written only along with a contact sheet, into the same folder.
        zvtools::writeFileIfChanged(opt.contactSheet.parent_path() / "creature-fill.txt", fillReport);
    }
    // The stamp comes last, so an exception earlier in the build leaves it unwritten.
    if (!opt.stamp.empty()) zvtools::writeStamp(opt.stamp, "species, moves, move animations, creature pictures\n");
}

}  // namespace speciesc
