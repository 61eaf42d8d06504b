/*
 * Draws the game's effect pictures and animation atlases from SVG templates and the records in
 * effects.json. For each picture or frame, the record's values, plus frame number, time and tracks
 * for atlases, go through fillTemplate; the filled SVG is then rasterised. Pictures are written
 * one by one, while an atlas's frames are packed together with their description. The records are
 * checked both ways against the game's own tables: a needed record that is absent fails, and so
 * does a record nothing uses. Finished pictures are also gathered for an optional contact sheet.
 */
#include "effectsc/Build.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <set>

#include "effects/ArcanePosession.h"
#include "effects/BigWaveClip.h"
#include "effects/DrainingVenomClip.h"
#include "effects/EarthquakeClip.h"
#include "effects/Ember.h"
#include "effects/IceHit.h"
#include "effects/LargerEmber.h"
#include "effects/LightningStrike.h"
#include "effects/OvergrowthClip.h"
#include "effects/PurpleCircleBorder.h"
#include "effects/RocksmashMovieClip.h"
#include "effects/StaticShock.h"
#include "effects/TerrifyFace.h"
#include "effects/WaterSplash.h"
#include "effects/Watergun.h"
#include "effects/WhirlWindClip.h"
#include "lib/AtlasPacker.h"
#include "lib/ContentError.h"
#include "lib/FileOut.h"
#include "lib/Picture.h"
#include "utils/media/Assets.h"

namespace fs = std::filesystem;
using nlohmann::json;
using zvtools::check;
using zvtools::fail;

