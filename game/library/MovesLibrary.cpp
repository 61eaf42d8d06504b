/*
 * Builds an index of move records from the archive's entry names and reads a move's content when
 * it is first requested. NAMES is the source table, LOOKUP turns it into entry names, and the
 * constructor creates an unread record for each archive entry found there, sorted by id. getMove
 * then finds a record by id, fetches its bytes and lets the record parse itself. The archive is
 * kept as a member because these reads happen long after construction. One library can be live at
 * a time, tracked by ref and _built.
 */
#include "library/MovesLibrary.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"
#include "utils/base/AppTrace.h"
#include "utils/media/Assets.h"
#include "utils/base/ZipArchiveReader.h"

MovesLibrary* MovesLibrary::ref = nullptr;
bool MovesLibrary::_built = false;

// Names must match the archive's entries letter for letter, including odd spellings and capitals.
// Several ids have two rows, such as 16 with Pulverise and Pulverize, so that either spelling of
// the entry is found. Ids have gaps; 97, for instance, has no row.
const std::vector<std::pair<int, std::string>>& MovesLibrary::NAMES() {
    // "Water Blast " keeps the blank its entries have before ".xml".
    static const std::vector<std::pair<int, std::string>> names = {
    {1, "Tackle"},
    {2, "Pounce"},
    {3, "Smack"},
    {4, "Slap"},
    {5, "Scratch"},
    {6, "Punch"},
    {7, "Poke"},
    {8, "Pinch"},
    {9, "Jab"},
    {10, "Peck"},
    {11, "Headbutt"},
    {12, "Smite"},
    {13, "Slam"},
    {14, "Charge"},
    {15, "Impale"},
    {16, "Pulverise"},
    {16, "Pulverize"},
    {17, "Obliterate"},
    {18, "Cover"},
    {19, "Block"},
    {20, "Guard"},
    {21, "Roundhouse Kick"},
    {22, "Uppercut"},
    {23, "Hurl"},
    {24, "Bite"},
    {25, "Self Defense"},
    {26, "Whiplash"},
    {27, "Kick"},
    {28, "Cheap Shot"},
    {28, "Cheapshot"},
    {29, "Swift Strike"},
    {30, "Training Day"},
    {31, "Meditate"},
    {32, "Roar"},
    {33, "Dirt Attack"},
    {34, "Deceive"},
    {50, "Water Gun"},
    {51, "Water Cannon"},
    {52, "Tidal Wave"},
    {53, "Tsunami Charge"},
    {54, "Torrent"},
    {55, "Rain"},
    {56, "Monsoon"},
    {57, "Splash"},
    {58, "Aqua-slide"},
    {59, "Water Blast "},
    {70, "Chain Lightning"},
    {71, "Lightning Strike"},
    {72, "Power Surge"},
    {73, "Static Shock"},
    {74, "Electrocution"},
    {75, "Spark"},
    {76, "Jolt"},
    {77, "Short CIrcuit"},
    {77, "Short Circuit"},
    {78, "Thunderbolt"},
    {79, "Discharge"},
    {80, "Flash"},
    {90, "Inferno"},
    {91, "Incinerate"},
    {92, "Molten Shield"},
    {93, "Heat Wave"},
    {94, "Pyrofist"},
    {95, "Fireball"},
    {96, "Fire Pillar"},
    {98, "Burn"},
    {99, "Solar Flare"},
    {100, "Flame Thrower"},
    {101, "Ignite"},
    {102, "Blaze"},
    {103, "Torch"},
    {104, "Lava Surge"},
    {105, "Steam Bath"},
    {106, "Sear"},
    {106, "Seer"},
    {107, "Scorch"},
    {108, "Smoke Screen"},
    {109, "Flare"},
    {120, "Forces of Nature"},
    {121, "Earthquake"},
    {122, "Mudslide"},
    {123, "Poison"},
    {124, "Entangle"},
    {125, "Sting"},
    {126, "Rock Smash"},
    {127, "Rock Slide"},
    {128, "Uproot"},
    {129, "Stampede"},
    {130, "Stonehide"},
    {131, "Trample"},
    {132, "Draining Venom"},
    {133, "Overgrowth"},
    {135, "Sandstorm"},
    {136, "Mud-sling"},
    {137, "Leech"},
    {137, "Leech01"},
    {139, "Absorb"},
    {150, "Airstrike"},
    {151, "Swoop"},
    {152, "Sonar Strike"},
    {153, "Whirlwind"},
    {154, "Tornado"},
    {155, "Tailwind"},
    {156, "Gust"},
    {157, "Jet Stream"},
    {158, "Plunge"},
    {159, "Typhoon"},
    {180, "Noxious Blast"},
    {181, "Astral Blast"},
    {182, "Haunt"},
    {183, "Illusion"},
    {184, "Possession"},
    {185, "Shriek"},
    {186, "Shadow Strike"},
    {187, "Nightmare"},
    {188, "Terrify"},
    {189, "Fear"},
    {190, "The Void"},
    {190, "Void"},
    {191, "Vortex"},
    {192, "New Move 1"},
    {193, "Arctic Blast"},
    {194, "Avalanche"},
    {195, "Blizzard"},
    {196, "Cryofist"},
    {197, "Freeze"},
    {198, "Frostbite"},
    {199, "Hail"},
    {200, "Ice Blast"},
    {201, "Ice Drill"},
    {202, "Ice Shard"},
    {203, "Snow Storm"},
    {204, "Thorn Storm"},
    {205, "Whirlpool"},
    {206, "Hydro Fist"},
    {207, "Aqua Grip"},
    {208, "Hard Water"},
    {209, "Fog"},
    {210, "Hawkeye"},
    {211, "Pinion"},
    {212, "Gale"},
    {213, "Feather Dive"},
    {214, "Air Shuriken"},
    {215, "Cloud Barrier"},
    {216, "Cyclonic Strike"},
    {217, "Wing Blade"},
    {218, "Sky Hammer"},
    {219, "Magic Touch"},
    {220, "Pressure"},
    {221, "Psyswitch"},
    {222, "Spell Strike"},
    {223, "Psyfist"},
    {224, "Secret Bite"},
    {225, "Cold Snap"},
    {226, "Frost"},
    {227, "White Breath"},
    {228, "Ice Claw"},
    {229, "Flex"},
    {230, "Focus"},
    {231, "Buzz"},
    {232, "Crackle"},
    {234, "Hyper"},
    {235, "Ion Storm"},
    {236, "Thunder Crash"},
    {237, "Zap Tackle"}};
    return names;
}

