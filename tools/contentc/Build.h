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
    std::filesystem::path loudnessReport;  // the loudness of every sound and track ("" for none)
};

// One loudness for everything that plays: the music at MUSIC_LUFS, the effects at EFFECT_LUFS,
// every peak under PEAK_CEILING_DB; the build fails a file more than LOUDNESS_TOLERANCE_LU off.
constexpr double MUSIC_LUFS = -16.0;
constexpr double EFFECT_LUFS = -16.0;
constexpr double PEAK_CEILING_DB = -1.0;
constexpr double LOUDNESS_TOLERANCE_LU = 1.0;


// Throws zvtools::ContentError naming the file and the record on any fault of the sources.
void build(const Options& options);

void buildFont(const Options& options);
// The bytes of the game font named by content/fonts/source.txt (the first file that exists).
std::string gameFontBytes(const Options& options);
void buildInterface(const Options& options);
void buildAudio(const Options& options);

}  // namespace contentc
