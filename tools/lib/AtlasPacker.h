#pragma once
// Packs named frames into one power-of-two atlas picture and writes its XML frame description in
// the form the game reads (Assets::getXML, the texture registry's atlas loader):
//
//   <TextureAtlas imagePath="name.png">
//     <SubTexture name="frame0001" x="0" y="0" width="64" height="64"
//                 frameX="-3" frameY="-2" frameWidth="70" frameHeight="70"/>
//     ...
//   </TextureAtlas>
//
// The trim attributes appear only for trimmed frames: x, y, width, height are the stored pixels,
// frameWidth x frameHeight the untrimmed frame and (-frameX, -frameY) where the stored pixels sit
// inside it. Frames are listed in the order they were added; placement is deterministic.
#include <filesystem>
#include <string>
#include <vector>

#include "lib/Picture.h"

namespace zvtools {

struct AtlasFrameIn {
    std::string name;
    Picture picture;
};

struct AtlasOptions {
    int padding = 2;       // transparent pixels between frames and at the sheet's edges
    bool trim = true;      // cut each frame to its opaque bounds (recorded as trim attributes)
    int maxSize = 4096;    // the largest side allowed; larger fails
    std::string imagePath; // the imagePath attribute ("" leaves it out)
};

struct AtlasFrameOut {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    bool trimmed = false;
    int frameX = 0, frameY = 0, frameWidth = 0, frameHeight = 0;
};

struct AtlasResult {
    Picture picture;  // power-of-two width and height
    std::vector<AtlasFrameOut> frames;
    std::string xml;
};

// Packs the frames. Fails (ContentError naming `file` and the frame) on duplicate or empty frame
// names, on no frames, and when the frames do not fit into maxSize x maxSize.
AtlasResult packAtlas(std::vector<AtlasFrameIn> frames, const AtlasOptions& options = {}, const std::string& file = "");

// Writes <dir>/<baseName>.png and <dir>/<baseName>.xml (each only when its bytes change).
void writeAtlas(const AtlasResult& atlas, const std::filesystem::path& pngPath, const std::filesystem::path& xmlPath);

}  // namespace zvtools
