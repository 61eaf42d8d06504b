#pragma once
// The core content build: font, interface pictures, sound effects and music.
#include <filesystem>
#include <string>

namespace contentc {

struct Options {
    std::filesystem::path contentDir;
    std::filesystem::path outDir;
    std::filesystem::path stamp;  // touched after a successful run ("" for none)
    std::string only;             // "" for everything, else "ui", "audio" or "fonts"
};

// Throws zvtools::ContentError naming the file and the record on any fault of the sources.
void build(const Options& options);

void buildFont(const Options& options);
void buildInterface(const Options& options);
void buildAudio(const Options& options);

}  // namespace contentc
