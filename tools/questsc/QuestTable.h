#pragma once
// The built-in quest table: compiled from the readable quest sources (content/quests/*.json) into
// its text form, then read back through the game's own quest reader and checked.
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "questsc/World.h"

namespace questsc {

// One compiled record with the source it came from.
struct CompiledQuest {
    std::string file;
    std::int32_t id = 0;
    std::vector<std::string> fields;  // the 15 fields of the record
};

// The item and species ids the quests may name (from the item and species tables); an empty set
// is not checked.
struct KnownIDs {
    std::set<std::int32_t> items;
    std::set<std::int32_t> species;
    std::string itemsFile, speciesFile;
};
// Reads the "id" of every record of a table's list (`aListKey`, for example "items").
std::set<std::int32_t> readTableIDs(const std::filesystem::path& aFile, const std::string& aListKey);

// Reads every *.json of the folder (in name order) and compiles each quest into its record,
// checking the source form and the cross references against the world outline and the tables.
std::vector<CompiledQuest> compileQuests(const std::filesystem::path& aFolder, const World& aWorld,
                                         const KnownIDs& aKnown = {});

// The table text: every record's fields joined by ",", each record followed by "|".
std::string tableText(const std::vector<CompiledQuest>& aQuests);

// Reads the table text back with the game's quest reader and checks the fixed counts and records
// of the game's quest table. Throws a ContentError naming the file and the record.
void checkTable(const std::vector<CompiledQuest>& aQuests, const std::string& aTable);

// A readable listing of a table text (for looking at a compiled or stored table).
std::string dumpTable(const std::string& aTable);

}  // namespace questsc
