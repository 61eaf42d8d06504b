/*
 * Converts a species record between its packed text and its fields, and derives level stats,
 * learned moves, earlier forms and picture names from those fields. A record is either parsed at
 * construction or keeps an archive entry name until loadXMLFile fills it. The reader and the
 * writer share one fixed order of 46 comma-separated fields and must be changed together. Most
 * level getters go through one growth formula, and move queries can walk back through earlier
 * forms by way of CreatureLibrary::ref.
 */
#include "library/CreatureLibraryData.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "engine/core/Num.h"
#include "engine/core/Random.h"
#include "library/CreatureLibrary.h"
#include "library/CreatureXMLLoader.h"
#include "utils/base/Compressor.h"
#include "engine/core/Text.h"

std::function<eng::TexturePtr(const std::string&)> CreatureLibraryData::sideViewSource;

namespace {

using eng::split;

// Reads the fields of a comma-separated record by their 1-based number.
struct Fields {
    std::vector<std::string> parts;
    // Field numbers start at 1. A number past the end gives nullopt instead of reading outside the
    // vector, so a short record can still be parsed.
    std::optional<std::string> at(int n) const {
        if (n < 1 || n > static_cast<int>(parts.size())) return std::nullopt;
        return parts[n - 1];
    }
    int integer(int n) const { return eng::num::toInt32(eng::num::numberFromText(at(n))); }
    double real(int n) const { return eng::num::numberFromText(at(n)); }
    std::string text(int n) const { return at(n).value_or(""); }
};

std::string num(int v) { return std::to_string(v); }
std::string num(double v) { return eng::num::toShortest(v); }

}  // namespace

CreatureLibraryData::CreatureLibraryData(const std::string& aText, ReadCallback aCallback, const std::string& aFastLoadName,
                                         int aId)
    : _callback(std::move(aCallback)) {
    // Text is parsed at once only when no entry name is given; in any other case just the entry
    // name and id are stored, and a non-empty entry name marks the record as unread.
    if (!aText.empty() && aFastLoadName.empty()) {
        _text = aText;
        loadDataFromString(aText);
        init = true;
    } else {
        fastLoadName = aFastLoadName;
        id = aId;
    }
}

void CreatureLibraryData::loadXMLFile(const std::string& aText) {
    CreatureXMLLoader loader;
    loader.loadCreatureXML(aText, [this](CreatureXMLLoader& l) {
        _text = l.data;
        // Cleared before parsing, so a document without data leaves id 0 and an empty name instead
        // of the id assigned from the entry table.
        id = 0;
        name = "";
        description = "";
        if (!l.data.empty()) loadDataFromString(l.data);
    });
    // Runs after the load whether or not any data was found.
    if (_callback) _callback(*this);
}

