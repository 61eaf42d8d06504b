/*
 * Produces map artwork from SVG: tile drawings are arranged on one sheet per tileset, and two
 * walking figures are drawn frame by frame and packed into atlases. A walk frame starts as SVG
 * text computed from facing and phase, is rasterised, and joins the other frames of its figure
 * before packing. Output paths are looked up in the assets registry by key, so a key it lacks
 * stops the run.
 */
#include "mapsc/Art.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "lib/AtlasPacker.h"
#include "lib/ContentError.h"
#include "lib/FileOut.h"
#include "lib/Picture.h"
#include "utils/media/Assets.h"

namespace fs = std::filesystem;

namespace mapsc {

namespace {
// Side of a square tile in pixels, used both for rasterising a tile and for placing it on the
// sheet.
constexpr int CELL = 81;
constexpr double PI = 3.14159265358979323846;

// Two fixed decimals keep the coordinates in the SVG text short.
std::string fmt(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", v);
    return b;
}

fs::path assetPath(const fs::path& aOut, const std::string& aKey) {
    auto rel = Assets::pathOf(aKey);
    if (!rel) zvtools::fail("", aKey, "the assets registry has no key of that name");
    return aOut / *rel;
}
}  // namespace

void writeTilesets(const std::vector<Tileset>& aTilesets, const fs::path& aTilesFolder, const fs::path& aOut) {
    for (const Tileset& set : aTilesets) {
        int highest = 0;
        for (const auto& t : set.tiles) highest = std::max(highest, t.number);
        // A tile's number encodes its place: tens give the column, units the row. A highest number
        // of 37 needs 4 columns, so the sheet is 324 x 810 pixels. A set without tiles still gets
        // one column.
        const int columns = highest / 10 + 1;
        zvtools::Picture sheet = zvtools::makePicture(columns * CELL, 10 * CELL);
        for (const auto& t : set.tiles) {
            const fs::path svg = aTilesFolder / t.svg;
            zvtools::Picture tile = zvtools::rasteriseSvg(zvtools::readFile(svg), CELL, CELL, svg.generic_string(), t.name);
            // Tile 37 lands in column 3, row 7, at (243, 567). Two tiles with the same number
            // share a cell, and the later one replaces the earlier.
            zvtools::copyInto(sheet.get(), tile.get(), (t.number / 10) * CELL, (t.number % 10) * CELL);
        }
        zvtools::writePng(assetPath(aOut, set.picture), sheet.get());
    }
}

// Draws one frame. Facing 1 is the side view, 0 the front, and other values the back; `aPhase` is
// the fraction of the walk cycle done. SVG paints in document order, so the order of the appended
// shapes decides what covers what.
std::string walkFrameSvg(int aFacing, double aPhase, bool aFemale) {
    const std::string outline = "#042C43";
    const std::string skin = "#F6C9A0", skinDark = "#E0A57A";
    const std::string shirt = aFemale ? "#F07FD8" : "#2F8FE0";
    const std::string shirtDark = aFemale ? "#C659B0" : "#1F6DB0";
    const std::string trousers = aFemale ? "#9B4FD1" : "#3A3A48";
    const std::string hair = aFemale ? "#8A5A2B" : "#5A3A1B";
    // Runs from -1 to 1 once per cycle: 0 at phase 0, 1 at 0.25 and -1 at 0.75. Legs and arms all
    // derive from it, which keeps them in step.
    const double swing = std::sin(aPhase * 2 * PI);
    // The absolute value gives two bobs per cycle, one for each step: 2 at phases 0 and 0.5, 0 at
    // 0.25 and 0.75. Since y grows downward, the body is lowest when the legs are together.
    const double bob = std::fabs(std::cos(aPhase * 2 * PI)) * 2;
    const double sw = 3;
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"96\" viewBox=\"0 0 64 96\">";
    s += "<g stroke=\"" + outline + "\" stroke-width=\"" + fmt(sw) + "\" stroke-linejoin=\"round\" stroke-linecap=\"round\">";
    s += "<ellipse cx=\"32\" cy=\"90\" rx=\"16\" ry=\"4\" fill=\"#042C43\" fill-opacity=\"0.25\" stroke=\"none\"/>";
    // Body heights are measured from here, so the whole figure bobs together, while the shadow
    // above keeps its fixed y and stays on the ground.
    const double top = 6 + bob;
    if (aFacing == 1) {
        // Side view, walking right: the far leg and arm first.
        const double legA = swing * 9, legB = -swing * 9;
        // A limb is stroked twice, first wide in the outline colour and then narrower in its own,
        // which leaves a border of 2 units on each side. The far leg comes before the shirt so
        // that the shirt covers its top.
        s += "<path d=\"M30 " + fmt(top + 58) + " L" + fmt(30 + legB) + " " + fmt(top + 80) + "\" stroke-width=\"8\" stroke=\"" + outline + "\"/>";
        s += "<path d=\"M30 " + fmt(top + 58) + " L" + fmt(30 + legB) + " " + fmt(top + 80) + "\" stroke-width=\"4\" stroke=\"" + trousers + "\"/>";
        s += "<rect x=\"20\" y=\"" + fmt(top + 32) + "\" width=\"22\" height=\"28\" rx=\"9\" fill=\"" + shirt + "\"/>";
        s += "<rect x=\"21\" y=\"" + fmt(top + 48) + "\" width=\"20\" height=\"11\" rx=\"5\" fill=\"" + shirtDark + "\" stroke=\"none\"/>";
        // The near leg goes over the shirt and swings opposite to the far one: at phase 0.25 the
        // feet are at x 41 and 21.
        s += "<path d=\"M32 " + fmt(top + 58) + " L" + fmt(32 + legA) + " " + fmt(top + 80) + "\" stroke-width=\"8\" stroke=\"" + outline + "\"/>";
        s += "<path d=\"M32 " + fmt(top + 58) + " L" + fmt(32 + legA) + " " + fmt(top + 80) + "\" stroke-width=\"4\" stroke=\"" + trousers + "\"/>";
        // The arm swings against the near leg; at phase 0.25 its hand is at x 23 while that foot
        // is forward at 41.
        s += "<path d=\"M31 " + fmt(top + 38) + " L" + fmt(31 - swing * 8) + " " + fmt(top + 54) + "\" stroke-width=\"7\" stroke=\"" + outline + "\"/>";
        s += "<path d=\"M31 " + fmt(top + 38) + " L" + fmt(31 - swing * 8) + " " + fmt(top + 54) + "\" stroke-width=\"3\" stroke=\"" + skin + "\"/>";
        s += "<circle cx=\"33\" cy=\"" + fmt(top + 18) + "\" r=\"15\" fill=\"" + skin + "\"/>";
        s += "<path d=\"M18 " + fmt(top + 18) + " Q20 " + fmt(top + 1) + " 36 " + fmt(top + 3) + " Q46 " + fmt(top + 6) +
             " 44 " + fmt(top + 12) + " L28 " + fmt(top + 14) + " Q24 " + fmt(top + 24) + " 20 " + fmt(top + 26) + " Z\" fill=\"" + hair + "\"/>";
        if (aFemale)
            s += "<path d=\"M19 " + fmt(top + 20) + " Q12 " + fmt(top + 34) + " 18 " + fmt(top + 40) + "\" fill=\"none\" stroke-width=\"6\" stroke=\"" + hair + "\"/>";
        s += "<circle cx=\"41\" cy=\"" + fmt(top + 18) + "\" r=\"2.4\" fill=\"" + outline + "\" stroke=\"none\"/>";
        s += "<circle cx=\"41.8\" cy=\"" + fmt(top + 17.2) + "\" r=\"0.8\" fill=\"#FFFFFF\" stroke=\"none\"/>";
    } else {
        const bool front = aFacing == 0;
        const double lift = swing * 4;
        // Facing the viewer or away, a step shows as a raised leg. The max with 0 lifts one leg at
        // a time: a lift of 4 raises the left one by 4 and leaves the right one down, and a
        // negative lift does the reverse.
        s += "<rect x=\"22\" y=\"" + fmt(top + 58 - std::max(0.0, lift)) + "\" width=\"8\" height=\"" + fmt(22) + "\" rx=\"4\" fill=\"" + trousers + "\"/>";
        s += "<rect x=\"34\" y=\"" + fmt(top + 58 - std::max(0.0, -lift)) + "\" width=\"8\" height=\"" + fmt(22) + "\" rx=\"4\" fill=\"" + trousers + "\"/>";
        // The arms move in opposite directions, and the arm on the side of the raised leg goes
        // down.
        s += "<rect x=\"12\" y=\"" + fmt(top + 36 + lift) + "\" width=\"7\" height=\"18\" rx=\"3.5\" fill=\"" + skin + "\"/>";
        s += "<rect x=\"45\" y=\"" + fmt(top + 36 - lift) + "\" width=\"7\" height=\"18\" rx=\"3.5\" fill=\"" + skin + "\"/>";
        s += "<rect x=\"17\" y=\"" + fmt(top + 32) + "\" width=\"30\" height=\"28\" rx=\"10\" fill=\"" + shirt + "\"/>";
        s += "<rect x=\"18\" y=\"" + fmt(top + 48) + "\" width=\"28\" height=\"11\" rx=\"5\" fill=\"" + shirtDark + "\" stroke=\"none\"/>";
        // Seen from behind, the head is a plain circle in the hair colour, and the face below is
        // left out.
        s += "<circle cx=\"32\" cy=\"" + fmt(top + 18) + "\" r=\"16\" fill=\"" + (front ? skin : hair) + "\"/>";
        if (front) {
            s += "<path d=\"M16 " + fmt(top + 16) + " Q18 " + fmt(top + 1) + " 32 " + fmt(top + 2) + " Q46 " + fmt(top + 1) + " 48 " +
                 fmt(top + 16) + " Q40 " + fmt(top + 9) + " 32 " + fmt(top + 10) + " Q24 " + fmt(top + 9) + " 16 " + fmt(top + 16) +
                 " Z\" fill=\"" + hair + "\"/>";
            s += "<circle cx=\"26\" cy=\"" + fmt(top + 19) + "\" r=\"2.4\" fill=\"" + outline + "\" stroke=\"none\"/>";
            s += "<circle cx=\"38\" cy=\"" + fmt(top + 19) + "\" r=\"2.4\" fill=\"" + outline + "\" stroke=\"none\"/>";
            s += "<circle cx=\"26.8\" cy=\"" + fmt(top + 18.2) + "\" r=\"0.8\" fill=\"#FFFFFF\" stroke=\"none\"/>";
            s += "<circle cx=\"38.8\" cy=\"" + fmt(top + 18.2) + "\" r=\"0.8\" fill=\"#FFFFFF\" stroke=\"none\"/>";
            s += "<path d=\"M28 " + fmt(top + 25) + " Q32 " + fmt(top + 28) + " 36 " + fmt(top + 25) + "\" fill=\"none\" stroke-width=\"2\"/>";
            s += "<circle cx=\"22\" cy=\"" + fmt(top + 24) + "\" r=\"2.5\" fill=\"" + skinDark + "\" stroke=\"none\"/>";
            s += "<circle cx=\"42\" cy=\"" + fmt(top + 24) + "\" r=\"2.5\" fill=\"" + skinDark + "\" stroke=\"none\"/>";
        }
        // The long strands are drawn last in both the front and back views, so they lie over the
        // shirt's shoulders.
        if (aFemale) {
            s += "<path d=\"M17 " + fmt(top + 20) + " Q12 " + fmt(top + 36) + " 18 " + fmt(top + 42) + "\" fill=\"none\" stroke-width=\"6\" stroke=\"" + hair + "\"/>";
            s += "<path d=\"M47 " + fmt(top + 20) + " Q52 " + fmt(top + 36) + " 46 " + fmt(top + 42) + "\" fill=\"none\" stroke-width=\"6\" stroke=\"" + hair + "\"/>";
        }
    }
    s += "</g></svg>";
    return s;
}

// Builds one atlas for each of the two figures, with its own frame names, picture key and XML key.
void writeWalkCycles(const fs::path& aOut) {
    for (bool female : {false, true}) {
        const std::string prefix = female ? "frontview00" : "av1 instance 100";
        std::vector<zvtools::AtlasFrameIn> frames;
        // 00-11 down, 12-25 right, 26-37 up.
        struct Run {
            int facing, first, count;
        };
        // The runs join without gaps: 0 + 12 = 12 and 12 + 14 = 26, which makes 38 frames.
        // Changing one count means shifting the `first` of the runs after it.
        for (const Run& run : {Run{0, 0, 12}, Run{1, 12, 14}, Run{2, 26, 12}}) {
            for (int i = 0; i < run.count; ++i) {
                char number[8];
                // Two digits keep the names in frame order when sorted as text; the fourth frame
                // of the second run gets 15.
                std::snprintf(number, sizeof number, "%02d", run.first + i);
                // Dividing by the count stops the phase short of 1, so the last frame does not
                // repeat the first when the cycle loops: 14 frames end at 13/14. The cast avoids
                // an integer division, which would give 0 for each frame.
                const std::string svg = walkFrameSvg(run.facing, static_cast<double>(i) / run.count, female);
                // These frames come from no file, so a fixed label and the frame's name identify
                // them in an error.
                frames.push_back({prefix + number, zvtools::rasteriseSvg(svg, 64, 96, "walk cycle", prefix + number)});
            }
        }
        const std::string picture = female ? "FemaleWalkCycle" : "WalkCycle";
        const std::string xml = female ? "FemaleWalkCycleXML" : "WalkCycleXML";
        zvtools::AtlasOptions options;
        options.trim = false;
        options.imagePath = picture + ".png";
        // The frames are moved into the packer, which is why the vector is made anew for each
        // figure.
        zvtools::AtlasResult atlas = zvtools::packAtlas(std::move(frames), options, picture);
        zvtools::writeAtlas(atlas, assetPath(aOut, picture), assetPath(aOut, xml));
    }
}

}  // namespace mapsc
