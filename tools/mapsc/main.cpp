// mapsc: compiles the map sources (content/maps/*.map) into the map texts of the assets folder
// (maps/<Key>.txt), after checking them against each other, the world outline, the quest sources
// and the species table; rasterises the tile SVGs into the two tileset pictures and draws the
// avatar's walk cycles. --dump prints a compiled map text readably; --grid prints a map source's
// painted tiles, row by row, a "*" after each tile that cannot be walked on.
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "lib/ContentError.h"
#include "lib/FileOut.h"
#include "mapsc/Art.h"
#include "mapsc/MapSource.h"
#include "maps/MapBase.h"
#include "utils/media/Assets.h"
#include "utils/base/Compressor.h"

namespace fs = std::filesystem;

namespace {

// The five packed fields come in the order of the names array. The NPC field (index 1) is packed
// twice: unpacking it gives entries joined by "|", and each entry has to be unpacked again by
// itself.
void dump(const std::string& aText) {
    auto fields = MapBase::splitMapText(aText);
    static const char* const names[] = {"decorations", "NPCs", "doorways", "spawn areas", "base"};
    for (int i = 0; i < 5; ++i) {
        std::string plain = Compressor::UnCompress(fields[static_cast<std::size_t>(i)]);
        if (i == 1) {
            std::string out;
            std::size_t start = 0;
            while (start < plain.size()) {
                std::size_t at = plain.find('|', start);
                // For the last entry find gives npos, and npos - start is still larger than what
                // remains, so substr takes everything up to the end. The break must come before
                // start is moved, because npos + 1 would wrap to 0 and start the list over.
                out += "  " + Compressor::UnCompress(plain.substr(start, at - start)) + "\n";
                if (at == std::string::npos) break;
                start = at + 1;
            }
            plain = "\n" + out;
        }
        // Only the base field is shortened, to its first 400 characters.
        if (i == 4 && plain.size() > 400) plain = plain.substr(0, 400) + "...";
        std::printf("%s: %s\n", names[i], plain.c_str());
    }
    std::string why;
    std::printf("check: %s\n", MapBase::checkMapText(aText, &why) ? "ok" : why.c_str());
}

// The tilesets are looked up beside the source, in tiles/tilesets.json, so the source has to lie
// in a maps folder that has its tiles folder.
void grid(const fs::path& aSource) {
    auto tilesets = mapsc::readTilesets(aSource.parent_path() / "tiles" / "tilesets.json");
    mapsc::MapSource m = mapsc::readMapSource(aSource, tilesets);
    std::printf("%d %d\n", m.w, m.h);
    for (int y = 0; y < m.h; ++y) {
        for (int x = 0; x < m.w; ++x) {
            const int n = m.tiles[static_cast<std::size_t>(y * m.w + x)];
            std::string name = "?";
            // Tile numbers count only within the map's own tileset, so both the set and the number
            // must match. The name stays "?" when no tile of that set has the number.
            for (const auto& set : tilesets)
                for (const auto& t : set.tiles)
                    if (set.id == m.tileset && t.number == n) name = t.name;
            std::printf("%s%s%s", x ? " " : "", name.c_str(), m.walk(x, y) ? "" : "*");
        }
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string maps, world, quests, species, out, stamp, dumpFile, gridFile;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option at the end of the line without a value yields "", the same as an option not
        // given. A bare --out therefore ends in the message about required options below.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--maps") maps = next();
        else if (a == "--world") world = next();
        else if (a == "--quests") quests = next();
        else if (a == "--species") species = next();
        else if (a == "--out") out = next();
        else if (a == "--stamp") stamp = next();
        else if (a == "--dump") dumpFile = next();
        else if (a == "--grid") gridFile = next();
        else {
            std::fprintf(stderr, "usage: mapsc --maps DIR --world FILE --quests DIR --species FILE --out ASSETS [--stamp FILE] | mapsc --dump MAPTEXT | mapsc --grid SOURCE.map\n");
            return 2;
        }
    }
    // The two print modes are handled before the required options are tested, so they need no
    // other option. With both given, --dump wins.
    if (!dumpFile.empty()) return zvtools::runTool("mapsc", [&] { dump(zvtools::readFile(dumpFile)); });
    if (!gridFile.empty()) return zvtools::runTool("mapsc", [&] { grid(gridFile); });
    if (maps.empty() || world.empty() || quests.empty() || species.empty() || out.empty()) {
        std::fprintf(stderr, "mapsc: --maps, --world, --quests, --species and --out are required\n");
        return 2;
    }
    return zvtools::runTool("mapsc", [&] {
        const fs::path folder(maps);
        auto tilesets = mapsc::readTilesets(folder / "tiles" / "tilesets.json");
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().extension() == ".map") files.push_back(e.path());
        // The directory iterator promises no order. Sorting the paths gives the same order of
        // reading, checking and writing on every machine.
        std::sort(files.begin(), files.end());
        std::vector<mapsc::MapSource> sources;
        for (const auto& f : files) sources.push_back(mapsc::readMapSource(f, tilesets));
        // All sources are read before this call because the checks compare the maps with each
        // other.
        mapsc::checkMaps(sources, mapsc::readWorld(world), mapsc::readQuests(quests), mapsc::readSpeciesIDs(species));

        // This starts with the registry's map keys and loses one for each compiled map. A second
        // map with the same key then fails the count test, and whatever is left at the end is a
        // registered map without a source.
        std::set<std::string> registry;
        for (const auto& e : Assets::mainTable())
            if (e.kind == Assets::Kind::MapText) registry.insert(e.key);
        for (const auto& m : sources) {
            const std::string key = mapsc::mapKey(m.name);
            zvtools::check(registry.count(key) == 1, m.file, "map \"" + m.name + "\"", "the assets registry has no map key \"" + key + "\"");
            registry.erase(key);
            const std::string text = mapsc::mapText(m);
            std::string why;
            zvtools::check(MapBase::checkMapText(text, &why), m.file, "map \"" + m.name + "\"", "the compiled map text is refused: " + why);
            zvtools::writeFileIfChanged(fs::path(out) / *Assets::pathOf(key), text);
        }
        // The arguments are evaluated before check runs, so the conditional is needed: taking
        // *begin() of an empty set is undefined.
        zvtools::check(registry.empty(), maps, registry.empty() ? "" : *registry.begin(), "the registry's map has no source");
        mapsc::writeTilesets(tilesets, folder / "tiles", out);
        mapsc::writeWalkCycles(out);
        // The stamp comes last, so it is written only after the maps, tilesets and walk cycles are
        // done.
        if (!stamp.empty()) zvtools::writeStamp(stamp, std::to_string(sources.size()) + " maps\n");
    });
}
