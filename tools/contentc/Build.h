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
    std::filesystem::path sheet;  // contact sheet of the interface pictures ("" for none)
};

// Throws zvtools::ContentError naming the file and the record on any fault of the sources.
void build(const Options& options);

void buildFont(const Options& options);
// The bytes of the game font named by content/fonts/source.txt (the first file that exists).
std::string gameFontBytes(const Options& options);
void buildInterface(const Options& options);
void buildAudio(const Options& options);

}  // namespace contentc