// Built once, on the first call. Tackle, for example, gives the keys ../../moves/Tackle.xml and
// Tackle.xml, both with id 1. Matching is exact and case-sensitive.
const std::map<std::string, int>& MovesLibrary::LOOKUP() {
    static const std::map<std::string, int> table = [] {
        std::map<std::string, int> t;
        for (const auto& [id, name] : NAMES()) {
            t["../../moves/" + name + ".xml"] = id;
            t[name + ".xml"] = id;
        }
        return t;
    }();
    return table;
}

MovesLibrary::MovesLibrary(bool /*aUseCache*/, std::shared_ptr<ZipArchiveReader> aArchive) {
    // A second instance gets no records and stays inactive, so destroying it does not clear ref or
    // _built for the first one.
    if (_built) {
        eng::trace("Moves Library should only be created once!!");
        return;
    }
    auto started = std::chrono::steady_clock::now();
    _built = true;
    _active = true;
    ref = this;
    AppTrace::dbg("Loading moves library");
    const auto& lookup = LOOKUP();
    _archive = aArchive ? std::move(aArchive) : Assets::getMovesZipFile();
    if (_archive) {
        for (const auto& entry : _archive->entryNames()) {
            auto it = lookup.find(entry);
            // Entries the table does not know get no record and cannot be reached through this
            // library.
            if (it == lookup.end() || it->second <= 0) continue;
            // Passing no text leaves the record unread, with only its entry name and id set. If
            // the archive holds both spellings of a move, two records with the same id are made.
            _moves.push_back(std::make_shared<MoveLibraryData>(std::nullopt, entry, it->second));
        }
    }
    // Puts the lowest id in front, where getMove takes its fallback from. The stable sort keeps
    // records with equal ids in archive order, so the first of them belongs to the first matching
    // entry, the same one getMove reads.
    std::stable_sort(_moves.begin(), _moves.end(), [](const Record& a, const Record& b) { return a->id < b->id; });
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    eng::trace("MovesLibrary->onEventComplete, took: " + std::to_string(ms));
    percentLoaded = 100;
    dispatchEvent(eng::Event("complete"));
}

// Only the instance that registered itself clears the statics, after which a new library can be
// built.
MovesLibrary::~MovesLibrary() {
    if (_active && ref == this) {
        ref = nullptr;
        _built = false;
    }
}

// Searches from the front, so of two records with the same id the first is returned. The record is
// shared, not copied: a change made through the result is seen by every other holder.
MovesLibrary::Record MovesLibrary::getMove(int aId) {
    for (const auto& r : _moves) {
        if (r->id != aId) continue;
        if (!r->init) {
            const auto& lookup = LOOKUP();
            // _archive needs no null check here, because records are created only when there is an
            // archive. The entry is found again through the table by id, not through the record's
            // entryName.
            for (const auto& entry : _archive->entryNames()) {
                auto it = lookup.find(entry);
                if (it == lookup.end() || it->second != aId) continue;
                // When the bytes cannot be read, the record keeps its initial values and the id
                // from the table.
                if (auto bytes = _archive->getEntry(entry)) {
                    r->loadMove(*bytes);
                } else {
                    eng::trace("MovesLibrary: cannot read entry " + entry);
                }
                // Only the first matching entry is tried, even if reading it failed.
                break;
            }
            // Without this, an entry that is unreadable or holds no data would be fetched again on
            // every request.
            r->init = true;  // read once, whatever the entry held
        }
        return r;
    }
    // The fallback record is returned without being read, so its name may still be empty. Asking
    // for 97 gives the front record, which is id 1 if the archive has Tackle. With no records at
    // all, each call makes a new default record with id 0.
    return _moves.empty() ? std::make_shared<MoveLibraryData>() : _moves.front();
}

// Compares exactly and triggers no reading. Names are empty until a record is read, so a move is
// found here only after getMove has loaded it, and an empty name matches the first record still
// unread. The result is null when nothing matches, unlike getMove, which falls back to a record.
MovesLibrary::Record MovesLibrary::getMoveByName(const std::string& aName) const {
    for (const auto& r : _moves)
        if (r->name == aName) return r;
    return nullptr;
}
