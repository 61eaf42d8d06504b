/*
 * Indexes a species archive without parsing it: each file entry becomes a record that holds just
 * its entry name and an id from a fixed table. The first look-up by id then loads that record in
 * place, so everyone sharing the pointer sees the filled data. Searches by type or name load
 * pending records before filtering, while owned and seen queries need nothing but the ids. Reading
 * may change a record's id, so the list is sorted at construction and again once the unread count
 * reaches zero. Stat rankings compare a creature with the records read so far.
 */
#include "library/CreatureLibrary.h"

#include <algorithm>
#include <chrono>
#include <regex>

#include "engine/core/Log.h"
#include "library/XMLLoaderBase.h"
#include "utils/media/Assets.h"
#include "utils/base/ZipArchiveReader.h"

CreatureLibrary* CreatureLibrary::ref = nullptr;
bool CreatureLibrary::_built = false;
std::function<bool(int)> CreatureLibrary::hasOwnedCreature;
std::function<bool(int)> CreatureLibrary::hasSeenCreature;

namespace {
// The names in id order. Two ids have a second name in the entry table: 36 (Levacuda) and 39 (Chibchib).
const char* const kNames[] = {
    "No Creature", "Dandylion", "Purrpetal", "Vioness", "Flofox", "Wintail", "Cyclonine", "Pandemite", "Pandora",
    "Pandorum", "Niptune", "Aquanine", "Carnivice", "Racket", "Ratchet", "Racruel", "Chipmunkey", "Chopmunk",
    "Moxtail", "Vextail", "Thrashtail", "Tomaling", "Tomahawk", "Dragonfry", "Dragonflare", "Lotis", "Mantislash",
    "Mothball", "Fluster", "Motharch", "Equinair", "Equiness", "Glaceleap", "Frostsaut", "Scuda", "Predacuda",
    "Leviacuda", "Alistinker", "Fouligator", "Chib Chib", "Chibken", "Chibmera", "Snozo", "Serpquin", "Cobrozo",
    "Chicklit", "Roaster", "Caleaf", "Bisoak", "Chompie", "Chomper", "Strutwing", "Strutwind", "Bananteater",
    "Bananivore", "Brak", "Bufflow", "Peamato", "Monstrosipea", "Tomatopea", "Ripemare", "Wolvus", "Maulverine",
    "Coralpie", "Tidalhorn", "Hydra", "Vaporse", "Tortipous", "Tortitank", "Krabken", "Clawbster", "Clawlossal",
    "Lotheo", "Hytheo", "Lothea", "Hythea", "Flater", "Flaqua", "Hymingo", "Flarmian", "Firmitaur", "Firenaught",
    "Sootimander", "Sootiraptor", "Sootragon", "Flaffee", "Igniraffe", "Scorchling", "Cinduck", "Ignitler",
    "Flamoose", "Manticub", "Manteri", "Amperor", "Ampint", "Gorillamp", "Joltermite", "Voltermite", "Gekowatt",
    "Gazolt", "Volteer", "Riffin", "Riffindor", "Shino", "Rhiyew", "Sappress", "Oaklore", "Swinx", "Sonax",
    "Shriken", "Jastrike", "Hoodwink", "Robbinghood", "Vilewing", "Yantis", "Buntis", "Hootenant", "Generowl",
    "Soarphin", "Halophin", "Snowyrm", "Ragewyrm", "Oarion", "Ursnobal", "Ursicle", "Urstorm", "Yeticrab",
    "Yeticlaw", "Yetiking", "Turanom", "Pendrill", "Chillbeak", "Octicute", "Tentapulse", "Oddcat", "Pinclaw",
    "Quirkat", "Grynn", "Heckyll", "Cackyll", "Staria", "Celestail", "Celestroah", "Spoompkin", "Foxpaw",
    "Pranktail", "Jestar", "Peachic", "Peacane", "Peaqueen", "Dozer", "Pyrodilus", "Electrosaurus", "Galavannis",
    "Sharkuit", "Sharkbyte", "Makowatt", "Electripine", "Sporkupine", "Torqupine", "Magmeleon", "Megameleon",
    "Vulcaleon", "Spooflit", "Droflit", "Petaflit", "Embeflit", "Glacerin", "Aquarin", "Shadowmare", "Zenthibull",
    "Ruvurori", "Galanyx", "Suleyk", "Robogator", "Magicaneo", "Mechadozer", "Darkdozer", "Narwhalite"};

// These values select the case in statAt100 and key _ranges. They are not the CREATURESTAT_
// constants: DEFENCE is 3 here, while CREATURESTAT_DEFENSE is 2.
enum Stat { HP, ATTACK, RANGE_ATTACK, DEFENCE, SPEED, AGILITY };

int statAt100(const CreatureLibraryData& c, int stat) {
    switch (stat) {
        case HP: return c.getHPForLevel(100);
        case ATTACK: return c.getMeleeeAttackForLevel(100);
        case RANGE_ATTACK: return c.getRangeAttackForLevel(100);
        // Melee and range defence are ranked as one sum, unlike the two attacks, which are ranked
        // apart.
        case DEFENCE: return c.getMeleeeDefenseForLevel(100) + c.getRangeDefenseForLevel(100);
        case SPEED: return c.getSpeedForLevel(100);
        default: return c.getAgilityForLevel(100);
    }
}
}  // namespace

