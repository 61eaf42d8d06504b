/*
 * Turns the hand-written map sources into the packed texts that mapText returns, and refuses
 * content that does not fit together. readMapSource sends a file through one Parser, which applies
 * its lines in order to a MapSource, so later painting covers earlier painting. The parser tests
 * the form of a line and what painting needs. Whether doors, NPCs, spawn areas and decorations
 * make sense is left to checkMaps, which needs all maps at once, with the world outline, the quest
 * facts and the species ids. mapText packs a map without testing it, so checkMaps has to come
 * first.
 */
#include "mapsc/MapSource.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "lib/ContentError.h"
#include "lib/FileOut.h"
#include "maps/assets/BattleCreationData.h"
#include "maps/assets/BattleEntityCreation.h"
#include "utils/base/Compressor.h"

namespace fs = std::filesystem;
using zvtools::check;
using zvtools::fail;

namespace mapsc {

namespace {

// How many tiles of a map one decoration dresses, by the map's role: the open maps are dressed
// loosest, caves closer, rooms and arenas closest. A map needs at least its tiles divided by this
// (rounded up), and never fewer than MIN_DECORATIONS.
constexpr std::size_t MIN_DECORATIONS = 8;
// A role other than these three, an empty or misspelt one included, falls through to 16, the
// strictest figure.
std::size_t tilesPerDecoration(const std::string& aRole) {
    if (aRole == "town" || aRole == "route") return 80;
    if (aRole == "cave") return 24;
    return 16;
}

// The decorations the avatar cannot walk through: buildings, tents, tree trunks and rocks. Each
// must stand on a tile that cannot be walked on.
bool isSolidDecoration(const std::string& aName) {
    // checkMaps tests the name against decorationNames before it asks here, so a name added to
    // this set has to be added there too.
    static const std::set<std::string> solid = {
        "arena", "cave1", "darkbuilding", "darktent", "firehouse", "firehouse2", "dec_house1", "dec_house2",
        "dec_house3", "dec_house4", "dec_house5", "dec_house6", "dec_icebuilding1", "dec_sciencecenter",
        "dec_taillbuilding1", "dec_taillbuilding2", "dec_treebase1", "dec_treejungle1", "dec_treejungle1base",
        "dec_treejungle2", "dec_treejungle3", "dec_treejunglebottom2", "dec_icetree1", "dec_icetree2", "dec_palm1",
        "dec_palm2", "dec_palm3", "dec_treepurple1", "dec_treered1", "dec_largerock2", "dec_rocklarge1",
        "dec_longridge", "dec_rock1", "dec_rock2", "dec_rock3", "dec_rock5", "dec_rock6", "dec_rock7", "dec_rock8"};
    return solid.count(aName) == 1;
}

// The decorations the game knows by name.
const std::set<std::string>& decorationNames() {
    // Names are compared letter by letter, so a source must use the spelling found here, odd ones
    // included.
    static const std::set<std::string> names = {
        "arena", "barrel", "dec_bench1", "bush5", "bush6", "cave1", "darkbuilding", "darktent", "firehouse",
        "firehouse2", "dec_chair1", "dec_desk1", "dec_desk2", "dec_desk3", "dec_desk4", "dec_doorwayicon",
        "dec_indoordoorway", "dec_doorway2", "dec_flowerpot1", "dec_flowerpot2", "dec_grass1", "dec_grass2",
        "dec_grass3", "dec_grass4", "dec_grass5", "dec_grass6", "dec_grass8", "dec_grassroots1", "dec_grassroots2",
        "dec_hedge1", "dec_hedge2", "dec_house1", "dec_house2", "dec_house3", "dec_house4", "dec_house5", "dec_house6",
        "dec_icebuilding1", "dec_icemound1", "dec_icepathside3", "dec_icepathside4", "dec_icepathside5",
        "dec_icepathside6", "dec_icepond1", "dec_icetree1", "dec_icetree2", "dec_lamp1", "dec_lamp2", "dec_lamp3",
        "dec_lamp4", "dec_lamp5", "dec_lamp6", "dec_lamp7", "dec_lamp8", "dec_largerock2", "dec_locker1",
        "dec_longridge", "dec_mushroom1", "dec_mushroom2", "dec_palm1", "dec_palm2", "dec_palm3", "dec_parter1",
        "dec_parter2", "dec_pathborder1", "dec_pathborder2", "dec_pond1", "dec_post1", "dec_rock1", "dec_rock2",
        "dec_rock3", "dec_rock5", "dec_rock6", "dec_rock7", "dec_rock8", "dec_rocklarge1", "dec_sciencecenter",
        "dec_shelf1", "dec_snowlogs1", "dec_snowmound1", "dec_stairway1", "dec_stone1", "dec_stone2", "dec_stone3",
        "dec_stone4", "dec_taillbuilding1", "dec_taillbuilding2", "dec_treebase1", "dec_treejungle1",
        "dec_treejungle1base", "dec_treejungle2", "dec_treejungle3", "dec_treejunglebottom2", "dec_treejungletop1",
        "dec_treejungletop2", "dec_treejungletop3", "dec_treepurple1", "dec_treered1", "dec_treetop1",
        "dec_window1", "dec_window2"};
    return names;
}

// The seven towns whose areas may carry a legendary after quest 75, with its species.
int legendaryOf(const std::string& aMap) {
    // The result 0 means no legendary. It cannot match a quest target by accident, because
    // readQuests drops targets whose species is 0.
    static const std::map<std::string, int> table = {{"Salcombe", 168},   {"Bowden", 170},    {"Alvington", 172},
                                                     {"Kingsbridge", 173}, {"Ashburton", 171}, {"Blackhawton", 169},
                                                     {"Long Reach", 167}};
    auto it = table.find(aMap);
    return it == table.end() ? 0 : it->second;
}

// One word of a source line, after quotes and escapes are resolved. A word that begins with "="
// also ends up with an empty key and so counts as bare.
struct Token {
    std::string key;    // "" for a bare token
    std::string value;  // the bare token, or the value after "="
};

// Splits a line at blanks and tabs. Quotes may open in the middle of a word, so text="Good day" is
// one token with key text and value Good day. A pair of quotes with nothing between them still
// makes a token, with an empty value. An empty line or a pure comment gives an empty list, which
// readFile skips.
std::vector<Token> tokenize(const std::string& aLine, const std::string& aFile, int aLine_) {
    std::vector<Token> out;
    std::size_t i = 0;
    const std::string where = "line " + std::to_string(aLine_);
    while (i < aLine.size()) {
        while (i < aLine.size() && (aLine[i] == ' ' || aLine[i] == '\t')) ++i;
        if (i >= aLine.size()) break;
        // A comment starts only where a token would start. In a word such as a#b, or inside
        // quotes, the sign is an ordinary character.
        if (aLine[i] == '#') break;
        Token t;
        std::string text;
        bool sawEquals = false;
        while (i < aLine.size() && aLine[i] != ' ' && aLine[i] != '\t') {
            char c = aLine[i];
            if (c == '"') {
                ++i;
                while (true) {
                    // Tested on each round, so the reads below stay inside the line. A backslash
                    // as the very last character is taken as text, and the next round then ends
                    // here.
                    check(i < aLine.size(), aFile, where, "a quoted text is not closed");
                    // Inside quotes a backslash makes the next character literal, which is how a
                    // text holds a quote or a backslash. There are no other escapes: \n gives the
                    // letter n.
                    if (aLine[i] == '\\' && i + 1 < aLine.size()) {
                        text += aLine[i + 1];
                        i += 2;
                        continue;
                    }
                    if (aLine[i] == '"') {
                        ++i;
                        break;
                    }
                    text += aLine[i++];
                }
                continue;
            }
            // Only the first unquoted "=" splits the token. In text=a=b the key is text and the
            // value is a=b, and an "=" inside quotes is consumed by the loop above.
            if (c == '=' && !sawEquals) {
                sawEquals = true;
                t.key = text;
                text.clear();
                ++i;
                continue;
            }
            text += c;
            ++i;
        }
        t.value = text;
        out.push_back(t);
    }
    return out;
}

// Accepts a text only when the number uses all of it, so "12a" is refused although std::stoi alone
// would return 12. An empty text and a number too large for an int make std::stoi throw and end in
// the same message.
int toInt(const std::string& aText, const std::string& aFile, const std::string& aRecord, const std::string& aWhat) {
    try {
        std::size_t used = 0;
        int v = std::stoi(aText, &used);
        if (used == aText.size()) return v;
    } catch (...) {
    }
    // Stands outside the try block, so that an exception from fail is not swallowed by the catch
    // above. The function has no return after it and relies on fail not returning.
    fail(aFile, aRecord, aWhat + " \"" + aText + "\" is not a whole number");
}

double toReal(const std::string& aText, const std::string& aFile, const std::string& aRecord, const std::string& aWhat) {
    try {
        std::size_t used = 0;
        double v = std::stod(aText, &used);
        // std::stod also reads "inf" and "nan", hence the test for a finite value.
        if (used == aText.size() && std::isfinite(v)) return v;
    } catch (...) {
    }
    fail(aFile, aRecord, aWhat + " \"" + aText + "\" is not a number");
}

// Keeps empty pieces, so that callers can count fields: "a,,b" gives three pieces. An empty text
// gives no piece at all.
std::vector<std::string> split(const std::string& aText, char aSep) {
    std::vector<std::string> out;
    std::stringstream ss(aText);
    std::string piece;
    while (std::getline(ss, piece, aSep)) out.push_back(piece);
    // std::getline reports no piece after a final separator. Without this line "5," would give one
    // piece instead of two.
    if (!aText.empty() && aText.back() == aSep) out.emplace_back();
    return out;
}

// "12,5" gives 12 and 5. "12," does split into two pieces, but the empty second one is then
// refused by toInt.
std::pair<int, int> pairOf(const std::string& aText, const std::string& aFile, const std::string& aRecord,
                           const std::string& aWhat) {
    auto parts = split(aText, ',');
    check(parts.size() == 2, aFile, aRecord, aWhat + " \"" + aText + "\" is not two numbers joined by \",\"");
    return {toInt(parts[0], aFile, aRecord, aWhat), toInt(parts[1], aFile, aRecord, aWhat)};
}

// Accepts plain ASCII from the space to "~", so line breaks, tabs and accented letters in UTF-8
// are refused. An empty text passes, and callers that need some text test for that themselves.
bool printable(const std::string& aText) {
    for (unsigned char c : aText)
        if (c < 32 || c > 126) return false;
    return true;
}

// The state of reading one map. The same Parser reads the map file and the layouts it uses, so a
// layout paints straight onto the grid of the map that names it. Both references must outlive the
// Parser.
struct Parser {
    const std::vector<Tileset>& tilesets;
    MapSource& map;
    bool sized = false;