void CreatureLibraryData::loadDataFromString(const std::string& aText) {
    // The tag chooses the format: with it, the text between the tags is unpacked the legacy way,
    // and so is each packed field inside it.
    bool legacy = aText.find("<Data>") != std::string::npos;
    std::string record = aText;
    if (legacy) {
        // 6 is the length of "<Data>". If the closing tag is absent, everything after the opening
        // one is taken.
        auto start = aText.find("<Data>") + 6;
        auto end = aText.find("</Data>", start);
        record = aText.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    auto decode = [legacy](const std::string& s) {
        return legacy ? Compressor::LegacyUnCompress(s) : Compressor::UnCompress(s);
    };
    // The whole record is unpacked first and split at commas afterwards. Free texts and the move
    // list are packed separately inside it, so their own commas do not split the record; the name
    // is stored plain and must not contain one.
    Fields f{split(decode(record), ',')};

    // These numbers must match the order of the list in convertToString; adding a field in the
    // middle shifts all that follow.
    id = f.integer(1);
    name = f.text(2);
    description = decode(f.text(3));
    displayID = f.integer(4);
    hp = f.integer(5);
    meleeAttack = f.integer(6);
    meleeDefense = f.integer(7);
    rangeAttack = f.integer(8);
    rangeDefense = f.integer(9);
    speed = f.integer(10);
    resistance = f.integer(11);
    spAttack = f.integer(12);
    accuracy = f.integer(13);
    agility = f.integer(14);
    hpPerLevel = f.real(15);
    meleeAttackPerLevel = f.real(16);
    meleeDefensePerLevel = f.real(17);
    rangeAttackPerLevel = f.real(18);
    rangeDefensePerLevel = f.real(19);
    speedPerLevel = f.real(20);
    resistancePerLevel = f.real(21);
    spAttackPerLevel = f.real(22);
    accuracyPerLevel = f.real(23);
    agilityPerLevel = f.real(24);
    speciesXPMultiplier = f.integer(25);
    creatureType = f.integer(26);
    creatureSecondaryType = f.integer(27);
    evolvesTo = f.integer(28);
    evolvesAtLevel = f.integer(29);

    // addLearningMove skips moves already listed, so without clearing, a second load would keep
    // old moves and levels.
    learningMoves.clear();
    std::string learn = decode(f.text(30));
    if (!learn.empty()) {
        auto values = split(learn, ',');
        // Values come in pairs of move and level: "12,5,30,9" means move 12 at level 5 and move 30
        // at level 9. A last move without a level gets level 0.
        for (std::size_t i = 0; i < values.size(); i += 2) {
            int move = eng::num::toInt32(eng::num::numberFromText(values[i]));
            int level = i + 1 < values.size() ? eng::num::toInt32(eng::num::numberFromText(values[i + 1])) : 0;
            addLearningMove(move, level);
        }
    }

    boneStructureSetup = f.integer(31);
    developmentMultiplier = f.real(32);
    evolveZenthiPoints = f.integer(33);
    xpSpeedModel = f.integer(34);
    mountStyle = f.integer(35);
    habitat = decode(f.text(36));
    favouriteFoods = decode(f.text(37));
    height = decode(f.text(38));
    weight = decode(f.text(39));
    catchRate = f.integer(40);
    energy = f.real(41);
    energyPerLevel = f.real(42);
    ranchTextureOffset = {f.integer(43), f.integer(44)};
    battleTextureOffset = {f.integer(45), f.integer(46)};

    // Low values count as unset: a multiplier of 38 becomes 60 while 39 stays, and a catch rate
    // below 1 becomes 128. convertToString then writes the replaced values.
    if (speciesXPMultiplier < 39) speciesXPMultiplier = 60;
    if (catchRate < 1) catchRate = 128;
}

// Reverses loadDataFromString: packs the texts and the move list one by one, joins all fields with
// commas, then packs the result. No "<Data>" tag is written, so the text is in the newer format.
std::string CreatureLibraryData::convertToString() const {
    std::string learn;
    for (std::size_t i = 0; i < learningMoves.size(); ++i) {
        if (i) learn += ",";
        learn += num(learningMoves[i].moveID) + "," + num(learningMoves[i].level);
    }
    const std::vector<std::string> fields = {
        num(id), name, Compressor::Compress(description), num(displayID), num(hp), num(meleeAttack),
        num(meleeDefense), num(rangeAttack), num(rangeDefense), num(speed), num(resistance), num(spAttack),
        num(accuracy), num(agility), num(hpPerLevel), num(meleeAttackPerLevel), num(meleeDefensePerLevel),
        num(rangeAttackPerLevel), num(rangeDefensePerLevel), num(speedPerLevel), num(resistancePerLevel),
        num(spAttackPerLevel), num(accuracyPerLevel), num(agilityPerLevel), num(speciesXPMultiplier),
        num(creatureType), num(creatureSecondaryType), num(evolvesTo), num(evolvesAtLevel),
        Compressor::Compress(learn), num(boneStructureSetup), num(developmentMultiplier), num(evolveZenthiPoints),
        num(xpSpeedModel), num(mountStyle), Compressor::Compress(habitat), Compressor::Compress(favouriteFoods),
        Compressor::Compress(height), Compressor::Compress(weight), num(catchRate), num(energy), num(energyPerLevel),
        num(ranchTextureOffset.x), num(ranchTextureOffset.y), num(battleTextureOffset.x), num(battleTextureOffset.y)};
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ",";
        out += fields[i];
    }
    return Compressor::Compress(out);
}

