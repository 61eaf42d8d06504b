#pragma once
// The world outline as the content build reads it (content/world/world.json): the maps of the
// registry with their role and connections, and the NPCs that quests, battles and the story name.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace questsc {

struct WorldNPC {
    std::int32_t id = 0;
    std::string name;
    std::string role;
};

struct WorldMap {
    std::string name;
    std::string role;
    std::vector<std::string> connects;
    std::vector<WorldNPC> npcs;

    const WorldNPC* npc(std::int32_t aID) const;
};

struct World {
    std::string file;
    std::vector<WorldMap> maps;

    const WorldMap* map(const std::string& aName) const;
};

// The 33 map names of the resource registry, in its order (keys are these names without blanks).
const std::vector<std::string>& registryMapNames();

// Reads and checks the outline: exactly the registry's maps, known roles, connections both ways to
// real maps, unique NPC ids above 0 with names, and the NPCs the game names by id. Throws a
// ContentError naming the file and the record.
World readWorld(const std::filesystem::path& aFile);

}  // namespace questsc