    // Finds a tile by name in the map's tileset. It also makes sure that the grid exists, so the
    // painting lines that call it need no size test of their own. The returned reference points
    // into the tileset list.
    const TileDef& tile(const std::string& aName, const std::string& aFile, const std::string& aRecord) {
        check(sized, aFile, aRecord, "painting before \"size\"");
        const Tileset* set = nullptr;
        for (const auto& t : tilesets)
            if (t.id == map.tileset) set = &t;
        // The code below uses the pointer at once, so it relies on check not returning when its
        // condition is false.
        check(set != nullptr, aFile, aRecord, "tileset " + std::to_string(map.tileset) + " is not defined");
        const TileDef* def = set->byName(aName);
        check(def != nullptr, aFile, aRecord, "tileset " + std::to_string(map.tileset) + " has no tile \"" + aName + "\"");
        return *def;
    }
    // Sets picture and walkability together, so painting over a tile undoes an earlier "walk" line
    // there. The grid is stored row by row: on a map 10 tiles wide, tile (3, 2) is entry 23. There
    // is no range test here, so callers loop over the whole map or call checkRect first.
    void paint(const TileDef& aTile, int aX, int aY) {
        const std::size_t i = static_cast<std::size_t>(aY * map.w + aX);
        map.tiles[i] = aTile.number;
        map.walkable[i] = aTile.walkable;
    }
    // Refuses empty rectangles as well as those that stick out. On a map 10 tiles wide, x 6 with
    // width 4 ends exactly at the edge and passes, while x 7 with width 4 fails.
    void checkRect(int x, int y, int w, int h, const std::string& aFile, const std::string& aRecord) {
        check(w > 0 && h > 0 && x >= 0 && y >= 0 && x + w <= map.w && y + h <= map.h, aFile, aRecord,
              "the rectangle " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" +
                  std::to_string(h) + " is not inside the " + std::to_string(map.w) + "x" + std::to_string(map.h) + " map");
    }
    // Reads count numbers starting at token from, where token 0 is the word that opens the line.
    // Tokens after them are not looked at, so lines with a fixed length test it before calling.
    std::vector<int> ints(const std::vector<Token>& t, std::size_t from, std::size_t count, const std::string& aFile,
                          const std::string& aRecord) {
        check(t.size() >= from + count, aFile, aRecord, "\"" + t[0].value + "\" needs " + std::to_string(count) + " numbers");
        std::vector<int> out;
        for (std::size_t i = from; i < from + count; ++i) out.push_back(toInt(t[i].value, aFile, aRecord, "a number"));
        return out;
    }

