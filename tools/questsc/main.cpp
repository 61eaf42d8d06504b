// questsc: compiles the quest sources (content/quests/*.json) into the built-in quest table, checks
// them against the world outline (content/world/world.json) and the fixed counts of the game's
// table, and writes the table text into the assets folder. --dump prints a table readably.
#include <cstdio>
#include <string>

#include "lib/ContentError.h"
#include "lib/FileOut.h"
#include "questsc/QuestTable.h"
#include "questsc/World.h"

int main(int argc, char** argv) {
    std::string quests, world, out, dump, items, species;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--quests") quests = next();
        else if (a == "--world") world = next();
        else if (a == "--out") out = next();
        else if (a == "--dump") dump = next();
        else if (a == "--items") items = next();
        else if (a == "--species") species = next();
        else {
            std::fprintf(stderr, "usage: questsc --quests DIR --world FILE --out FILE [--items FILE] [--species FILE] | questsc --dump TABLE\n");
            return 2;
        }
    }
    if (!dump.empty())
        return zvtools::runTool("questsc", [&] { std::fputs(questsc::dumpTable(zvtools::readFile(dump)).c_str(), stdout); });
    if (quests.empty() || world.empty() || out.empty()) {
        std::fprintf(stderr, "questsc: --quests, --world and --out are required\n");
        return 2;
    }
    return zvtools::runTool("questsc", [&] {
        questsc::World w = questsc::readWorld(world);
        questsc::KnownIDs known;
        if (!items.empty()) {
            known.items = questsc::readTableIDs(items, "items");
            known.itemsFile = items;
        }
        if (!species.empty()) {
            known.species = questsc::readTableIDs(species, "species");
            known.speciesFile = species;
        }
        std::vector<questsc::CompiledQuest> compiled = questsc::compileQuests(quests, w, known);
        std::string table = questsc::tableText(compiled);
        questsc::checkTable(compiled, table);
        zvtools::writeFileIfChanged(out, table);
    });
}
