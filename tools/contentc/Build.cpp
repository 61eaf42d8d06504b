/*
 * Turns the content directory into the font, interface pictures, sounds and music that the game
 * loads. For pictures and sounds the game's own asset catalogue decides what is made and where it
 * goes, and sources are matched against it both ways: a catalogue entry without a source and a
 * source without an entry both stop the build. Problems go to fail(), which does not return and
 * names the file and record. The audio step ends by reading its output back from disk to check
 * loudness, so it depends on everything it wrote before.
 */
#include "contentc/Build.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "contentc/Synth.h"
#include "lib/ContentError.h"
#include "lib/FileOut.h"
#include "lib/Loudness.h"
#include "lib/Picture.h"
#include "lib/Wav.h"
#include "utils/media/Assets.h"

namespace contentc {

namespace fs = std::filesystem;
using zvtools::fail;

// An empty "only" runs all three steps; otherwise the one it names is run.
void build(const Options& o) {
    if (o.only.empty() || o.only == "fonts") buildFont(o);
    if (o.only.empty() || o.only == "ui") buildInterface(o);
    if (o.only.empty() || o.only == "audio") buildAudio(o);
    // The stamp comes last, so a step that fails leaves it unwritten and the build system knows
    // the work is not done.
    if (!o.stamp.empty()) {
        fs::create_directories(o.stamp.parent_path());
        std::ofstream(o.stamp, std::ios::trunc) << "ok\n";
    }
}

// ---- font -----------------------------------------------------------------------------------------

namespace {

// The font files content/fonts/source.txt names, in order.
std::vector<std::string> fontCandidates(const Options& o) {
    const fs::path src = o.contentDir / "fonts" / "source.txt";
    const std::string file = src.string();
    std::istringstream in(zvtools::readFile(src));
    std::vector<std::string> candidates;
    std::string line;
    while (std::getline(in, line)) {
        // Empty lines and lines starting with # are skipped.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        std::string key, value;
        // Key and value are split at white space, so a font path cannot contain a space.
        ls >> key >> value;
        // Both keys are treated alike; what gives one file priority over another is its place in
        // the list. A "package" line is accepted and not used here.
        if (key == "file" || key == "fallback") candidates.push_back(value);
        else if (key != "package") fail(file, key, "unknown line");
    }
    if (candidates.empty()) fail(file, "file", "no font file named");
    return candidates;
}

}  // namespace

// Returns the first named font that exists, without testing its characters. buildFont() also
// settles on the first existing one, so lettering in pictures uses the same font the game ships
// with.
std::string gameFontBytes(const Options& o) {
    for (const std::string& c : fontCandidates(o)) {
        std::error_code ec;
        // With an error code passed in, a path that cannot be examined counts as absent instead of
        // throwing, and the next candidate gets its turn.
        if (fs::is_regular_file(c, ec)) return zvtools::readFile(c);
    }
    fail((o.contentDir / "fonts" / "source.txt").string(), "file",
         "none of the named font files exists (install the package named there: scripts/setup)");
}

// Ships the first candidate that exists. If that one turns out to be unusable the build stops; it
// does not move on to the next, so a fallback stands in for a missing file, not for a bad one.
void buildFont(const Options& o) {
    const std::string file = (o.contentDir / "fonts" / "source.txt").string();
    for (const std::string& c : fontCandidates(o)) {
        std::error_code ec;
        if (!fs::is_regular_file(c, ec)) continue;
        std::string bytes = zvtools::readFile(c);
        // The font must open and draw the texture-font characters.
        if (!TTF_WasInit() && TTF_Init() != 0) fail(file, c, std::string("SDL_ttf: ") + TTF_GetError());
        // SDL reads straight from this memory and makes no copy, so "bytes" must live until the
        // font is closed.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // The 1 hands the stream to SDL_ttf, which frees it with the font or when opening fails.
        TTF_Font* font = TTF_OpenFontRW(rw, 1, 52);
        if (!font) fail(file, c, std::string("not a usable font: ") + TTF_GetError());
        for (const std::string& ch : Assets::characterList()) {
            if (ch == " ") continue;
            // Decodes one character from UTF-8, in its one-byte or three-byte form. For the bytes
            // E2 82 AC, the low four bits of the first give 0x2000, the second adds 0x80 and the
            // third 0x2C, which makes 0x20AC.
            Uint32 cp = 0;
            auto u = static_cast<unsigned char>(ch[0]);
            if (ch.size() == 1) cp = u;
            else if (ch.size() == 3)
                cp = ((u & 0x0F) << 12) | ((static_cast<unsigned char>(ch[1]) & 0x3F) << 6) |
                     (static_cast<unsigned char>(ch[2]) & 0x3F);
            if (!TTF_GlyphIsProvided32(font, cp)) {
                // Closed before fail(), because nothing after that call runs.
                TTF_CloseFont(font);
                fail(file, c, "the font lacks the character \"" + ch + "\"");
            }
        }
        TTF_CloseFont(font);
        // The font file is shipped byte for byte; opening it served as a test. Unchanged bytes are
        // not written again.
        zvtools::writeFileIfChanged(o.outDir / Assets::FONT_PATH, bytes);
        return;
    }
    fail(file, "file", "none of the named font files exists (install the package named there: scripts/setup)");
}

// ---- interface pictures -----------------------------------------------------------------------------

namespace {

// A missing key gives the default, but a key with a wrong value is an error, so a typing mistake
// does not silently turn into the default colour. "#FFC93C" gives 0xFFC93C, with no alpha part.
std::uint32_t colourOf(const nlohmann::json& aText, const char* aKey, std::uint32_t aDefault, const std::string& aFile,
                       const std::string& aRecord) {
    if (!aText.contains(aKey)) return aDefault;
    std::string v = aText[aKey].is_string() ? aText[aKey].get<std::string>() : std::string();
    if (v.size() != 7 || v[0] != '#') fail(aFile, aRecord, std::string("\"") + aKey + "\" must be a colour #RRGGBB");
    return static_cast<std::uint32_t>(std::stoul(v.substr(1), nullptr, 16));
}

// Draws one line of text of the game font on a picture, the way the title art letters it: a dark
// teal outline round a fill whose upper half is lighter (two-stop shading). The line is centred
// on (x, y) and squeezed to "maxWidth" when it is wider.
void letter(SDL_Surface* aPicture, const std::string& aFont, const nlohmann::json& t, const std::string& aFile,
            const std::string& aRecord) {
    const std::string text = t.value("text", std::string());
    if (text.empty()) fail(aFile, aRecord, "a text needs its \"text\"");
    const int size = t.value("size", 0);
    if (size < 8 || size > 400) fail(aFile, aRecord, "a text's size must be 8..400");
    const double cx = t.value("x", aPicture->w / 2.0), cy = t.value("y", aPicture->h / 2.0);
    // The default outline grows with the text: size 48 gives 4 pixels, while size 12 would give 1
    // and is raised to 2.
    const int outline = t.value("outline", std::max(2, size / 12));
    const std::uint32_t ink = colourOf(t, "ink", 0x042C43, aFile, aRecord);
    const std::uint32_t fill = colourOf(t, "fill", 0xFFC93C, aFile, aRecord);
    // Without a "top" colour the upper half takes the fill colour, so the letters come out in one
    // flat tone.
    const std::uint32_t top = colourOf(t, "top", fill, aFile, aRecord);
    if (!TTF_WasInit() && TTF_Init() != 0) fail(aFile, aRecord, std::string("SDL_ttf: ") + TTF_GetError());
    // Draws the whole line in one colour and returns a picture that owns its pixels. The font is
    // opened for each pass and closed straight after the drawing, before the result is tested, so
    // a failed pass does not leave it open.
    auto render = [&](int aOutline, std::uint32_t aColour) {
        TTF_Font* font = TTF_OpenFontRW(SDL_RWFromConstMem(aFont.data(), static_cast<int>(aFont.size())), 1, size);
        if (!font) fail(aFile, aRecord, std::string("cannot open the game font: ") + TTF_GetError());
        TTF_SetFontOutline(font, aOutline);
        // The casts keep the low eight bits after each shift: 0xFFC93C becomes 255, 201 and 60.
        SDL_Color c{static_cast<Uint8>(aColour >> 16), static_cast<Uint8>(aColour >> 8), static_cast<Uint8>(aColour), 255};
        SDL_Surface* raw = TTF_RenderUTF8_Blended(font, text.c_str(), c);
        TTF_CloseFont(font);
        if (!raw) fail(aFile, aRecord, std::string("cannot draw the text: ") + TTF_GetError());
        // All passes are brought to one 32-bit format, so pixels can be copied from one to another
        // as plain numbers.
        SDL_Surface* conv = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        return zvtools::Picture(conv);
    };
    // Three passes over the same text: the thick outline at the back, the fill, and the lighter
    // fill. The last two have the same size, so a pixel position means the same place in both.
    zvtools::Picture back = render(outline, ink), lower = render(0, fill), upper = render(0, top);
    // The upper half of the fill takes the lighter colour.
    for (int y = 0; y < upper->h / 2 + upper->h / 12; ++y)
        for (int x = 0; x < upper->w; ++x) {
            // Replaces the whole pixel, alpha included, so soft edges stay as they were drawn. The
            // light part reaches a little below the middle: with a height of 60 it takes 30 + 5 =
            // 35 rows.
            std::uint32_t u = zvtools::pixelAt(upper.get(), x, y);
            zvtools::setPixel(lower.get(), x, y, u);
        }
    SDL_SetSurfaceBlendMode(lower.get(), SDL_BLENDMODE_BLEND);
    // The outline makes the back picture larger by its width on each side, so the fill moves in by
    // the same amount to sit in the middle of it.
    SDL_Rect inner{outline, outline, lower->w, lower->h};
    SDL_BlitSurface(lower.get(), nullptr, back.get(), &inner);
    const int maxWidth = t.value("maxWidth", aPicture->w);
    const double k = std::min(1.0, static_cast<double>(maxWidth) / back->w);
    SDL_Rect dst{static_cast<int>(cx - back->w * k / 2), static_cast<int>(cy - back->h / 2.0),
                 static_cast<int>(back->w * k), back->h};
    // In SDL the blend mode of the source decides how a blit mixes, so this lets the picture show
    // through around the letters.
    SDL_SetSurfaceBlendMode(back.get(), SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceBlendMode(aPicture, SDL_BLENDMODE_NONE);
    if (k < 1) SDL_BlitScaled(back.get(), nullptr, aPicture, &dst);
    else SDL_BlitSurface(back.get(), nullptr, aPicture, &dst);
}

// One picture of the contact sheet with the name printed below it. It owns the picture, which
// buildInterface() moves in once the shipped file is written.
struct SheetCell {
    std::string label;
    zvtools::Picture picture;
};

// One PNG showing every interface picture with its name, for looking at the whole set at once.
void writeSheet(const fs::path& aPath, const std::vector<SheetCell>& aCells, const std::string& aFont) {
    const int cell = 240, label = 26, columns = 6;
    // Rounds up so that a part-filled last row still gets its space: 13 pictures in 6 columns need
    // (13 + 5) / 6 = 3 rows.
    const int rows = static_cast<int>((aCells.size() + columns - 1) / columns);
    // At least one row is made, so an empty set still gives a picture with a real size.
    zvtools::Picture sheet = zvtools::makePicture(cell * columns, (cell + label) * std::max(rows, 1));
    SDL_FillRect(sheet.get(), nullptr, 0xFFE6EEF2u);
    if (!TTF_WasInit()) TTF_Init();
    // The sheet is an aid for people, so a font that does not open costs the labels and does not
    // stop the build.
    TTF_Font* font = TTF_OpenFontRW(SDL_RWFromConstMem(aFont.data(), static_cast<int>(aFont.size())), 1, 15);
    for (std::size_t i = 0; i < aCells.size(); ++i) {
        SDL_Surface* p = aCells[i].picture.get();
        const int cx = static_cast<int>(i % columns) * cell, cy = static_cast<int>(i / columns) * (cell + label);
        SDL_Rect frame{cx + 2, cy + 2, cell - 4, cell + label - 4};
        // A checker of two light tones shows where a picture is transparent.
        SDL_FillRect(sheet.get(), &frame, 0xFFFFFFFFu);
        for (int y = 0; y < cell - 4; y += 16)
            for (int x = (y / 16) % 2 * 16; x < cell - 4; x += 32) {
                // Odd rows start 16 pixels further right, which makes the checker. The inner area
                // is 236 wide and not a multiple of 16, so squares starting at 224 are cut to 12
                // pixels to stay inside the frame.
                SDL_Rect sq{cx + 2 + x, cy + 2 + y, std::min(16, cell - 4 - x), std::min(16, cell - 4 - y)};
                SDL_FillRect(sheet.get(), &sq, 0xFFF0F3F5u);
            }
        // Fits the picture into 228 x 228 without enlarging it: one of 456 x 114 gets the factor
        // 0.5 and is drawn at 228 x 57.
        const double k = std::min(1.0, std::min((cell - 12.0) / p->w, (cell - 12.0) / p->h));
        // Centred in its cell. Each side is kept at one pixel or more, since a very thin picture
        // would otherwise round down to nothing.
        SDL_Rect dst{cx + (cell - static_cast<int>(p->w * k)) / 2, cy + (cell - static_cast<int>(p->h * k)) / 2,
                     std::max(1, static_cast<int>(p->w * k)), std::max(1, static_cast<int>(p->h * k))};
        SDL_SetSurfaceBlendMode(p, SDL_BLENDMODE_BLEND);
        SDL_BlitScaled(p, nullptr, sheet.get(), &dst);
        if (font) {
            SDL_Surface* t = TTF_RenderUTF8_Blended(font, aCells[i].label.c_str(), SDL_Color{4, 44, 67, 255});
            if (t) {
                // The label is centred under the picture; one too wide for the cell starts 4
                // pixels from the left edge.
                SDL_Rect at{cx + std::max(4, (cell - t->w) / 2), cy + cell, t->w, t->h};
                SDL_BlitSurface(t, nullptr, sheet.get(), &at);
                SDL_FreeSurface(t);
            }
        }
    }
    if (font) TTF_CloseFont(font);
    fs::create_directories(aPath.parent_path());
    zvtools::writePng(aPath, sheet.get());
}

}  // namespace

// Goes through the catalogue, checks and draws the source of each interface picture, and writes
// either the SVG itself or a PNG. With a sheet path set it also collects the pictures for the
// contact sheet.
void buildInterface(const Options& o) {
    const fs::path src = o.contentDir / "ui" / "pictures.json";
    const std::string file = src.string();
    nlohmann::json j = zvtools::readJson(src);
    if (!j.contains("pictures") || !j["pictures"].is_array()) fail(file, "", "needs a \"pictures\" list");
    // Holds the sources not yet claimed by a catalogue entry. Filling it finds duplicate names,
    // and what is left after the loop has no use in the game.
    std::map<std::string, nlohmann::json> byName;
    for (const auto& p : j["pictures"]) {
        std::string name = p.value("name", std::string());
        if (name.empty()) fail(file, "", "a picture without a name");
        if (!byName.emplace(name, p).second) fail(file, name, "picture listed twice");
    }
    std::string font;
    std::vector<SheetCell> cells;
    for (const Assets::Entry& e : Assets::catalogue()) {
        if (e.kind != Assets::Kind::InterfacePicture) continue;
        auto it = byName.find(e.key);
        if (it == byName.end()) fail(file, e.key, "the game's interface catalogue names this picture; it has no source");
        const nlohmann::json& p = it->second;
        std::string format = p.value("format", std::string("png"));
        // The ending of the game's path decides which kind of file is expected; the format stated
        // in the source list has to agree with it.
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
        // An SVG can be read without error and still show nothing, for example when its shapes lie
        // outside the view; a width of 0 means no visible pixel was found.
        if (zvtools::opaqueBounds(pic.get()).w == 0) fail(svgPath.string(), e.key, "the picture draws nothing");
        if (p.contains("texts")) {
            // Lettering in the game font, drawn over the picture (bitmaps only: a vector picture
            // is shipped as its SVG).
            if (wantSvg || !p["texts"].is_array()) fail(file, e.key, "\"texts\" is a list, for png pictures only");
            // The font is loaded when the first lettering needs it and then reused, so a set
            // without texts or a sheet builds without any font installed.
            if (font.empty()) font = gameFontBytes(o);
            for (const auto& t : p["texts"]) letter(pic.get(), font, t, file, e.key);
        }
        // A vector picture ships as its source text; the drawn version was made for the checks and
        // the sheet.
        if (wantSvg) zvtools::writeFileIfChanged(o.outDir / e.path, svg);
        else zvtools::writePng(o.outDir / e.path, pic.get());
        // Moving the picture empties "pic", so this has to follow the writing above.
        if (!o.sheet.empty()) cells.push_back({e.key, std::move(pic)});
        // "p" refers into this map entry, so it must not be used after the erase.
        byName.erase(it);
    }
    // The map is sorted, so the first leftover name in alphabetical order is reported.
    if (!byName.empty()) fail(file, byName.begin()->first, "no interface catalogue entry of the game uses this picture");
    if (!o.sheet.empty()) {
        if (font.empty()) font = gameFontBytes(o);
        writeSheet(o.sheet, cells, font);
    }
}

// ---- sounds and music -----------------------------------------------------------------------------

void buildAudio(const Options& o) {
    {
        const fs::path src = o.contentDir / "audio" / "sounds.json";
        const std::string file = src.string();
        nlohmann::json j = zvtools::readJson(src);
        if (!j.contains("sounds") || !j["sounds"].is_object()) fail(file, "", "needs a \"sounds\" object");
        // Collects the keys that were built, so that descriptions no sound entry asked for can be
        // found afterwards.
        std::set<std::string> used;
        for (const Assets::Entry& e : Assets::catalogue()) {
            if (e.kind != Assets::Kind::Sound) continue;
            if (!j["sounds"].contains(e.key)) fail(file, e.key, "the game's sound table names this sound; it has no description");
            std::vector<float> samples = synthSound(j["sounds"][e.key], file, e.key);
            // Levels the samples in place before they are rounded to 16 bits, so the file holds
            // the adjusted sound.
            zvtools::matchLoudness(samples, SAMPLE_RATE, EFFECT_LUFS, PEAK_CEILING_DB);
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
        // Keyed by index, so the tracks may be listed in any order and a repeated index shows up
        // on insertion.
        std::map<int, nlohmann::json> byIndex;
        for (const auto& t : j["tracks"]) {
            // Without an index the record has no number to report, so the title stands in for it
            // in the message.
            if (!t.contains("index") || !t["index"].is_number_integer()) fail(file, t.value("title", ""), "a track without an index");
            int i = t["index"].get<int>();
            std::string rec = "track " + std::to_string(i);
            if (i < 0 || i > 7) fail(file, rec, "track indexes are 0 to 7");
            if (!byIndex.emplace(i, t).second) fail(file, rec, "track described twice");
        }
        // Runs over the fixed eight indexes and not over the list, so a gap in the numbering is
        // caught.
        for (int i = 0; i < 8; ++i) {
            std::string rec = "track " + std::to_string(i);
            auto it = byIndex.find(i);
            if (it == byIndex.end()) fail(file, rec, "the music table plays this track; it has no description");
            std::vector<float> samples = synthTrack(it->second, file, rec);
            // Tracks start at a random point in their first 45 s and must still play on from there.
            if (samples.size() < static_cast<std::size_t>(60 * SAMPLE_RATE))
                fail(file, rec, "a track must last at least 60 s");
            zvtools::matchLoudness(samples, SAMPLE_RATE, MUSIC_LUFS, PEAK_CEILING_DB);
            // The key is the word and the number, such as "music3". The catalogue must hold all
            // eight of these keys, since the result is used directly as a path.
            auto path = Assets::pathOf("music" + std::to_string(i));
            zvtools::writeFileIfChanged(o.outDir / *path, zvtools::encodeWav(samples, SAMPLE_RATE));
        }
    }
    // Every sound and track as it ships, read back: one loudness, peaks under the ceiling.
    std::vector<zvtools::LoudnessEntry> files;
    for (const Assets::Entry& e : Assets::catalogue()) {
        const bool music = e.kind == Assets::Kind::Music, sound = e.kind == Assets::Kind::Sound;
        if (!music && !sound) continue;
        int rate = 0;
        // Measures the file on disk and not the samples in memory, so the effects of 16-bit
        // rounding are part of the check.
        std::vector<float> samples = zvtools::decodeWav(zvtools::readFile(o.outDir / e.path), &rate);
        if (rate == 0) fail((o.outDir / e.path).string(), e.key, "not a 16-bit mono WAV file");
        // Music and effects have separate targets, so each file carries its own into the check.
        files.push_back({e.key, zvtools::measureLoudness(samples, rate), music ? MUSIC_LUFS : EFFECT_LUFS});
    }
    std::string report;
    const std::string failed = zvtools::checkLoudness(files, PEAK_CEILING_DB, LOUDNESS_TOLERANCE_LU, &report);
    // Written before the result is judged, so the full list of measurements is there to read when
    // the build fails.
    if (!o.loudnessReport.empty()) zvtools::writeFileIfChanged(o.loudnessReport, report);
    if (!failed.empty()) fail(o.loudnessReport.empty() ? "audio" : o.loudnessReport.string(), failed, "a sound is off the loudness");
}

}  // namespace contentc