    // Carries out one line. The painting words come first and return early, because map files and
    // layouts share them; the words after the layout test describe the map itself and belong to
    // the map file.
    void line(const std::vector<Token>& t, const std::string& aFile, int aLine, bool aLayout) {
        const std::string rec = "line " + std::to_string(aLine);
        const std::string& op = t[0].value;
        if (op == "use") {
            check(t.size() == 2, aFile, rec, "\"use\" names one layout file");
            // The name is taken relative to the folder of the file that holds the line. A layout
            // may use another layout, which is then found relative to the first layout's folder.
            const fs::path layout = fs::path(aFile).parent_path() / t[1].value;
            readFile(layout, true);
            return;
        }
        if (op == "fill") {
            check(t.size() == 2, aFile, rec, "\"fill\" names one tile");
            const TileDef& d = tile(t[1].value, aFile, rec);
            // Covers the whole grid, walkability included, so a "fill" belongs before the painting
            // it should not wipe out.
            for (int y = 0; y < map.h; ++y)
                for (int x = 0; x < map.w; ++x) paint(d, x, y);
            return;
        }
        if (op == "rect") {
            check(t.size() == 6, aFile, rec, "\"rect\" is: rect TILE X Y W H");
            const TileDef& d = tile(t[1].value, aFile, rec);
            auto n = ints(t, 2, 4, aFile, rec);
            checkRect(n[0], n[1], n[2], n[3], aFile, rec);
            for (int y = n[1]; y < n[1] + n[3]; ++y)
                for (int x = n[0]; x < n[0] + n[2]; ++x) paint(d, x, y);
            return;
        }
        if (op == "border") {
            check(t.size() == 3, aFile, rec, "\"border\" is: border TILE THICKNESS");
            const TileDef& d = tile(t[1].value, aFile, rec);
            const int k = toInt(t[2].value, aFile, rec, "the thickness");
            // A thickness of 2 on a map 10 tiles wide paints columns 0, 1, 8 and 9, and the rows
            // in the same way. A thickness of 0 or less matches no tile and paints nothing.
            for (int y = 0; y < map.h; ++y)
                for (int x = 0; x < map.w; ++x)
                    if (x < k || y < k || x >= map.w - k || y >= map.h - k) paint(d, x, y);
            return;
        }
        if (op == "scatter") {
            check(t.size() == 8, aFile, rec, "\"scatter\" is: scatter TILE X Y W H PERCENT SEED");
            const TileDef& d = tile(t[1].value, aFile, rec);
            auto n = ints(t, 2, 6, aFile, rec);
            checkRect(n[0], n[1], n[2], n[3], aFile, rec);
            for (int y = n[1]; y < n[1] + n[3]; ++y)
                for (int x = n[0]; x < n[0] + n[2]; ++x) {
                    // The choice depends on the tile's place on the map and the seed alone, and
                    // unsigned arithmetic wraps in a defined way, so each run paints the same
                    // tiles. The place is not relative to the rectangle: moving the rectangle
                    // uncovers another part of the same pattern instead of shifting it.
                    std::uint32_t hsh = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u ^
                                        static_cast<std::uint32_t>(n[5]) * 83492791u;
                    hsh ^= hsh >> 13;
                    hsh *= 0x5bd1e995u;
                    hsh ^= hsh >> 15;
                    // The remainder lies between 0 and 99. With 30 percent the tiles with 0 to 29
                    // are painted, so the share is approximate, but 0 paints none and 100 paints
                    // the whole rectangle.
                    if (static_cast<int>(hsh % 100) < n[4]) paint(d, x, y);
                }
            return;
        }
        if (op == "house") {
            check(t.size() == 6, aFile, rec, "\"house\" is: house ROOFTILE X Y W H");
            const TileDef& roof = tile(t[1].value, aFile, rec);
            // These three are looked up by fixed names, so a tileset used with "house" must define
            // wall, window and door, even for a house too narrow to show a window.
            const TileDef& wall = tile("wall", aFile, rec);
            const TileDef& window = tile("window", aFile, rec);
            const TileDef& door = tile("door", aFile, rec);
            auto n = ints(t, 2, 4, aFile, rec);
            checkRect(n[0], n[1], n[2], n[3], aFile, rec);
            // The last row is the wall and the rows above it are roof, so a single row would leave
            // no roof.
            check(n[3] >= 2, aFile, rec, "a house is at least two rows high");
            for (int y = n[1]; y < n[1] + n[3] - 1; ++y)
                for (int x = n[0]; x < n[0] + n[2]; ++x) paint(roof, x, y);
            // For x 4, y 3, width 5 and height 4 the roof fills rows 3 to 5 and the wall is row 6.
            // The door stands at 4 + 5 / 2 = 6, and the row reads wall, window, door, window,
            // wall. With an even width the door is just right of the middle.
            const int wy = n[1] + n[3] - 1, doorX = n[0] + n[2] / 2;
            for (int x = n[0]; x < n[0] + n[2]; ++x) paint(x == doorX ? door : ((x - n[0]) % 2 ? window : wall), x, wy);
            return;
        }
        // Changes walkability and leaves the picture alone. It has to follow the painting of the
        // same tiles, because paint sets walkability again.
        if (op == "walk") {
            check(t.size() == 6, aFile, rec, "\"walk\" is: walk X Y W H 0|1");
            // This word looks up no tile, so it has to make the size test that tile() makes for
            // the other painting words.
            check(sized, aFile, rec, "\"walk\" before \"size\"");
            auto n = ints(t, 1, 5, aFile, rec);
            checkRect(n[0], n[1], n[2], n[3], aFile, rec);
            for (int y = n[1]; y < n[1] + n[3]; ++y)
                for (int x = n[0]; x < n[0] + n[2]; ++x) map.walkable[static_cast<std::size_t>(y * map.w + x)] = n[4] != 0;
            return;
        }
        // Stops a layout from changing the name, size or contents of the map that uses it, so that
        // several maps can share one layout.
        check(!aLayout, aFile, rec, "a layout holds painting only, not \"" + op + "\"");
        if (op == "map") {
            check(t.size() == 2 && !t[1].value.empty(), aFile, rec, "\"map\" names the map");
            map.name = t[1].value;
        } else if (op == "tileset") {
            // Tile names are resolved to numbers while painting, so a later change of tileset
            // would leave numbers of the old set in the grid.
            check(t.size() == 2 && !sized, aFile, rec, "\"tileset\" is: tileset 0|1, before \"size\"");
            map.tileset = toInt(t[1].value, aFile, rec, "the tileset");
            check(map.tileset == 0 || map.tileset == 1, aFile, rec, "the tileset is 0 or 1");
        } else if (op == "size") {
            check(!sized, aFile, rec, "a second \"size\"");
            auto n = ints(t, 1, 2, aFile, rec);
            check(n[0] >= 1 && n[1] >= 1 && n[0] <= 256 && n[1] <= 256, aFile, rec, "a map is 1 to 256 tiles on each side");
            map.w = n[0];
            map.h = n[1];
            // Until it is painted, a tile has number 1, which readTilesets requires in each
            // tileset, and cannot be walked on. A forgotten area is therefore closed ground.
            map.tiles.assign(static_cast<std::size_t>(map.w * map.h), 1);
            map.walkable.assign(static_cast<std::size_t>(map.w * map.h), false);
            sized = true;
        } else if (op == "start") {
            // Taken as it stands; checkMaps tests that the tile is on the map and can be walked
            // on.
            auto n = ints(t, 1, 2, aFile, rec);
            map.startX = n[0];
            map.startY = n[1];
        } else if (op == "door") {
            check(t.size() == 8, aFile, rec, "\"door\" is: door X Y W H \"TARGET\" ARRIVALX ARRIVALY");
            Door d;
            auto a = ints(t, 1, 4, aFile, rec);
            d.x = a[0], d.y = a[1], d.w = a[2], d.h = a[3];
            d.target = t[5].value;
            // mapText writes the target uncompressed between commas and ends the door with "|", so
            // either sign in the name would break the record apart.
            check(d.target.find_first_of(",|") == std::string::npos, aFile, rec, "a map name holds no \",\" or \"|\"");
            auto b = ints(t, 6, 2, aFile, rec);
            d.ax = b[0], d.ay = b[1];
            // Kept so that checkMaps, which runs long after parsing, can still name the source
            // line.
            d.line = aLine;
            map.doors.push_back(d);
        } else if (op == "spawn") {
            check(t.size() >= 6, aFile, rec, "\"spawn\" is: spawn X Y W H SPECIES:CHANCE:MINLEVEL:RANGE ...");
            Spawn s;
            auto a = ints(t, 1, 4, aFile, rec);
            s.x = a[0], s.y = a[1], s.w = a[2], s.h = a[3];
            for (std::size_t i = 5; i < t.size(); ++i) {
                auto f = split(t[i].value, ':');
                // For example 16:0.25:3:2 is species 16 with chance 0.25, minimum level 3 and
                // range 2. The limits of the values are tested in checkMaps.
                check(f.size() == 4, aFile, rec, "the creature \"" + t[i].value + "\" is not SPECIES:CHANCE:MINLEVEL:RANGE");
                Creature c;
                c.species = toInt(f[0], aFile, rec, "the species");
                c.chance = toReal(f[1], aFile, rec, "the chance");
                c.minLevel = toInt(f[2], aFile, rec, "the minimum level");
                c.range = toInt(f[3], aFile, rec, "the level range");
                s.creatures.push_back(c);
            }
            s.line = aLine;
            map.spawns.push_back(s);
        } else if (op == "npc") {
            check(t.size() >= 3, aFile, rec, "\"npc\" is: npc ID \"NAME\" key=value ...");
            Npc n;
            n.id = toInt(t[1].value, aFile, rec, "the NPC id");
            n.name = t[2].value;
            n.line = aLine;
            // Collected beside the NPC and attached at the end if one of its words appeared. One
            // word such as "forced" is enough to make a battle, and checkMaps then refuses it if
            // no team was given.
            Battle b;
            bool hasBattle = false;
            for (std::size_t i = 3; i < t.size(); ++i) {
                const std::string& k = t[i].key;
                const std::string& v = t[i].value;
                if (k.empty()) {
                    if (v == "blocks") n.blocks = true;
                    else if (v == "forced") b.forced = hasBattle = true;
                    else if (v == "repeatable") b.repeatable = hasBattle = true;
                    else if (v == "autolevel") b.autolevel = hasBattle = true;
                    else fail(aFile, rec, "unknown NPC word \"" + v + "\"");
                } else if (k == "look") n.look = toInt(v, aFile, rec, "the look");
                else if (k == "at") std::tie(n.x, n.y) = pairOf(v, aFile, rec, "the tile");
                else if (k == "face") n.facing = toInt(v, aFile, rec, "the facing");
                else if (k == "text") n.text = v;
                else if (k == "dump") std::tie(n.dumpX, n.dumpY) = pairOf(v, aFile, rec, "the dump-out tile");
                else if (k == "team") {
                    hasBattle = true;
                    // The entries keep their order: 16:5,19:7 is species 16 at level 5, followed
                    // by species 19 at level 7. An empty entry, as after a trailing comma, fails
                    // the two-part test below.
                    for (const std::string& entry : split(v, ',')) {
                        auto f = split(entry, ':');
                        check(f.size() == 2, aFile, rec, "the team entry \"" + entry + "\" is not SPECIES:LEVEL");
                        b.team.emplace_back(toInt(f[0], aFile, rec, "the species"), toInt(f[1], aFile, rec, "the level"));
                    }
                } else if (k == "pre") b.pre = v, hasBattle = true;
                else if (k == "post") b.post = v, hasBattle = true;
                else if (k == "lose") b.lose = v, hasBattle = true;
                else if (k == "coins") b.coins = toInt(v, aFile, rec, "the coins"), hasBattle = true;
                else if (k == "drops") b.drops = toInt(v, aFile, rec, "the dropped item"), hasBattle = true;
                else if (k == "started") b.started = toInt(v, aFile, rec, "the quest"), hasBattle = true;
                else if (k == "finished") b.finished = toInt(v, aFile, rec, "the quest"), hasBattle = true;
                else fail(aFile, rec, "unknown NPC field \"" + k + "\"");
            }
            // Without a battle word the optional stays empty. checkMaps then skips the battle
            // tests, and mapText writes an empty field.
            if (hasBattle) n.battle = b;
            map.npcs.push_back(n);
        } else if (op == "after") {
            // Belongs to the NPC read last, so the line must stand below its NPC and above the
            // next one. Several such lines keep their order in the packed text.
            check(t.size() == 3 && !map.npcs.empty(), aFile, rec, "\"after\" is: after QUEST \"TEXT\", below its NPC");
            map.npcs.back().after.emplace_back(toInt(t[1].value, aFile, rec, "the quest"), t[2].value);
        } else if (op == "deco") {
            check(t.size() == 5, aFile, rec, "\"deco\" is: deco NAME LAYER X Y");
            Deco d;
            d.name = t[1].value;
            auto n = ints(t, 2, 3, aFile, rec);
            // X and Y are pixels with 80 to a tile, as the tests in checkMaps show, unlike the
            // tile coordinates of doors, spawn areas and NPCs.
            d.layer = n[0], d.x = n[1], d.y = n[2];
            d.line = aLine;
            map.decos.push_back(d);
        } else {
            fail(aFile, rec, "unknown line \"" + op + "\"");
        }
    }

