#pragma once
// The files the game's start reads instead of doing the work itself, made from the assets folder
// once its font and interface pictures are built:
//   - the texture-font atlas (Assets::FONT_ATLAS_PATH), rendered from the folder's font;
//   - each start picture of Assets::predecodedPictures(), decoded into Assets::pixelFileOf(path).
// The game reads the same pixels it would make itself, and makes them itself when a file is
// missing, damaged or stale.
#include <filesystem>

namespace zvtools {

// Writes every prebuilt file into the assets folder `assets` (a file is rewritten only when its
// bytes change). Throws ContentError naming the file when a source cannot be read or decoded.
void writePrebuiltFiles(const std::filesystem::path& assets);

}  // namespace zvtools