// The position in the list is the species id, so inserting or reordering names would shift the ids
// that LOOKUP hands out.
const std::vector<std::string>& CreatureLibrary::NAMES() {
    static const std::vector<std::string> names(std::begin(kNames), std::end(kNames));
    return names;
}

const std::map<std::string, int>& CreatureLibrary::LOOKUP() {
    static const std::map<std::string, int> table = [] {
        std::map<std::string, int> t;
        const auto& names = NAMES();
        // Entries are matched by exact text, folder prefix and spelling included: index 1 gives
        // the key "../../creatures/Dandylion.xml" with the value 1.
        for (std::size_t i = 0; i < names.size(); ++i) t["../../creatures/" + names[i] + ".xml"] = static_cast<int>(i);
        t["../../creatures/Levacuda.xml"] = 36;
        t["../../creatures/Chibchib.xml"] = 39;
        return t;
    }();
    return table;
}

CreatureLibrary::CreatureLibrary(bool aUseCache, bool /*aDoFast*/, std::shared_ptr<ZipArchiveReader> aArchive) {
    // While a library is marked as built, another one made with aUseCache stops here with an empty
    // list and _active false. Passing false for aUseCache skips the check, and the new library
    // takes over ref.
    if (_built && aUseCache) {
        eng::trace("CreatureLibrary should only be created once!!");
        return;
    }
    auto started = std::chrono::steady_clock::now();
    _built = true;
    _active = true;
    ref = this;
    // The placeholder goes in first, and the stable sort keeps it ahead of other records with id
    // 0. getCreature relies on this when it returns the front record as its fallback.
    _creatures.push_back(std::make_shared<CreatureLibraryData>());
    const auto& lookup = LOOKUP();
    _archive = aArchive ? std::move(aArchive) : Assets::getCreaturesZipFile();
    if (_archive) {
        for (const auto& entry : _archive->entryNames()) {
            if (!entry.empty() && entry.back() == '/') continue;  // a folder, not a record
            auto it = lookup.find(entry);
            // An entry missing from the table gets id 0, an id that getCreature does not search
            // for.
            int id = it == lookup.end() ? 0 : it->second;
            // Empty text together with an entry name makes the record store just the name and id;
            // parsing waits for readRecord.
            _creatures.push_back(std::make_shared<CreatureLibraryData>("", [this](CreatureLibraryData&) {}, entry, id));
            ++_unread;
        }
    }
    sortById();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    eng::trace("Time Taken to Load Creatures: " + std::to_string(ms));
    percentLoaded = 100;
    dispatchEvent(eng::Event("complete"));
}

