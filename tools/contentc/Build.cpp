#include "contentc/Build.h"

#include <SDL_ttf.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "contentc/Synth.h"
#include "lib/ContentError.h"
#include "lib/FileOut.h"
#include "lib/Picture.h"
#include "lib/Wav.h"
#include "utils/Assets.h"

namespace contentc {

namespace fs = std::filesystem;
using zvtools::fail;

void build(const Options& o) {
    if (o.only.empty() || o.only == "fonts") buildFont(o);
    if (o.only.empty() || o.only == "ui") buildInterface(o);
    if (o.only.empty() || o.only == "audio") buildAudio(o);
    if (!o.stamp.empty()) {
        fs::create_directories(o.stamp.parent_path());
        std::ofstream(o.stamp, std::ios::trunc) << "ok\n";
    }
}

// ---- font -----------------------------------------------------------------------------------------

void buildFont(const Options& o) {
    const fs::path src = o.contentDir / "fonts" / "source.txt";
    const std::string file = src.string();
    std::istringstream in(zvtools::readFile(src));
    std::vector<std::string> candidates;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        std::string key, value;
        ls >> key >> value;
        if (key == "file" || key == "fallback") candidates.push_back(value);
        else if (key != "package") fail(file, key, "unknown line");
    }
    if (candidates.empty()) fail(file, "file", "no font file named");
    for (const std::string& c : candidates) {
        std::error_code ec;
        if (!fs::is_regular_file(c, ec)) continue;
        std::string bytes = zvtools::readFile(c);
        // The font must open and draw the texture-font characters.
        if (!TTF_WasInit() && TTF_Init() != 0) fail(file, c, std::string("SDL_ttf: ") + TTF_GetError());
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        TTF_Font* font = TTF_OpenFontRW(rw, 1, 52);
        if (!font) fail(file, c, std::string("not a usable font: ") + TTF_GetError());
        for (const std::string& ch : Assets::characterList()) {
            if (ch == " ") continue;
            Uint32 cp = 0;
            auto u = static_cast<unsigned char>(ch[0]);
            if (ch.size() == 1) cp = u;
            else if (ch.size() == 3)
                cp = ((u & 0x0F) << 12) | ((static_cast<unsigned char>(ch[1]) & 0x3F) << 6) |
                     (static_cast<unsigned char>(ch[2]) & 0x3F);
            if (!TTF_GlyphIsProvided32(font, cp)) {
                TTF_CloseFont(font);
                fail(file, c, "the font lacks the character \"" + ch + "\"");
            }
        }
        TTF_CloseFont(font);
        zvtools::writeFileIfChanged(o.outDir / Assets::FONT_PATH, bytes);
        return;
    }
    fail(file, "file", "none of the named font files exists (install the package named there: scripts/setup)");
}

// ---- interface pictures -----------------------------------------------------------------------------