    // Joins continued lines, splits them into tokens and hands them to line(). Its buffers and
    // counters are local, so a "use" line can call it again and the outer file carries on where it
    // stopped.
    void readFile(const fs::path& aPath, bool aLayout) {
        const std::string file = aPath.generic_string();
        std::stringstream in(zvtools::readFile(aPath));
        std::string raw, line;
        int number = 0, first = 0;
        while (std::getline(in, raw)) {
            ++number;
            // In a file with Windows line ends the carriage return would otherwise be the last
            // character and hide a closing backslash.
            if (!raw.empty() && raw.back() == '\r') raw.pop_back();
            // A joined line is reported under the number of its first part. The blank added below
            // keeps the buffer from being empty after a continuation, even when that part held
            // nothing but the backslash.
            if (line.empty()) first = number;
            if (!raw.empty() && raw.back() == '\\') {
                // The blank separates the last word of this part from the first word of the next.
                // Inside an open quote it becomes part of the text.
                line += raw.substr(0, raw.size() - 1) + " ";
                continue;
            }
            line += raw;
            // Tokens are cut after joining, so a quoted text may run over several lines. A "#"
            // outside quotes likewise drops the rest of the joined line, not just the rest of its
            // own part.
            auto tokens = tokenize(line, file, first);
            line.clear();
            if (tokens.empty()) continue;
            this->line(tokens, file, first, aLayout);
        }
    }
};

// The tiles the avatar can walk to from the start tile (side steps only: a corner step needs both
// side tiles walkable anyway).
std::vector<bool> reachable(const MapSource& aMap) {
    // A flood fill with a stack. The result is laid out like the walkable grid, row by row, and is
    // false throughout when the start tile cannot be walked on.
    std::vector<bool> seen(aMap.walkable.size(), false);
    if (!aMap.walk(aMap.startX, aMap.startY)) return seen;
    std::vector<std::pair<int, int>> todo{{aMap.startX, aMap.startY}};
    seen[static_cast<std::size_t>(aMap.startY * aMap.w + aMap.startX)] = true;
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
            const int nx = x + dx[k], ny = y + dy[k];
            // Neighbours may lie off the map, for example at x -1. The index below is built
            // without another test, so walk must answer false for such tiles.
            if (!aMap.walk(nx, ny)) continue;
            auto i = static_cast<std::size_t>(ny * aMap.w + nx);
            if (seen[i]) continue;
            // Marked when it is put on the stack, not when it is taken off, so a tile is stacked
            // at most once and the loop ends.
            seen[i] = true;
            todo.emplace_back(nx, ny);
        }
    }
    return seen;
}

