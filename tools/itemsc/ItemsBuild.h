#pragma once
// itemsc: the item catalogue's content build. Reads content/items/items.json, checks every record
// against what the game relies on, writes the packed items file, rasterises the item pictures
// and draws a contact sheet of them.
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "inventory/Item.h"

namespace itemsc {

struct Options {
    std::filesystem::path contentDir;  // content/items
    std::filesystem::path outDir;      // the assets folder
    std::filesystem::path sheet;       // contact sheet PNG ("" for none)
    std::filesystem::path stamp;       // touched after a successful run ("" for none)
    int pictureSize = 128;
};

struct ItemSource {
    std::int32_t id = 0;
    std::string name;
    std::string description;
    std::int32_t display = 0;
    std::int32_t soft = 0;
    std::int32_t premium = 0;
    std::int32_t order = 0;
    std::vector<ItemUse> uses;
};

// Reads and checks the item table (ContentError naming the file and the record on a fault).
// `speciesIds` empty skips the check of the species that monster items name.
std::vector<ItemSource> readItems(const std::filesystem::path& file, const std::set<std::int32_t>& speciesIds = {});

// The items file text of the table, in table order.
std::string packItems(const std::vector<ItemSource>& items);

// Reads the packed items file back through the game's reader and checks that every record
// arrives as written.
void verifyItemsFile(const std::string& packed, const std::vector<ItemSource>& items, const std::string& file);

// The picture names the catalogue's items show (display ids through the picture table).
std::set<std::string> picturesInUse(const std::vector<ItemSource>& items);
// Every picture name that must be packed: the registry's item pictures and the catalogue's own.
std::vector<std::string> picturesToPack();

void build(const Options& options);

}  // namespace itemsc
