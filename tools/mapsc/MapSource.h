#pragma once
// The map sources (content/maps/*.map) and what mapsc makes of them: one map text per map for the
// assets folder, after checking every cross reference the game relies on. The format is in
// content/maps/README.md.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace mapsc {

struct TileDef {
    int number = 0;
    std::string name;
    bool walkable = false;
    std::string svg;  // relative to the tiles folder
};

struct Tileset {
    int id = 0;
    std::string picture;  // the packed picture's name
    std::vector<TileDef> tiles;
    const TileDef* byName(const std::string& aName) const;
};

struct Creature {
    int species = 0;
    double chance = 0;
    int minLevel = 1;
    int range = 0;
};

struct Spawn {
    int x = 0, y = 0, w = 0, h = 0;
    std::vector<Creature> creatures;
    int line = 0;
};

struct Door {
    int x = 0, y = 0, w = 0, h = 0;
    std::string target;
    int ax = 0, ay = 0;
    int line = 0;
};

struct Battle {
    std::vector<std::pair<int, int>> team;  // species, level
    std::string pre, post, lose;
    int coins = 0, drops = 0, started = 0, finished = 0;
    bool forced = false, repeatable = false, autolevel = false;
};

struct Npc {
    int id = 0;
    std::string name;
    int look = 1;
    int x = 0, y = 0;
    int facing = 0;
    std::string text;
    std::vector<std::pair<int, std::string>> after;
    bool blocks = false;
    int dumpX = 0, dumpY = 0;
    std::optional<Battle> battle;
    int line = 0;
};

struct Deco {
    std::string name;
    int layer = 0, x = 0, y = 0;
    int line = 0;
};

struct MapSource {
    std::string file;
    std::string name;
    int tileset = 0;
    int w = 0, h = 0;
    int startX = 0, startY = 0;
    std::vector<int> tiles;       // row-major tile numbers
    std::vector<bool> walkable;   // row-major
    std::vector<Door> doors;
    std::vector<Spawn> spawns;
    std::vector<Npc> npcs;
    std::vector<Deco> decos;

    bool inside(int aX, int aY) const { return aX >= 0 && aY >= 0 && aX < w && aY < h; }
    bool walk(int aX, int aY) const { return inside(aX, aY) && walkable[static_cast<std::size_t>(aY * w + aX)]; }
};

// The world outline's part that the maps must match.
struct WorldMapInfo {
    std::string name;
    std::string role;  // "town", "route", "cave", "building", "arena"
    std::vector<std::string> connects;
    std::map<int, std::string> npcs;  // id -> name
};
struct World {
    std::string file;
    std::vector<WorldMapInfo> maps;
    const WorldMapInfo* map(const std::string& aName) const;
};

struct QuestTarget {
    int quest = 0;
    std::string file;
    std::string map;
    int x = 0, y = 0;
    int species = 0;  // the species to be found there
};
struct QuestFacts {
    std::set<int> ids;
    std::vector<QuestTarget> targets;
    std::vector<std::pair<std::string, int>> defeats;  // map, npc
    std::map<std::pair<std::string, int>, std::string> defeatFiles;
    // Items a find objective asks the player to hold (item -> file and quest naming the first
    // such objective), and items that quests hand out (rewards, and items given to deliver).
    std::map<int, std::string> finds;
    std::set<int> handedOut;
};

std::vector<Tileset> readTilesets(const std::filesystem::path& aFile);
World readWorld(const std::filesystem::path& aFile);
QuestFacts readQuests(const std::filesystem::path& aFolder);
std::set<int> readSpeciesIDs(const std::filesystem::path& aFile);

// Parses one map source (layouts named by "use" are read relative to the maps folder).
MapSource readMapSource(const std::filesystem::path& aFile, const std::vector<Tileset>& aTilesets);

// Checks every map against each other, the outline, the quests and the species. Throws a
// ContentError naming the file and the record.
void checkMaps(const std::vector<MapSource>& aMaps, const World& aWorld, const QuestFacts& aQuests,
               const std::set<int>& aSpecies);

// The map text of a map (five packed fields joined by "|").
std::string mapText(const MapSource& aMap);
// The battle setup string of an NPC battle.
std::string battleString(const Battle& aBattle);
// The map name's key in the registry (its first two blanks removed).
std::string mapKey(const std::string& aName);

}  // namespace mapsc