// Empty parts keep their place between separators, which mapText needs because its fields are told
// apart by position.
std::string join(const std::vector<std::string>& aParts, const std::string& aSep) {
    std::string out;
    for (std::size_t i = 0; i < aParts.size(); ++i) out += (i ? aSep : "") + aParts[i];
    return out;
}

// A stream writes up to six significant digits and no padding, so 0.25 stays "0.25" where
// std::to_string would give "0.250000".
std::string num(double aValue) {
    std::ostringstream s;
    s << aValue;
    return s.str();
}

}  // namespace

// Returns null when no tile has the name. The pointer leads into the tile list and is valid as
// long as that list is not changed.
const TileDef* Tileset::byName(const std::string& aName) const {
    for (const auto& t : tiles)
        if (t.name == aName) return &t;
    return nullptr;
}

const WorldMapInfo* World::map(const std::string& aName) const {
    for (const auto& m : maps)
        if (m.name == aName) return &m;
    return nullptr;
}

// Removes the first two spaces and no more: "Long Reach" becomes "LongReach", while a name with
// three spaces would keep the last one.
std::string mapKey(const std::string& aName) {
    std::string key = aName;
    for (int i = 0; i < 2; ++i) {
        auto at = key.find(' ');
        if (at != std::string::npos) key.erase(at, 1);
    }
    return key;
}

// Fields that are absent get a default that the tests below refuse, such as -1 for an id or a
// number and "" for a name or a picture. The walk flag is the exception: a tile without it is a
// valid tile that cannot be walked on.
std::vector<Tileset> readTilesets(const fs::path& aFile) {
    const std::string file = aFile.generic_string();
    nlohmann::json j = zvtools::readJson(aFile);
    std::vector<Tileset> out;
    check(j.contains("tilesets") && j["tilesets"].is_array(), file, "", "no \"tilesets\" list");
    for (const auto& s : j["tilesets"]) {
        Tileset t;
        t.id = s.value("id", -1);
        t.picture = s.value("picture", "");
        const std::string rec = "tileset " + std::to_string(t.id);
        check(t.id == 0 || t.id == 1, file, rec, "a tileset id is 0 or 1");
        check(!t.picture.empty(), file, rec, "no picture name");
        std::set<int> numbers;
        std::set<std::string> names;
        for (const auto& d : s.value("tiles", nlohmann::json::array())) {
            TileDef def;
            def.number = d.value("n", -1);
            def.name = d.value("name", "");
            def.walkable = d.value("walk", false);
            def.svg = d.value("svg", "");
            const std::string trec = rec + " tile \"" + def.name + "\"";
            check(def.number >= 0 && def.number <= 999, file, trec, "a tile number is 0 to 999");
            // insert reports false in second when the number was already there, so one call both
            // tests and records it. The name test below works in the same way.
            check(numbers.insert(def.number).second, file, trec, "tile number " + std::to_string(def.number) + " twice");
            check(!def.name.empty() && names.insert(def.name).second, file, trec, "a tile needs a name of its own");
            check(!def.svg.empty(), file, trec, "no picture");
            t.tiles.push_back(def);
        }
        // This also catches a tileset whose "tiles" list is absent or empty.
        check(numbers.count(1) == 1, file, rec, "tile 1 pads short tile lists and must exist");
        out.push_back(t);
    }
    return out;
}

// Reads the outline that checkMaps holds the map sources against. Absent fields become empty
// values here, and only an outline without maps is refused at once.
World readWorld(const fs::path& aFile) {
    World w;
    w.file = aFile.generic_string();
    nlohmann::json j = zvtools::readJson(aFile);
    for (const auto& m : j.value("maps", nlohmann::json::array())) {
        WorldMapInfo info;
        info.name = m.value("name", "");
        info.role = m.value("role", "");
        for (const auto& c : m.value("connects", nlohmann::json::array())) info.connects.push_back(c.get<std::string>());
        // An entry without an id lands under 0. checkMaps accepts only NPC ids above 0, so such an
        // entry is later reported as not placed.
        for (const auto& n : m.value("npcs", nlohmann::json::array())) info.npcs[n.value("id", 0)] = n.value("name", "");
        w.maps.push_back(info);
    }
    check(!w.maps.empty(), w.file, "", "no maps");
    return w;
}

// Gathers from the .json files directly in the folder what the maps must provide: tiles where
// creatures are hunted, NPCs to defeat and items to find, along with the items that quests supply.
QuestFacts readQuests(const fs::path& aFolder) {
    QuestFacts facts;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(aFolder))
        if (e.path().extension() == ".json") files.push_back(e.path());
    // The order of a directory listing is not defined. Sorting makes the facts, and with them the
    // first error reported, the same on each run.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        nlohmann::json j = zvtools::readJson(f);
        for (const auto& q : j.value("quests", nlohmann::json::array())) {
            const int id = q.value("id", 0);
            facts.ids.insert(id);
            for (const auto& r : q.value("rewards", nlohmann::json::array()))
                if (r.contains("item")) facts.handedOut.insert(r.value("item", 0));
            for (const auto& o : q.value("objectives", nlohmann::json::array())) {
                if (o.contains("find"))
                    facts.finds.emplace(o.value("find", 0), f.generic_string() + "\" quest \"" + std::to_string(id));
                // An item named by "deliver" counts as supplied by the quest, just like a reward,
                // so checkMaps accepts it as a source for a "find".
                if (o.contains("deliver")) facts.handedOut.insert(o.value("deliver", 0));
                if (o.contains("defeat")) {
                    // A defeat is identified by map and NPC id together, since NPC ids are unique
                    // only within a map. If two quests name the same pair, the file text of the
                    // later one is kept for messages.
                    auto key = std::make_pair(o.value("map", std::string()), o.value("defeat", 0));
                    facts.defeats.push_back(key);
                    facts.defeatFiles[key] = f.generic_string() + "\" quest \"" + std::to_string(id);
                }
                // An objective needs both a tile and a map to become a target. Those that name
                // neither a place nor a creature still pass through the item and defeat tests
                // above.
                if (!o.contains("tile") || !o.contains("map")) continue;
                int species = 0;
                // "catch" and "kill" hold the species itself. For "drop" the species stands in
                // "from". If several of these words are present, the first in this order decides.
                if (o.contains("catch")) species = o.value("catch", 0);
                else if (o.contains("kill")) species = o.value("kill", 0);
                else if (o.contains("drop")) species = o.value("from", 0);
                // Without a species there is nothing to look for in the spawn areas, so the
                // objective makes no target.
                if (species == 0) continue;
                QuestTarget t;
                t.quest = id;
                t.file = f.generic_string();
                t.map = o.value("map", std::string());
                // at() throws when the list has fewer than two entries, so a short tile list stops
                // the run here.
                t.x = o["tile"].at(0).get<int>();
                t.y = o["tile"].at(1).get<int>();
                t.species = species;
                facts.targets.push_back(t);
            }
        }
    }
    return facts;
}

