#pragma once
// The pictures of the maps: the two tileset pictures rasterised from the tile SVGs, and the
// avatar's two walk cycles drawn as frames and packed into atlases.
#include <filesystem>
#include <string>
#include <vector>

#include "mapsc/MapSource.h"

namespace mapsc {

// Writes <out>/tiles/<picture>.png for every tileset: tile n in the 81-pixel cell at
// (n / 10 * 81, n % 10 * 81). The SVGs are found under aTilesFolder.
void writeTilesets(const std::vector<Tileset>& aTilesets, const std::filesystem::path& aTilesFolder,
                   const std::filesystem::path& aOut);

// The SVG of one walk-cycle frame: facing 0 down, 1 right, 2 up; phase in [0, 1).
std::string walkFrameSvg(int aFacing, double aPhase, bool aFemale);

// Writes the walk-cycle atlases of both genders (atlases/WalkCycle*, atlases/FemaleWalkCycle*).
void writeWalkCycles(const std::filesystem::path& aOut);

}  // namespace mapsc