// ---- statistics -------------------------------------------------------------------------------

int CreatureLibraryData::getStatForLevel(double aBase, double aPerLevel, int aLevel) const {
    // A base of 0 counts as unset and starts at 20.
    double value = aBase == 0 ? 20.0 : aBase;
    // Growth compounds, since each level adds the step and then multiplies. Base 100, step 10 and
    // multiplier 0.1 give 110 * 1.1 = 121 at level 1 and 131 * 1.1 = 144.1 at level 2, returned as
    // 144. Fractions carry over between levels, and level 0 returns the base.
    for (int i = 0; i < aLevel; ++i) value = (value + aPerLevel) * (1 + developmentMultiplier);
    return eng::num::toInt32(value);
}

int CreatureLibraryData::getHPForLevel(int l) const { return getStatForLevel(hp, hpPerLevel, l); }
int CreatureLibraryData::getMeleeeAttackForLevel(int l) const { return getStatForLevel(meleeAttack, meleeAttackPerLevel, l); }
int CreatureLibraryData::getMeleeeDefenseForLevel(int l) const { return getStatForLevel(meleeDefense, meleeDefensePerLevel, l); }
int CreatureLibraryData::getRangeAttackForLevel(int l) const { return getStatForLevel(rangeAttack, rangeAttackPerLevel, l); }
int CreatureLibraryData::getRangeDefenseForLevel(int l) const { return getStatForLevel(rangeDefense, rangeDefensePerLevel, l); }
int CreatureLibraryData::getSpeedForLevel(int l) const { return getStatForLevel(speed, speedPerLevel, l); }
int CreatureLibraryData::getResistanceForLevel(int l) const { return getStatForLevel(resistance, resistancePerLevel, l); }
int CreatureLibraryData::getAccuracyForLevel(int l) const { return getStatForLevel(accuracy, accuracyPerLevel, l); }
int CreatureLibraryData::getAgilityForLevel(int l) const { return getStatForLevel(agility, agilityPerLevel, l); }
int CreatureLibraryData::getSpecialForLevel(int l) const { return getStatForLevel(spAttack, spAttackPerLevel, l); }
// The factor is applied after the conversion to a whole number, so 20.7 gives 2000, not 2070.
int CreatureLibraryData::getEnergyForLevel(int l) const { return getStatForLevel(energy, energyPerLevel, l) * 100; }
int CreatureLibraryData::getSpecialDefenseForLevel(int) const { return 0; }

// Unlike getResistanceForLevel, this grows in a straight line: resistance 0 with 1.5 per level
// gives 10 + 4 * 1.5 = 16 at level 4. It also stores the 10 in the record, which later calls and
// convertToString then see.
int CreatureLibraryData::resistanceForLevel(int aLevel) {
    if (resistance == 0) resistance = 10;
    return eng::num::toInt32(resistance + aLevel * resistancePerLevel);
}

// ---- learn list -------------------------------------------------------------------------------

void CreatureLibraryData::addLearningMove(int aMoveID, int aLevel) {
    // The first entry for a move wins; adding it again at another level changes nothing.
    for (const auto& m : learningMoves)
        if (m.moveID == aMoveID) return;
    learningMoves.push_back({aMoveID, aLevel});
    // Keeps the list in level order, with moves of the same level in the order they were added.
    std::stable_sort(learningMoves.begin(), learningMoves.end(),
                     [](const LearningMove& a, const LearningMove& b) { return a.level < b.level; });
}