CreatureLibrary::~CreatureLibrary() {
    // Only the library that ref points to may reset the statics. One that was turned away, or
    // whose place was taken by a later one, must not clear them for the library in use.
    if (_active && ref == this) {
        ref = nullptr;
        _built = false;
    }
}

void CreatureLibrary::sortById() {
    // Stable, so records with equal ids keep their relative order.
    std::stable_sort(_creatures.begin(), _creatures.end(), [](const Record& a, const Record& b) { return a->id < b->id; });
}

// Fetches the archive entry, turns it into text and has the record parse itself. An entry that
// can't be fetched is logged and passed on as empty text.
void CreatureLibrary::readRecord(CreatureLibraryData& aRecord) {
    std::string text;
    std::optional<std::string> bytes = _archive ? _archive->getEntry(aRecord.fastLoadName) : std::nullopt;
    if (!bytes) {
        eng::trace("CreatureLibrary: cannot read entry " + aRecord.fastLoadName);
    } else {
        bool ok = true;
        text = XMLLoaderBase::stringValue(*bytes, &ok);
        if (!ok) eng::trace("CreatureLibrary: entry is not well-formed XML: " + aRecord.fastLoadName);
    }
    aRecord.loadXMLFile(text);
    // A non-empty fastLoadName is what marks a record as unread. If the name is still "No
    // Creature" after loading, the mark stays and the next getCreature tries again; otherwise the
    // mark is cleared and the record is counted as read.
    if (aRecord.name != "No Creature") {
        aRecord.fastLoadName.clear();
        onRecordRead();
    }
}

void CreatureLibrary::onRecordRead() {
    // Parsing replaces the id from the table with the one inside the record, so the order can
    // change. Sorting waits for the last unread record, and the test for above zero keeps the
    // count from going negative.
    if (_unread > 0 && --_unread == 0) sortById();
}

CreatureLibrary::Record CreatureLibrary::getCreature(int aId) {
    if (aId > 0) {
        for (const auto& r : _creatures) {
            if (r->id != aId) continue;
            Record keep = r;  // the list may be sorted again while it is read
            if (!keep->fastLoadName.empty()) readRecord(*keep);
            return keep;
        }
    }
    // A library with no records at all still returns a usable pointer, to a fresh default record.
    return _creatures.empty() ? std::make_shared<CreatureLibraryData>() : _creatures.front();
}

std::vector<CreatureLibrary::Record> CreatureLibrary::caughtCreatures() const {
    std::vector<Record> out;
    // The function is tested before the call because calling an empty std::function throws. Ids
    // are known from the index, so unread records can be matched too.
    for (const auto& r : _creatures)
        if (hasOwnedCreature && hasOwnedCreature(r->id)) out.push_back(r);
    return out;
}

std::vector<CreatureLibrary::Record> CreatureLibrary::seenCreatures() const {
    std::vector<Record> out;
    for (const auto& r : _creatures)
        if (hasSeenCreature && hasSeenCreature(r->id)) out.push_back(r);
    return out;
}

std::vector<CreatureLibrary::Record> CreatureLibrary::getCreaturesByType(int aType) {
    // The ids are collected before anything is read, because getCreature may sort _creatures and
    // that would upset a loop running over it.
    std::vector<int> unread;
    for (const auto& r : _creatures)
        if (r->name == "No Creature") unread.push_back(r->id);
    for (int id : unread) getCreature(id);
    std::vector<Record> out;
    // The test on the id keeps the placeholder out of the result, whatever type it carries.
    for (const auto& r : _creatures)
        if (r->id > 0 && (r->creatureType == aType || r->creatureSecondaryType == aType)) out.push_back(r);
    return out;
}