void buildInterface(const Options& o) {
    const fs::path src = o.contentDir / "ui" / "pictures.json";
    const std::string file = src.string();
    nlohmann::json j = zvtools::readJson(src);
    if (!j.contains("pictures") || !j["pictures"].is_array()) fail(file, "", "needs a \"pictures\" list");
    std::map<std::string, nlohmann::json> byName;
    for (const auto& p : j["pictures"]) {
        std::string name = p.value("name", std::string());
        if (name.empty()) fail(file, "", "a picture without a name");
        if (!byName.emplace(name, p).second) fail(file, name, "picture listed twice");
    }
    for (const Assets::Entry& e : Assets::catalogue()) {
        if (e.kind != Assets::Kind::InterfacePicture) continue;
        auto it = byName.find(e.key);
        if (it == byName.end()) fail(file, e.key, "the game's interface catalogue names this picture; it has no source");
        const nlohmann::json& p = it->second;
        std::string format = p.value("format", std::string("png"));
        bool wantSvg = e.path.size() > 4 && e.path.substr(e.path.size() - 4) == ".svg";
        if ((format == "svg") != wantSvg)
            fail(file, e.key, "the game reads this picture as " + e.path + ", but its format is " + format);
        int w = p.value("width", 0), h = p.value("height", 0);
        if (w <= 0 || h <= 0 || w > 4096 || h > 4096) fail(file, e.key, "width and height must be 1..4096");
        std::string source = p.value("source", std::string());
        if (source.empty() || source.find("..") != std::string::npos || source.find('/') != std::string::npos)
            fail(file, e.key, "the source must be a file name in content/ui/");
        const fs::path svgPath = o.contentDir / "ui" / source;
        std::string svg = zvtools::readFile(svgPath);
        // Every source must draw (a vector picture is checked the same way the game draws it).
        zvtools::Picture pic = zvtools::rasteriseSvg(svg, w, h, svgPath.string(), e.key);
        if (zvtools::opaqueBounds(pic.get()).w == 0) fail(svgPath.string(), e.key, "the picture draws nothing");
        if (wantSvg) zvtools::writeFileIfChanged(o.outDir / e.path, svg);
        else zvtools::writePng(o.outDir / e.path, pic.get());
        byName.erase(it);
    }
    if (!byName.empty()) fail(file, byName.begin()->first, "no interface catalogue entry of the game uses this picture");
}

// ---- sounds and music -----------------------------------------------------------------------------

void buildAudio(const Options& o) {
    {
        const fs::path src = o.contentDir / "audio" / "sounds.json";
        const std::string file = src.string();
        nlohmann::json j = zvtools::readJson(src);
        if (!j.contains("sounds") || !j["sounds"].is_object()) fail(file, "", "needs a \"sounds\" object");
        std::set<std::string> used;
        for (const Assets::Entry& e : Assets::catalogue()) {
            if (e.kind != Assets::Kind::Sound) continue;
            if (!j["sounds"].contains(e.key)) fail(file, e.key, "the game's sound table names this sound; it has no description");
            std::vector<float> samples = synthSound(j["sounds"][e.key], file, e.key);
            zvtools::writeFileIfChanged(o.outDir / e.path, zvtools::encodeWav(samples, SAMPLE_RATE));
            used.insert(e.key);
        }
        for (auto it = j["sounds"].begin(); it != j["sounds"].end(); ++it)
            if (!used.count(it.key())) fail(file, it.key(), "no entry of the game's sound table uses this sound");
    }
    {
        const fs::path src = o.contentDir / "audio" / "music.json";
        const std::string file = src.string();
        nlohmann::json j = zvtools::readJson(src);
        if (!j.contains("tracks") || !j["tracks"].is_array()) fail(file, "", "needs a \"tracks\" list");
        std::map<int, nlohmann::json> byIndex;
        for (const auto& t : j["tracks"]) {
            if (!t.contains("index") || !t["index"].is_number_integer()) fail(file, t.value("title", ""), "a track without an index");
            int i = t["index"].get<int>();
            std::string rec = "track " + std::to_string(i);
            if (i < 0 || i > 7) fail(file, rec, "track indexes are 0 to 7");
            if (!byIndex.emplace(i, t).second) fail(file, rec, "track described twice");
        }
        for (int i = 0; i < 8; ++i) {
            std::string rec = "track " + std::to_string(i);
            auto it = byIndex.find(i);
            if (it == byIndex.end()) fail(file, rec, "the music table plays this track; it has no description");
            std::vector<float> samples = synthTrack(it->second, file, rec);
            // Tracks start at a random point in their first 45 s and must still play on from there.
            if (samples.size() < static_cast<std::size_t>(60 * SAMPLE_RATE))
                fail(file, rec, "a track must last at least 60 s");
            auto path = Assets::pathOf("music" + std::to_string(i));
            zvtools::writeFileIfChanged(o.outDir / *path, zvtools::encodeWav(samples, SAMPLE_RATE));
        }
    }
}

}  // namespace contentc