// A file without a "species" list gives an empty set, with which checkMaps refuses the first
// creature it meets.
std::set<int> readSpeciesIDs(const fs::path& aFile) {
    std::set<int> ids;
    nlohmann::json j = zvtools::readJson(aFile);
    for (const auto& s : j.value("species", nlohmann::json::array())) ids.insert(s.value("id", 0));
    return ids;
}

// Reads one map with its layouts. The Parser refers to the local map, so it must not be used
// beyond this function.
MapSource readMapSource(const fs::path& aFile, const std::vector<Tileset>& aTilesets) {
    MapSource map;
    map.file = aFile.generic_string();
    Parser p{aTilesets, map};
    p.readFile(aFile, false);
    // These two are required here because checkMaps finds maps by name and relies on a grid of the
    // right size. Its own tests cover the rest, such as the start tile.
    check(!map.name.empty(), map.file, "", "no \"map\" line");
    check(p.sized, map.file, "", "no \"size\" line");
    return map;
}

// Works in stages that build on each other: names are matched first, then reachability is computed
// for all maps, then each map is tested, and last come the quests and the story's fixed places.
// The stages rely on check not returning on a failed test, because later code uses looked-up
// pointers without testing them again.
void checkMaps(const std::vector<MapSource>& aMaps, const World& aWorld, const QuestFacts& aQuests,
               const std::set<int>& aSpecies) {
    // Holds pointers into aMaps, which stays unchanged during the call. After the two loops below,
    // sources and outline name exactly the same maps, each once.
    std::map<std::string, const MapSource*> byName;
    for (const auto& m : aMaps) {
        check(aWorld.map(m.name) != nullptr, m.file, "map \"" + m.name + "\"", "the world outline has no such map");
        check(byName.emplace(m.name, &m).second, m.file, "map \"" + m.name + "\"", "a second source of the map");
    }
    for (const auto& wm : aWorld.maps)
        check(byName.count(wm.name) == 1, aWorld.file, "map \"" + wm.name + "\"", "no map source for this map");
    // Computed for all maps before any door is tested, because a door also asks whether its
    // arrival tile can be reached on the other map.
    std::map<std::string, std::vector<bool>> reach;
    for (const auto& m : aMaps) reach[m.name] = reachable(m);
    // The inside test comes first and guards the index, so callers may ask about any coordinates.
    auto canReach = [&](const MapSource& aMap, int aX, int aY) {
        return aMap.inside(aX, aY) && reach.at(aMap.name)[static_cast<std::size_t>(aY * aMap.w + aX)];
    };
    // One reachable tile is enough. A doorway or spawn area may cover closed tiles as well.
    auto canReachRect = [&](const MapSource& aMap, int aX, int aY, int aW, int aH) {
        for (int y = aY; y < aY + aH; ++y)
            for (int x = aX; x < aX + aW; ++x)
                if (canReach(aMap, x, y)) return true;
        return false;
    };

    for (const auto& m : aMaps) {
        const WorldMapInfo& info = *aWorld.map(m.name);
        const std::string& f = m.file;
        check(m.inside(m.startX, m.startY) && m.walk(m.startX, m.startY), f, "start",
              "the start tile (" + std::to_string(m.startX) + ", " + std::to_string(m.startY) + ") is not a walkable tile of the map");
        // Collects the targets of this map's doorways. Each must be in the outline's list, and the
        // loop after the doors asks for the reverse, so both name the same maps. Several doorways
        // to one map are allowed.
        std::set<std::string> reached;
        for (const auto& d : m.doors) {
            const std::string rec = "line " + std::to_string(d.line) + " door to \"" + d.target + "\"";
            // Testing the first and last corner covers the whole rectangle. For x 5 and width 3
            // the last column is 7.
            check(d.w > 0 && d.h > 0 && m.inside(d.x, d.y) && m.inside(d.x + d.w - 1, d.y + d.h - 1), f, rec,
                  "the doorway is not inside the map");
            auto target = byName.find(d.target);
            check(target != byName.end(), f, rec, "no map of that name");
            const MapSource& t = *target->second;
            check(t.walk(d.ax, d.ay), f, rec,
                  "the arrival tile (" + std::to_string(d.ax) + ", " + std::to_string(d.ay) + ") is not a walkable tile of \"" + d.target + "\"");
            // The arrival tile must be clear of all doorways of the target map, not just the one
            // leading back. A doorway at x 10 with width 2 covers columns 10 and 11, so column 12
            // is free.
            for (const auto& back : t.doors)
                check(!(d.ax >= back.x && d.ax < back.x + back.w && d.ay >= back.y && d.ay < back.y + back.h), f, rec,
                      "the arrival tile stands in a doorway of \"" + d.target + "\"");
            // The list is read for this map alone. A way back needs an entry in the other map's
            // own list.
            check(std::find(info.connects.begin(), info.connects.end(), d.target) != info.connects.end(), f, rec,
                  "the world outline does not connect \"" + m.name + "\" to \"" + d.target + "\"");
            bool someWalkable = false;
            for (int y = d.y; y < d.y + d.h; ++y)
                for (int x = d.x; x < d.x + d.w; ++x) someWalkable = someWalkable || m.walk(x, y);
            check(someWalkable, f, rec, "no tile of the doorway can be walked on");
            // The top row lies under the touch band whenever the camera stands at the map's top edge,
            // so a doorway there alone could never be tapped.
            bool someTappable = false;
            // Starts at row 1 at the earliest. A doorway at y 0 with height 1 has no row left and
            // is refused, while height 2 is judged by row 1.
            for (int y = std::max(d.y, 1); y < d.y + d.h; ++y)
                for (int x = d.x; x < d.x + d.w; ++x) someTappable = someTappable || m.walk(x, y);
            check(someTappable, f, rec, "the doorway lies on the top row alone, under the touch band, where no tap reaches it");
            check(canReachRect(m, d.x, d.y, d.w, d.h), f, rec, "the doorway cannot be reached from the start tile");
            // Measured from the other map's start tile, so a door cannot lead into a pocket cut
            // off from the rest of that map.
            check(canReach(t, d.ax, d.ay), f, rec, "the arrival tile cannot be reached from the start tile of \"" + d.target + "\"");
            reached.insert(d.target);
        }
        for (const auto& c : info.connects)
            check(reached.count(c) == 1, f, "map \"" + m.name + "\"", "no doorway to \"" + c + "\", which the world outline connects");

        std::set<int> ids;
        for (const auto& n : m.npcs) {
            const std::string rec = "line " + std::to_string(n.line) + " NPC " + std::to_string(n.id) + " \"" + n.name + "\"";
            check(n.id > 0 && ids.insert(n.id).second, f, rec, "NPC ids are above 0 and unique on a map");
            // The name goes into the comma-joined NPC record as it is, so it may not hold the
            // separators. The spoken texts are compressed before joining, which is why commas are
            // allowed in them.
            check(!n.name.empty() && n.name.find_first_of(",|") == std::string::npos && printable(n.name), f, rec,
                  "an NPC name is printable and holds no \",\" or \"|\"");
            // The name must agree only where the outline lists the id. A source may place further
            // NPCs that the outline does not mention.
            auto known = info.npcs.find(n.id);
            if (known != info.npcs.end())
                check(known->second == n.name, f, rec, "the world outline names NPC " + std::to_string(n.id) + " \"" + known->second + "\"");
            check(n.look >= 1 && n.look <= 119, f, rec, "a look is 1 to 119");
            check(n.facing >= 0 && n.facing <= 3, f, rec, "a facing is 0 to 3");
            check(m.inside(n.x, n.y), f, rec, "the NPC stands off the map");
            // The NPC's own tile may be closed. The tile that matters is the one below, at y + 1,
            // since rows count downwards.
            check(m.walk(n.x, n.y + 1), f, rec, "the talk spot below the NPC is not walkable");
            check(canReach(m, n.x, n.y + 1), f, rec, "the talk spot below the NPC cannot be reached from the start tile");
            check(!n.text.empty() && printable(n.text), f, rec, "an NPC needs a printable text");
            // Tested when both coordinates are above 0; otherwise the NPC counts as having no
            // dump-out tile.
            if (n.dumpX > 0 && n.dumpY > 0) check(m.walk(n.dumpX, n.dumpY), f, rec, "the dump-out tile is not walkable");
            for (const auto& [quest, text] : n.after) {
                check(aQuests.ids.count(quest) == 1, f, rec, "after-quest text for quest " + std::to_string(quest) + ", which does not exist");
                check(!text.empty() && printable(text), f, rec, "an after-quest text needs printable text");
            }
            if (n.battle) {
                const Battle& b = *n.battle;
                check(!b.team.empty() && b.team.size() <= 3, f, rec, "a battle needs one to three creatures");
                for (const auto& [species, level] : b.team) {
                    check(aSpecies.count(species) == 1, f, rec, "species " + std::to_string(species) + " does not exist");
                    check(level >= 1 && level <= 100, f, rec, "a level is 1 to 100");
                }
                // 0 means that the battle depends on no quest.
                for (int q : {b.started, b.finished})
                    check(q == 0 || aQuests.ids.count(q) == 1, f, rec, "quest " + std::to_string(q) + " does not exist");
                check(printable(b.pre) && printable(b.post) && printable(b.lose), f, rec, "battle texts are printable");
            }
        }
        for (const auto& [id, name] : info.npcs)
            check(ids.count(id) == 1, f, "map \"" + m.name + "\"", "the world outline's NPC " + std::to_string(id) + " \"" + name + "\" is not placed");

        for (const auto& s : m.spawns) {
            const std::string rec = "line " + std::to_string(s.line) + " spawn area";
            check(s.w > 0 && s.h > 0 && m.inside(s.x, s.y) && m.inside(s.x + s.w - 1, s.y + s.h - 1), f, rec,
                  "the spawn area is not inside the map");
            check(!s.creatures.empty(), f, rec, "a spawn area needs a creature");
            // The area may include walls or water as long as the player can get to some part of
            // it.
            check(canReachRect(m, s.x, s.y, s.w, s.h), f, rec, "no tile of the spawn area can be reached from the start tile");
            for (const auto& c : s.creatures) {
                check(aSpecies.count(c.species) == 1, f, rec, "species " + std::to_string(c.species) + " does not exist");
                check(c.chance > 0 && c.chance <= 1, f, rec, "a chance is above 0 and at most 1");
                check(c.minLevel >= 1 && c.minLevel <= 100, f, rec, "a minimum level is 1 to 100");
                check(c.range >= 0 && c.range <= 5, f, rec, "a level range is 0 to 5");
            }
        }
        for (const auto& d : m.decos) {
            const std::string rec = "line " + std::to_string(d.line) + " decoration \"" + d.name + "\"";
            check(decorationNames().count(d.name) == 1, f, rec, "no decoration of that name");
            // A map 30 tiles wide has decoration x positions from 0 to 2399.
            check(d.x >= 0 && d.y >= 0 && d.x < m.w * 80 && d.y < m.h * 80, f, rec, "the decoration stands off the map");
            // Whole-number division turns pixels into a tile: (250, 170) stands on tile (3, 2).
            // Only this one tile is tested, not the whole ground the picture covers.
            check(!isSolidDecoration(d.name) || !m.walk(d.x / 80, d.y / 80), f, rec,
                  "a solid decoration stands on the walkable tile (" + std::to_string(d.x / 80) + ", " +
                      std::to_string(d.y / 80) + "): the avatar would walk through it");
        }
        // Every map is dressed for its size.
        const std::size_t per = tilesPerDecoration(info.role);
        // Adding per - 1 rounds the division up. A route of 40 by 30 has 1200 tiles and needs 1279
        // / 80 = 15 decorations; a room of 10 by 10 comes to 115 / 16 = 7 and is raised to the
        // minimum of 8.
        const std::size_t wanted = std::max(MIN_DECORATIONS, (static_cast<std::size_t>(m.w * m.h) + per - 1) / per);
        check(m.decos.size() >= wanted, f, "map \"" + m.name + "\"",
              "a " + info.role + " of " + std::to_string(m.w) + " by " + std::to_string(m.h) + " tiles needs at least " +
                  std::to_string(wanted) + " decorations, it has " + std::to_string(m.decos.size()));
    }

    // A target tile must be walkable, reachable and covered by a spawn area with the wanted
    // species. The first and last of these are reported against the quest file, reachability
    // against the map file.
    for (const auto& t : aQuests.targets) {
        const std::string rec = "quest " + std::to_string(t.quest) + " target (" + std::to_string(t.x) + ", " + std::to_string(t.y) + ")";
        auto it = byName.find(t.map);
        check(it != byName.end(), t.file, rec, "no map \"" + t.map + "\"");
        const MapSource& m = *it->second;
        check(m.walk(t.x, t.y), t.file, rec, "the tile is not a walkable tile of \"" + t.map + "\"");
        check(canReach(m, t.x, t.y), m.file, rec, "the quest's target tile cannot be reached from the start tile");
        bool found = false;
        // The order of the "spawn" lines matters. Where two areas overlap, the earlier one
        // decides, so a small special area has to stand above the large one around it.
        for (const auto& s : m.spawns) {
            if (!(t.x >= s.x && t.x < s.x + s.w && t.y >= s.y && t.y < s.y + s.h)) continue;
            // The first area holding the tile is the one that rolls there.
            for (const auto& c : s.creatures) found = found || c.species == t.species;
            // This lies inside the loop, so a legendary also needs some spawn area covering the
            // tile, though that area need not list its species.
            if (legendaryOf(t.map) == t.species) found = true;
            break;
        }
        check(found, t.file, rec, "no spawn area of \"" + t.map + "\" holding species " + std::to_string(t.species) + " covers the tile");
    }
    for (const auto& [map, npc] : aQuests.defeats) {
        auto it = byName.find(map);
        const std::string& file = aQuests.defeatFiles.at({map, npc});
        check(it != byName.end(), file, "defeat", "no map \"" + map + "\"");
        // Stays false when the map has no NPC with this id, so an absent NPC and one without a
        // battle give the same message.
        bool battles = false;
        for (const auto& n : it->second->npcs)
            if (n.id == npc) battles = n.battle.has_value();
        check(battles, it->second->file, "NPC " + std::to_string(npc), "a quest (" + file + ") asks to defeat this NPC, which has no battle");
    }

    // Every item a quest asks the player to find can be had in the game: an NPC drops it after a
    // battle, or a quest hands it out.
    std::set<int> sources = aQuests.handedOut;
    // A drop of 0 means that the battle gives no item, so it is not added as a source.
    for (const auto& m : aMaps)
        for (const auto& n : m.npcs)
            if (n.battle && n.battle->drops > 0) sources.insert(n.battle->drops);
    for (const auto& [item, file] : aQuests.finds)
        check(sources.count(item) == 1, file, "find " + std::to_string(item),
              "nothing in the game gives item " + std::to_string(item) + ": no NPC drops it and no quest hands it out");

    // The story's fixed places.
    struct Fixed {
        // These coordinates are fixed here and not read from a source, so redrawing one of these
        // maps must keep the tiles walkable and connected to the start. The last field completes
        // the error message.
        const char* map;
        int x, y;
        const char* what;
    };
    for (const Fixed& s : {Fixed{"Dittisham", 72, 17, "the arrival of a new game"}, Fixed{"Dittisham", 67, 16, "the first trainer battle"},
                           Fixed{"Greenway", 66, 18, "the return after the story battle"}, Fixed{"Bowden", 17, 70, "the arrival after the banishment"}}) {
        // at() throws if the outline, and therefore the sources, lack one of these maps. The story
        // maps cannot be left out.
        const MapSource& m = *byName.at(s.map);
        check(canReach(m, s.x, s.y), m.file, std::string("story tile (") + std::to_string(s.x) + ", " + std::to_string(s.y) + ")",
              std::string("the tile of ") + s.what + " cannot be walked to from the start tile");
    }
    auto hasNpc = [&](const char* aMap, int aID) {
        for (const auto& n : byName.at(aMap)->npcs)
            if (n.id == aID) return true;
        return false;
    };
    // Only the presence of the id is tested here, not the NPC's name or whether it has a battle.
    check(hasNpc("Dittisham", 4), byName.at("Dittisham")->file, "NPC 4", "the first trainer battle needs Jaclyn, NPC 4");
    check(hasNpc("Bowden", 1), byName.at("Bowden")->file, "NPC 1", "the banishment walks to NPC 1");
}