std::vector<CreatureLibrary::Record> CreatureLibrary::getCreatureByPartname(const std::string& aPattern) {
    // Same two steps as in getCreaturesByType: note the ids first, then read, since reading can
    // reorder the list.
    std::vector<int> unread;
    for (const auto& r : _creatures)
        if (!r->fastLoadName.empty()) unread.push_back(r->id);
    for (int id : unread) getCreature(id);
    std::vector<Record> out;
    // The pattern is a case-sensitive regular expression that may match anywhere in the name:
    // "Chomp" finds both Chompie and Chomper. A malformed one throws before the loop starts, so
    // the result is empty.
    try {
        std::regex pattern(aPattern);
        for (const auto& r : _creatures) {
            eng::trace(r->name);
            if (std::regex_search(r->name, pattern)) out.push_back(r);
        }
    } catch (const std::regex_error& e) {
        eng::trace(std::string("CreatureLibrary: bad pattern: ") + e.what());
    }
    return out;
}

std::vector<CreatureLibrary::Record> CreatureLibrary::firstStageCreatures() const {
    // Erasing happens on a copy of the list, so the library keeps its records; the records
    // themselves are shared.
    std::vector<Record> list = _creatures;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            int target = list[i]->evolvesTo;
            for (std::size_t j = i + 1; j < list.size(); ++j) {
                if (list[j]->id == target) {
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(j));
                    break;
                }
            }
        }
    }
    return list;
}

void CreatureLibrary::updateCreature(int aId, const Record& aRecord) {
    // Swaps the pointer, not the contents, so whoever holds the old record keeps the old data. The
    // list is not sorted here, so the new record should carry the same id.
    for (auto& r : _creatures)
        if (r->id == aId) r = aRecord;
}

// Decides which creatures may set the ends of a ranking range. Names must match exactly, and a
// bone structure setup of 1 is refused as well.
bool CreatureLibrary::creatureEligibleForStats(const CreatureLibraryData& c) {
    static const char* const refused[] = {"No Creature", "Vivuzuv", "Electrasaurus", "Dino", "Hummingbirda",
                                          "Sharkbyte", "Magmeleon", "Peamato", "Monstrosipea", "Ripemare"};
    for (const char* n : refused)
        if (c.name == n) return false;
    return c.boneStructureSetup != 1;
}

// Places a creature's level 100 stat between the lowest and highest among eligible records. The
// range is worked out on the first call for a stat and then kept, so records read later do not
// widen it, and a creature outside it scores below 0 or above 1.
double CreatureLibrary::ranking(const CreatureLibraryData& aCreature, int aStat) {
    Range& range = _ranges[aStat];
    if (!range.high || !range.low) {
        std::optional<int> high, low;
        for (const auto& r : _creatures) {
            // Unread records have no real stats yet and would distort the range.
            if (!r->fastLoadName.empty() || !creatureEligibleForStats(*r)) continue;
            int v = statAt100(*r, aStat);
            if (!high || v > *high) high = v;
            if (!low || v < *low) low = v;
        }
        if (!range.high) range.high = high;
        if (!range.low) range.low = low;
    }
    // With no eligible record, or with all of them equal, there is no span to divide by.
    if (!range.high || !range.low || *range.high == *range.low) return 0;
    // The cast forces floating-point division; whole numbers would cut the fraction off. With low
    // 200 and high 600, a stat of 300 gives 100 / 400 = 0.25.
    return static_cast<double>(statAt100(aCreature, aStat) - *range.low) / (*range.high - *range.low);
}

// This and the next five return the plain fraction, not a number out of 100.
double CreatureLibrary::getPercentageForCreatureHP(const CreatureLibraryData& c) { return ranking(c, HP); }
double CreatureLibrary::getPercentageForCreatureAttack(const CreatureLibraryData& c) { return ranking(c, ATTACK); }
double CreatureLibrary::getPercentageForCreatureRangeAttack(const CreatureLibraryData& c) { return ranking(c, RANGE_ATTACK); }
double CreatureLibrary::getPercentageForCreatureDefence(const CreatureLibraryData& c) { return ranking(c, DEFENCE); }
double CreatureLibrary::getPercentageForCreatureSpeed(const CreatureLibraryData& c) { return ranking(c, SPEED); }
double CreatureLibrary::getPercentageForCreatureAgility(const CreatureLibraryData& c) { return ranking(c, AGILITY); }
