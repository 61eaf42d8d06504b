#pragma once
// speciesc: compiles the species, move and move-animation tables of content/ into the three
// archives of packed records, paints and rasterises one side-view picture per species, and can
// write a contact sheet of every creature. Every cross reference is checked first; a broken record
// fails the build with its file and record named.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace speciesc {

struct Options {
    std::filesystem::path contentDir;  // content/
    std::filesystem::path outDir;      // the assets folder
    std::filesystem::path stamp;       // optional stamp file
    std::filesystem::path contactSheet;  // optional PNG of every creature
    std::filesystem::path svgDir;      // optional: also write the painted SVGs there
    bool checkOnly = false;            // validate, write nothing
};

struct Tables {
    nlohmann::json species, moves, anims, arrivals;
    std::string speciesFile, movesFile, animsFile, arrivalsFile;
};

// When things happen in one animation as the game's animation player plays it (milliseconds from
// its start): the start of the hit step (-1 without a hit) and each spawn with the end of its step.
struct AnimTiming {
    int hitAt = -1;
    std::vector<std::pair<int, int>> spawns;  // (code, time)
};
AnimTiming animTiming(const nlohmann::json& anim);

// Reads the three tables and the effects' arrival times (anims/arrivals.json). Throws ContentError.
Tables readTables(const std::filesystem::path& contentDir);
// Checks every record and cross reference. Throws ContentError naming the file and record.
void validate(const Tables& t);

// The archive bytes (deterministic).
std::string buildCreaturesZip(const Tables& t);
std::string buildMovesZip(const Tables& t);
std::string buildMoveAnimsZip(const Tables& t);
// The legacy-packed animation entry of one animation record.
std::string packAnimation(const nlohmann::json& anim);

// Relative path of a species picture inside the assets folder ("creatures/creature_x.png").
std::string picturePath(const std::string& speciesName);

void build(const Options& opt);

}  // namespace speciesc