// Builds the battle field of an NPC record. It tests nothing: team size, levels, quests and texts
// are expected to have passed checkMaps.
std::string battleString(const Battle& aBattle) {
    // The game's own record and writer, so the map texts hold exactly what the game reads back.
    BattleCreationData setup(true);
    auto party = std::make_shared<BattleEntityCreation>();
    // The whole team goes into a single party, in the order of the source line.
    for (const auto& [species, level] : aBattle.team) party->addCreature(species, level);
    setup.entities.push_back(party);
    setup.preText = aBattle.pre;
    setup.postText = aBattle.post;
    setup.loseText = aBattle.lose;
    setup.honorPoints = aBattle.coins;
    setup.itemDropped = aBattle.drops;
    setup.questMustBeStarted = aBattle.started;
    setup.questMustBeFinished = aBattle.finished;
    setup.setRepeatable(aBattle.repeatable);
    setup.setForced(aBattle.forced);
    setup.setAutolevel(aBattle.autolevel);
    return setup.toString();
}

// Packs a map into five parts joined by "|": decorations, NPCs, doors, spawn areas and the base
// grid. Each part is compressed as a whole, and in the first four each record ends with "|", the
// last one included. Order and number of the fields are the format, so a change here needs the
// same change in whatever reads the text.
std::string mapText(const MapSource& aMap) {
    std::string decos;
    for (const auto& d : aMap.decos)
        decos += d.name + "," + std::to_string(d.layer) + "," + std::to_string(d.x) + "," + std::to_string(d.y) + "|";
    std::string npcs;
    for (const auto& n : aMap.npcs) {
        std::string after;
        // Each after-quest text is compressed by itself, then the joined list once more as a
        // field, and finally the whole NPC record, so reading it back takes the same steps in
        // reverse.
        for (const auto& [quest, text] : n.after) after += std::to_string(quest) + "," + Compressor::Compress(text) + "|";
        // Fields have no names, so their position is their meaning. An NPC without a battle leaves
        // the sixth field empty instead of dropping it, which would shift the ones after it.
        std::vector<std::string> f = {n.name,
                                      std::to_string(n.look),
                                      std::to_string(n.x),
                                      std::to_string(n.y),
                                      std::to_string(n.id),
                                      n.battle ? battleString(*n.battle) : "",
                                      Compressor::Compress(n.text),
                                      Compressor::Compress(after),
                                      n.blocks ? "1" : "0",
                                      std::to_string(n.facing),
                                      std::to_string(n.dumpX),
                                      std::to_string(n.dumpY)};
        npcs += Compressor::Compress(join(f, ",")) + "|";
    }
    std::string doors;
    // A doorway of 2 by 1 tiles at (10, 5) that leads to tile (17, 69) of Bowden becomes
    // 10,5,2,1,Bowden,17,69 and a closing "|".
    for (const auto& d : aMap.doors)
        doors += std::to_string(d.x) + "," + std::to_string(d.y) + "," + std::to_string(d.w) + "," + std::to_string(d.h) + "," +
                 d.target + "," + std::to_string(d.ax) + "," + std::to_string(d.ay) + "|";
    std::string spawns;
    // The creature list uses the same commas and bars as the area record around it, so it is
    // compressed before it becomes the fifth field.
    for (const auto& s : aMap.spawns) {
        std::string list;
        for (const auto& c : s.creatures)
            list += std::to_string(c.species) + "," + num(c.chance) + "," + std::to_string(c.minLevel) + "," + std::to_string(c.range) + "|";
        spawns += std::to_string(s.x) + "," + std::to_string(s.y) + "," + std::to_string(s.w) + "," + std::to_string(s.h) + "," +
                  Compressor::Compress(list) + "|";
    }
    std::string tiles;
    // Room for two digits and a comma per tile. This is only an estimate, and the string grows if
    // tile numbers are longer.
    tiles.reserve(aMap.tiles.size() * 3);
    // Tiles are written in storage order, row by row, with a comma after each, the last one
    // included.
    for (int t : aMap.tiles) tiles += std::to_string(t) + ",";
    std::string walk;
    walk.reserve(aMap.walkable.size());
    // Walkability is written column by column, unlike the tiles. On a map 3 wide and 2 high the
    // grid entries come out in the order 0, 3, 1, 4, 2, 5. Swapping the two loops would keep the
    // length but scramble the map.
    for (int c = 0; c < aMap.w; ++c)
        for (int r = 0; r < aMap.h; ++r) walk += aMap.walkable[static_cast<std::size_t>(r * aMap.w + c)] ? '1' : '0';
    // The base part reads: start x, start y and tileset, then width and height, then the tiles,
    // then the walk digits, with "|" between the groups.
    const std::string base = std::to_string(aMap.startX) + "," + std::to_string(aMap.startY) + "," + std::to_string(aMap.tileset) +
                             "|" + std::to_string(aMap.w) + "," + std::to_string(aMap.h) + "|" + tiles + "|" + walk;
    return join({Compressor::Compress(decos), Compressor::Compress(npcs), Compressor::Compress(doors),
                 Compressor::Compress(spawns), Compressor::Compress(base)},
                "|");
}

}  // namespace mapsc