namespace effectsc {

namespace {

// What the game's clip classes ask of each atlas: the minimum frame count keeps every trigger
// frame reachable.
struct ClipNeed {
    const AtlasEffectClip::Look* look;
    int minFrames;
};
// One entry per clip look. build finds the atlas record by the look's picture key and removes it
// once packed, so two entries cannot share a picture.
const ClipNeed CLIP_NEEDS[] = {
    {&Ember::LOOK, 1},          {&OvergrowthClip::LOOK, 16},    {&LightningStrike::LOOK, 7},
    {&Watergun::LOOK, 1},       {&StaticShock::LOOK, 1},        {&ArcanePosession::LOOK, 1},
    {&PurpleCircleBorder::LOOK, 7}, {&BigWaveClip::LOOK, 1},    {&DrainingVenomClip::LOOK, 20},
    {&IceHit::LOOK, 6},         {&LargerEmber::LOOK, 1},        {&RocksmashMovieClip::LOOK, 17},
    {&TerrifyFace::LOOK, 1},    {&EarthquakeClip::LOOK, 17},    {&WaterSplash::LOOK, 9},
    {&WhirlWindClip::LOOK, 1},
};

// Numbers reach the SVG text with three decimals: 0.5 becomes "0.500".
std::string fmt(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

// Texts are taken as they are, so colours or path data can be filled in, while other values must
// be numbers and go through fmt. A record without "values" gives an empty map.
std::map<std::string, std::string> valuesOf(const json& aRecord, const std::string& aFile, const std::string& aName) {
    std::map<std::string, std::string> v;
    if (!aRecord.contains("values")) return v;
    check(aRecord["values"].is_object(), aFile, aName, "\"values\" must be an object");
    for (auto it = aRecord["values"].begin(); it != aRecord["values"].end(); ++it)
        v[it.key()] = it->is_string() ? it->get<std::string>() : fmt(it->get<double>());
    return v;
}

// A track's value at t in [0, 1]: [from, to] runs linearly; {"wave": [mid, amplitude, cycles]}
// swings; {"steps": [...]} takes the entry of the frame.
double trackAt(const json& aTrack, double t, int aFrame, const std::string& aFile, const std::string& aName) {
    // From 10 to 20 at t = 0.25 gives 12.5.
    if (aTrack.is_array() && aTrack.size() == 2) return aTrack[0].get<double>() + (aTrack[1].get<double>() - aTrack[0].get<double>()) * t;
    if (aTrack.is_object() && aTrack.contains("wave")) {
        const auto& w = aTrack["wave"];
        check(w.is_array() && w.size() == 3, aFile, aName, "a wave is [mid, amplitude, cycles]");
        // With [5, 2, 1] the value is 5 at t = 0 and 7 at t = 0.25. A whole number of cycles ends
        // where it began, which suits a looping atlas.
        return w[0].get<double>() + w[1].get<double>() * std::sin(2 * M_PI * w[2].get<double>() * t);
    }
    if (aTrack.is_object() && aTrack.contains("steps")) {
        const auto& s = aTrack["steps"];
        check(s.is_array() && !s.empty(), aFile, aName, "steps must be a list");
        // The list starts over when there are more frames than entries: with three entries, frame
        // 4 takes the one at index 1.
        return s[static_cast<std::size_t>(aFrame) % s.size()].get<double>();
    }
    fail(aFile, aName, "a track is [from, to], {\"wave\": [mid, amplitude, cycles]} or {\"steps\": [...]}");
}

struct SheetCell {
    std::string label;
    zvtools::Picture picture;
};

// Takes the values by copy, so the size entries added here do not reach the caller's map.
zvtools::Picture render(const fs::path& aDir, const json& aRecord, std::map<std::string, std::string> aValues,
                        const std::string& aFile, const std::string& aName) {
    const std::string tpl = aRecord.value("template", std::string());
    check(!tpl.empty() && tpl.find('/') == std::string::npos && tpl.find("..") == std::string::npos, aFile, aName,
          "\"template\" must name an SVG file in content/effects/");
    // A missing size reads as 0 and fails the range check below.
    const int w = aRecord.value("width", 0), h = aRecord.value("height", 0);
    check(w > 0 && h > 0 && w <= 1024 && h <= 1024, aFile, aName, "width and height must be 1..1024");
    // Set last, so "w" and "h" in the template match the raster size even if the record has values
    // of the same names.
    aValues["w"] = std::to_string(w);
    aValues["h"] = std::to_string(h);
    const std::string svg = fillTemplate(zvtools::readFile(aDir / tpl), aValues, (aDir / tpl).string(), aName);
    return zvtools::rasteriseSvg(svg, w, h, (aDir / tpl).string(), aName);
}

void writeSheet(const fs::path& aPath, std::vector<SheetCell>& aCells) {
    const int cell = 128, columns = 16;
    // Rounds up: 17 cells take 2 rows. With no cells at all, the sheet below is still made one row
    // high.
    const int rows = static_cast<int>((aCells.size() + columns - 1) / columns);
    zvtools::Picture sheet = zvtools::makePicture(cell * columns, cell * std::max(rows, 1));
    SDL_FillRect(sheet.get(), nullptr, 0xFFE6EEF2u);
    for (std::size_t i = 0; i < aCells.size(); ++i) {
        SDL_Surface* p = aCells[i].picture.get();
        const int cx = static_cast<int>(i % columns) * cell, cy = static_cast<int>(i / columns) * cell;
        // A pixel left free on each side lets the background show through as grid lines.
        SDL_Rect frame{cx + 1, cy + 1, cell - 2, cell - 2};
        SDL_FillRect(sheet.get(), &frame, (i / columns) % 2 ? 0xFFF7FAFBu : 0xFFFFFFFFu);
        // Shrinks to fit 120 pixels but never enlarges. A 256 by 128 picture gets k = 0.46875,
        // becomes 120 by 60 and sits 4 pixels from the left and 34 from the top of its cell.
        const double k = std::min(1.0, std::min((cell - 8.0) / p->w, (cell - 8.0) / p->h));
        SDL_Rect dst{cx + (cell - static_cast<int>(p->w * k)) / 2, cy + (cell - static_cast<int>(p->h * k)) / 2,
                     static_cast<int>(p->w * k), static_cast<int>(p->h * k)};
        // Blending lets the cell's colour show behind transparent parts of the picture.
        SDL_SetSurfaceBlendMode(p, SDL_BLENDMODE_BLEND);
        SDL_BlitScaled(p, nullptr, sheet.get(), &dst);
    }
    zvtools::writePng(aPath, sheet.get());
}

}  // namespace

// Copies the template and replaces each {{key}} by its value. The key is matched exactly, spaces
// included. A key without a value fails, while values the template does not ask for are ignored.
std::string fillTemplate(const std::string& aTemplate, const std::map<std::string, std::string>& aValues,
                         const std::string& aFile, const std::string& aRecord) {
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        std::size_t open = aTemplate.find("{{", pos);
        if (open == std::string::npos) break;
        std::size_t close = aTemplate.find("}}", open);
        check(close != std::string::npos, aFile, aRecord, "an unclosed {{ in the template");
        out += aTemplate.substr(pos, open - pos);
        const std::string key = aTemplate.substr(open + 2, close - open - 2);
        auto it = aValues.find(key);
        check(it != aValues.end(), aFile, aRecord, "the template asks for {{" + key + "}}, which has no value");
        out += it->second;
        // The search goes on in the template, not in the output, so braces inside an inserted
        // value are not expanded again.
        pos = close + 2;
    }
    return out + aTemplate.substr(pos);
}

void build(const Options& o) {
    const fs::path src = o.contentDir / "effects.json";
    const std::string file = src.string();
    const json j = zvtools::readJson(src);
    check(j.contains("pictures") && j["pictures"].is_array(), file, "", "needs a \"pictures\" list");
    check(j.contains("atlases") && j["atlases"].is_array(), file, "", "needs an \"atlases\" list");
    std::vector<SheetCell> cells;

    // ---- single pictures ----
    std::set<std::string> wanted;
    // The names the game expects. Each record must be among them, and after the loop each of them
    // must have had a record.
    for (const Assets::Entry& e : Assets::catalogue())
        if (e.kind == Assets::Kind::EffectPicture) wanted.insert(e.key);
    std::set<std::string> made;
    for (const json& p : j["pictures"]) {
        const std::string name = p.value("name", std::string());
        check(!name.empty(), file, "", "a picture without a name");
        check(made.insert(name).second, file, name, "picture listed twice");
        // Comes before the drawing and the path lookup, so pathOf is asked only for keys found in
        // the catalogue.
        check(wanted.count(name) == 1, file, name, "no effect picture of the game has this name");
        auto pic = render(o.contentDir, p, valuesOf(p, file, name), file, name);
        zvtools::writePng(o.outDir / *Assets::pathOf(name), pic.get());
        // Moves the surface away, so the PNG has to be written before this.
        cells.push_back({name, std::move(pic)});
    }
    for (const std::string& w : wanted) check(made.count(w) == 1, file, w, "the game shows this effect picture; it has no record");

    // ---- atlases ----
    std::map<std::string, const json*> byPicture;
    // The map keeps pointers into j, which therefore has to stay alive and unchanged until the
    // atlases are built.
    for (const json& a : j["atlases"]) {
        const std::string pic = a.value("picture", std::string());
        check(!pic.empty(), file, "", "an atlas without a picture key");
        check(byPicture.emplace(pic, &a).second, file, pic, "atlas listed twice");
    }
    // Renders an atlas's frames from its template and packs them under their frame names.
    auto buildAtlas = [&](const json& a, const std::string& pic, const std::string& description,
                          const std::string& prefix, int frames, bool loop) {
        const json tracks = a.value("tracks", json::object());
        std::vector<zvtools::AtlasFrameIn> in;
        for (int i = 0; i < frames; ++i) {
            // A loop divides by the frame count, so its last frame does not repeat the first: 4
            // frames give 0, 0.25, 0.5 and 0.75. A one-shot runs to the very end: 0, 1/3, 2/3 and
            // 1. A lone one-shot frame stays at 0 rather than dividing by zero.
            const double t = loop ? static_cast<double>(i) / frames : frames > 1 ? static_cast<double>(i) / (frames - 1) : 0;
            // Starts afresh from the record for each frame; "i", "t" and then the tracks replace
            // values of the same name.
            auto values = valuesOf(a, file, pic);
            values["i"] = std::to_string(i);
            values["t"] = fmt(t);
            for (auto tr = tracks.begin(); tr != tracks.end(); ++tr) values[tr.key()] = fmt(trackAt(*tr, t, i, file, pic));
            in.push_back({AtlasEffectClip::frameNames(prefix, frames)[static_cast<std::size_t>(i)],
                          render(o.contentDir, a, values, file, pic)});
        }
        // Must run before packAtlas, which is given the frames by move.
        for (auto& f : in) {
            // A copy for the sheet before the packer takes the frame.
            zvtools::Picture copy = zvtools::makePicture(f.picture->w, f.picture->h);
            zvtools::copyInto(copy.get(), f.picture.get(), 0, 0);
            cells.push_back({f.name, std::move(copy)});
        }
        zvtools::AtlasOptions opts;
        opts.imagePath = pic + ".png";
        auto atlas = zvtools::packAtlas(std::move(in), opts, file);
        zvtools::writeAtlas(atlas, o.outDir / *Assets::pathOf(pic), o.outDir / *Assets::pathOf(description));
    };
    for (const ClipNeed& need : CLIP_NEEDS) {
        const std::string pic = need.look->picture;
        auto it = byPicture.find(pic);
        check(it != byPicture.end(), file, pic, std::string("the clip atlas \"") + need.look->atlasId + "\" has no record");
        const json& a = *it->second;
        check(a.value("description", std::string()) == need.look->description, file, pic,
              std::string("the description key must be ") + need.look->description);
        // This one look, recognised by its address, is packed under a prefix other than its own;
        // for the rest the record must repeat the look's prefix.
        const std::string prefix = need.look == &RocksmashMovieClip::LOOK ? "rocksmashInner2" : need.look->prefix;
        check(a.value("prefix", std::string()) == prefix, file, pic, "the frame prefix must be \"" + prefix + "\"");
        const int frames = a.value("frames", 0);
        check(frames >= need.minFrames && frames < 100, file, pic,
              "needs " + std::to_string(need.minFrames) + " to 99 frames (its trigger frames must come)");
        // buildAtlas dereferences both paths, so both keys have to resolve first.
        check(Assets::pathOf(pic) && Assets::pathOf(need.look->description), file, pic, "not an atlas key of the game");

        buildAtlas(a, pic, need.look->description, prefix, frames, need.look->loop);
        // Whatever remains in the map after both loops is a record nobody asked for, and the check
        // after them reports it.
        byPicture.erase(it);
    }
    // Atlas pairs of the registry that no clip draws are packed all the same, from their record.
    const auto& table = Assets::mainTable();
    // A pair is a picture entry directly followed by its description entry. Writing the bound as k
    // + 1 keeps an empty table from wrapping below zero.
    for (std::size_t k = 0; k + 1 < table.size(); ++k) {
        if (table[k].kind != Assets::Kind::AtlasPicture || table[k + 1].kind != Assets::Kind::AtlasDescription) continue;
        const std::string pic = table[k].key;
        if (pic == "WalkCycle" || pic == "FemaleWalkCycle") continue;  // the maps compiler draws the walk cycles
        bool clipped = false;
        // Atlases drawn by a clip were packed above and their records erased, so looking them up
        // again would fail.
        for (const ClipNeed& need : CLIP_NEEDS) clipped = clipped || pic == need.look->picture;
        if (clipped) continue;
        auto it = byPicture.find(pic);
        check(it != byPicture.end(), file, pic, "the registry packs this atlas; it has no record");
        const json& a = *it->second;
        check(a.value("description", std::string()) == table[k + 1].key, file, pic,
              "the description key must be " + table[k + 1].key);
        const std::string prefix = a.value("prefix", std::string());
        check(!prefix.empty(), file, pic, "needs a frame \"prefix\"");
        const int frames = a.value("frames", 0);
        check(frames >= 1 && frames < 100, file, pic, "needs 1 to 99 frames");
        // With no clip look to consult, prefix, frame count and looping come from the record;
        // looping is off unless it says so.
        buildAtlas(a, pic, table[k + 1].key, prefix, frames, a.value("loop", false));
        byPicture.erase(it);
    }
    if (!byPicture.empty()) fail(file, byPicture.begin()->first, "no effect clip of the game uses this atlas");

    if (!o.sheet.empty()) writeSheet(o.sheet, cells);
    // Written last, so a run that fails on the way leaves the stamp untouched.
    if (!o.stamp.empty()) zvtools::writeStamp(o.stamp, "effect pictures and atlases\n");
}

}  // namespace effectsc
