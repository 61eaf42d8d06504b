/*
 * Loads the world outline from a JSON file and accepts it only if it agrees with the fixed list of
 * map names and the NPCs held here. Parsing fills the maps one by one with their links and NPCs,
 * checking the form of each entry. Checks that need the whole world then run in order: names
 * first, links next, reachability after that, and the fixed NPCs last. Later steps dereference
 * lookups without testing them because earlier steps have ruled out null, so the order matters.
 */
#include "questsc/World.h"

#include <algorithm>
#include <set>

#include "lib/ContentError.h"
#include "lib/FileOut.h"

namespace questsc {

using zvtools::check;
using zvtools::fail;

// Returns a pointer into the npcs vector, so it goes stale once that vector grows. Null means the
// id is not on this map.
const WorldNPC* WorldMap::npc(std::int32_t aID) const {
    for (const WorldNPC& n : npcs)
        if (n.id == aID) return &n;
    return nullptr;
}

// Matches the exact spelling, case included. The result points into maps and must not be kept
// across a push_back.
const WorldMap* World::map(const std::string& aName) const {
    for (const WorldMap& m : maps)
        if (m.name == aName) return &m;
    return nullptr;
}

const std::vector<std::string>& registryMapNames() {
    static const std::vector<std::string> names = {
        "Alvington",         "Alvington Colosseum", "Alvington Maze",    "Ashburton",
        "Ashburton Colosseum", "Blackhawton",       "Blackhawton Colosseum", "Bowden",
        "Bowden Colosseum",  "Cartel Floor One",    "Cartel Floor Two",  "Cartel Floor Three",
        "Cartel Floor Four", "Cartel Floor Five",   "Cartel HQ",         "Central Library",
        "Dart Forest",       "Dittisham",           "Dittisham Cave",    "Dittisham Peak",
        "Greenway",          "Greenway Docks",      "Jamestown",         "Kings Cave",
        "Kingsbridge",       "Kingsbridge Colosseum", "Long Reach",      "Mayors Office",
        "Monster Gym",       "Reach Colosseum",     "Salcombe",          "Salcombe Colosseum",
        "Science Lab"};
    return names;
}

namespace {

// NPCs whose id and name the game itself relies on.
struct FixedNPC {
    const char* map;
    std::int32_t id;
    const char* name;  // "" when only the id is fixed
};
// Ids are unique only within a map, which is why id 4 can stand for both Jaclyn in Dittisham and
// the Village Elder in Greenway. Each map named here must also be in registryMapNames(), since
// readWorld looks it up without a null test.
const FixedNPC FIXED_NPCS[] = {
    {"Dittisham", 3, "Ricky"},           // the demonstration battle after quest 999
    {"Dittisham", 4, "Jaclyn"},          // the starter and the first trainer battle
    {"Greenway", 4, "Village Elder"},    // the story battle and the banishment
    {"Bowden", 1, ""},                   // the sailor the banished player is walked to
};

// The role error message in readWorld spells out the same five words, so change both together.
const std::set<std::string> ROLES = {"town", "route", "cave", "building", "arena"};

}  // namespace

World readWorld(const std::filesystem::path& aFile) {
    World world;
    world.file = aFile.generic_string();
    const std::string& file = world.file;
    nlohmann::json doc = zvtools::readJson(aFile);
    check(doc.is_object() && doc.contains("maps") && doc["maps"].is_array(), file, "", "needs a \"maps\" list");

    for (const auto& jm : doc["maps"]) {
        check(jm.is_object() && jm.contains("name") && jm["name"].is_string(), file, "", "a map without a name");
        WorldMap m;
        m.name = jm["name"].get<std::string>();
        const std::string rec = "map \"" + m.name + "\"";
        // The current map is not yet in world.maps, so a hit here is an earlier entry.
        check(world.map(m.name) == nullptr, file, rec, "listed twice");
        check(jm.contains("role") && jm["role"].is_string() && ROLES.count(jm["role"].get<std::string>()), file, rec,
              "role must be one of town, route, cave, building, arena");
        m.role = jm["role"].get<std::string>();
        // A missing list is let through here but leaves connects empty, which the link checks
        // below reject. A missing "npcs" list is allowed.
        if (jm.contains("connects")) {
            check(jm["connects"].is_array(), file, rec, "\"connects\" must be a list of map names");
            for (const auto& c : jm["connects"]) {
                check(c.is_string(), file, rec, "\"connects\" must be a list of map names");
                m.connects.push_back(c.get<std::string>());
            }
        }
        if (jm.contains("npcs")) {
            check(jm["npcs"].is_array(), file, rec, "\"npcs\" must be a list");
            for (const auto& jn : jm["npcs"]) {
                check(jn.is_object() && jn.contains("id") && jn["id"].is_number_integer(), file, rec,
                      "an NPC without a whole-number id");
                WorldNPC n;
                n.id = jn["id"].get<std::int32_t>();
                const std::string nrec = rec + " NPC " + std::to_string(n.id);
                check(n.id > 0, file, nrec, "NPC ids start at 1");
                check(m.npc(n.id) == nullptr, file, nrec, "id used twice on the map");
                check(jn.contains("name") && jn["name"].is_string() && !jn["name"].get<std::string>().empty(), file,
                      nrec, "needs a name");
                n.name = jn["name"].get<std::string>();
                // These two characters separate fields and records in the quest table text.
                check(n.name.find(',') == std::string::npos && n.name.find('|') == std::string::npos, file, nrec,
                      "a name holds no \",\" or \"|\"");
                check(jn.contains("role") && jn["role"].is_string() && !jn["role"].get<std::string>().empty(), file,
                      nrec, "needs a role");
                n.role = jn["role"].get<std::string>();
                m.npcs.push_back(std::move(n));
            }
        }
        world.maps.push_back(std::move(m));
    }

    // This loop finds missing maps and the next one finds extra maps. With duplicates already
    // refused, the outline holds exactly the registry's names.
    for (const std::string& name : registryMapNames())
        check(world.map(name) != nullptr, file, "map \"" + name + "\"", "missing: every map of the registry is outlined");
    for (const WorldMap& m : world.maps) {
        const std::string rec = "map \"" + m.name + "\"";
        check(std::find(registryMapNames().begin(), registryMapNames().end(), m.name) != registryMapNames().end(), file,
              rec, "not a map of the registry");
        check(!m.connects.empty(), file, rec, "connects to no map");
        for (const std::string& c : m.connects) {
            const WorldMap* other = world.map(c);
            // Must stay ahead of the link-back check, which dereferences other.
            check(other != nullptr, file, rec, "connects to unknown map \"" + c + "\"");
            check(c != m.name, file, rec, "connects to itself");
            check(std::find(other->connects.begin(), other->connects.end(), m.name) != other->connects.end(), file, rec,
                  "connects to \"" + c + "\", which does not connect back");
        }
    }
    // Every map can be reached from the first town.
    std::set<std::string> seen{"Dittisham"};
    // Names are marked as seen when they are queued, so each map is queued once and loops in the
    // links still end.
    std::vector<std::string> todo{"Dittisham"};
    while (!todo.empty()) {
        std::string at = todo.back();
        todo.pop_back();
        for (const std::string& c : world.map(at)->connects)
            if (seen.insert(c).second) todo.push_back(c);
    }
    // Two maps linked only to each other pass the link checks but are caught here.
    for (const WorldMap& m : world.maps)
        check(seen.count(m.name), file, "map \"" + m.name + "\"", "cannot be reached from \"Dittisham\"");

    for (const FixedNPC& f : FIXED_NPCS) {
        const std::string rec = std::string("map \"") + f.map + "\" NPC " + std::to_string(f.id);
        const WorldNPC* n = world.map(f.map)->npc(f.id);
        check(n != nullptr, file, rec, "the game names this NPC; it must be outlined");
        // An empty name skips the comparison, so NPC 1 in Bowden may have any name the parser
        // accepted.
        if (*f.name) check(n->name == f.name, file, rec, std::string("must be named \"") + f.name + "\"");
    }
    return world;
}

}  // namespace questsc