void CreatureLibraryData::removeLearningMove(int aPosition) {
    // The position refers to the list sorted by level, not to a move id; one outside the list is
    // ignored.
    if (aPosition >= 0 && aPosition < static_cast<int>(learningMoves.size()))
        learningMoves.erase(learningMoves.begin() + aPosition);
}

void CreatureLibraryData::removeDuplicate(std::vector<int>& aList) {
    // Keeps the first occurrence of each value and the original order: 3, 1, 3, 2 becomes 3, 1, 2.
    std::vector<int> out;
    for (int v : aList)
        if (std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
    aList = std::move(out);
}

std::vector<int> CreatureLibraryData::getMovesLearnedAtLevel(int aLevel, bool aIncludeEarlierForms) const {
    // Level -1 asks for one random move number and ignores the learn list.
    if (aLevel == -1) return {eng::num::toInt32(eng::Random::global().next() * 50)};
    return movesLearnedAtLevel(aLevel, aIncludeEarlierForms ? 8 : 0);
}

std::vector<int> CreatureLibraryData::movesLearnedAtLevel(int aLevel, int aEarlierForms) const {
    std::vector<int> result;
    // A family has at most a few forms; the bound keeps a damaged evolution loop from recursing forever.
    if (aEarlierForms > 0) {
        // Moves of earlier forms come first in the result, and the loop below adds this form's own
        // where they are not yet present. Comparing with this stops a species that evolves into
        // itself.
        if (auto* from = evolvesFrom(); from && from != this) result = from->movesLearnedAtLevel(aLevel, aEarlierForms - 1);
    }
    for (const auto& m : learningMoves)
        if (m.level == aLevel && std::find(result.begin(), result.end(), m.moveID) == result.end())
            result.push_back(m.moveID);
    return result;
}

std::vector<int> CreatureLibraryData::getDefaultMovesForLevel(int aLevel) const {
    // Moves gather from level 0 upwards, so the earliest learned sit at the front. Trimming from
    // the front leaves the last four: 1, 2, 3, 4, 5 becomes 2, 3, 4, 5. A move met again at a
    // higher level keeps its earlier place.
    std::vector<int> collected;
    for (int level = 0; level <= aLevel; ++level)
        for (int id : getMovesLearnedAtLevel(level))
            if (std::find(collected.begin(), collected.end(), id) == collected.end()) collected.push_back(id);
    while (collected.size() > 4) collected.erase(collected.begin());
    // The result is never empty; move 1 stands in when nothing has been learned.
    if (collected.empty()) collected.push_back(1);
    return collected;
}

// Finds the first record in the library whose evolution target is this id. An earlier form that is
// still unread is not found, so the answer can change as records load. The pointer belongs to the
// library and must not be deleted.
CreatureLibraryData* CreatureLibraryData::evolvesFrom() const {
    // Species 0 is the empty record: nothing evolves into it (unread records all say evolvesTo 0).
    if (!CreatureLibrary::ref || id <= 0) return nullptr;
    for (const auto& r : CreatureLibrary::ref->creatures())
        if (r->evolvesTo == id) return r.get();
    return nullptr;
}

// ---- side-view picture -------------------------------------------------------------------------

std::string CreatureLibraryData::pictureNameFor(const std::string& aSpeciesName) {
    std::string lower = aSpeciesName;
    // The unsigned char parameter matters because tolower is undefined for negative values other
    // than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // Removes just the first blank: "Chib Chib" becomes "creature_chibchib".
    auto blank = lower.find(' ');
    if (blank != std::string::npos) lower.erase(blank, 1);
    return "creature_" + lower;
}

std::string CreatureLibraryData::sideViewName() const { return pictureNameFor(name); }

eng::TexturePtr CreatureLibraryData::sideViewClass() const {
    // Without a picture source set, the result is null, so callers have to check it.
    if (!sideViewSource) return nullptr;
    return sideViewSource(sideViewName());
}
