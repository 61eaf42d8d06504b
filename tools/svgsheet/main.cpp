// svgsheet: draws every SVG (or PNG) picture of a folder onto one contact-sheet PNG, each in a cell
// of the same size, in file-name order, on a light background so outlines and shading can be judged.
// PNGs (for instance the app's own screen shots) are shrunk to their cell by averaging.
//   svgsheet --dir content/npcs --out npcs.png [--cell 120] [--columns 12]
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "lib/ContentError.h"
#include "lib/FileOut.h"
#include "lib/Picture.h"

namespace fs = std::filesystem;

namespace {
// Takes the first match anywhere in the text. The leading space in the key keeps "width" from
// matching inside "stroke-width". atoi stops at the first non-digit, so "256px" gives 256; a
// missing attribute gives 0, which main replaces with the cell size.
int readSize(const std::string& aSvg, const char* aAttr) {
    const std::string key = std::string(" ") + aAttr + "=\"";
    auto at = aSvg.find(key);
    if (at == std::string::npos) return 0;
    return std::atoi(aSvg.c_str() + at + key.size());
}

// The picture shrunk to w x h, each pixel the average of the source pixels it covers.
zvtools::Picture shrink(SDL_Surface* aSrc, int aW, int aH) {
    zvtools::Picture out = zvtools::makePicture(aW, aH);
    for (int y = 0; y < aH; ++y)
        for (int x = 0; x < aW; ++x) {
            // Neighbouring ranges meet without gaps or overlap when shrinking: 10 source columns
            // onto 4 give 0-2, 2-5, 5-7 and 7-10, ends excluded. The max keeps at least one source
            // pixel in each range, so the division by n below can't be by zero.
            const int x0 = x * aSrc->w / aW, x1 = std::max(x0 + 1, (x + 1) * aSrc->w / aW);
            const int y0 = y * aSrc->h / aH, y1 = std::max(y0 + 1, (y + 1) * aSrc->h / aH);
            std::uint64_t sum[4] = {0, 0, 0, 0}, n = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx, ++n) {
                    const std::uint32_t p = zvtools::pixelAt(aSrc, sx, sy);
                    for (int c = 0; c < 4; ++c) sum[c] += (p >> (c * 8)) & 0xFF;
                }
            std::uint32_t p = 0;
            for (int c = 0; c < 4; ++c) p |= static_cast<std::uint32_t>(sum[c] / n) << (c * 8);
            zvtools::setPixel(out.get(), x, y, p);
        }
    return out;
}
}  // namespace

int main(int argc, char** argv) {
    fs::path dir, out;
    int cell = 120, columns = 12;
    // Options are read in name and value pairs; an unknown name is skipped along with its value,
    // and a last name without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--dir") dir = argv[i + 1];
        else if (a == "--out") out = argv[i + 1];
        else if (a == "--cell") cell = std::max(16, std::atoi(argv[i + 1]));
        else if (a == "--columns") columns = std::max(1, std::atoi(argv[i + 1]));
    }
    if (dir.empty() || out.empty()) {
        std::fprintf(stderr, "usage: svgsheet --dir FOLDER --out SHEET.png [--cell PX] [--columns N]\n");
        return 2;
    }
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".svg" || e.path().extension() == ".png") files.push_back(e.path());
    // Directory iteration has no guaranteed order, so sorting keeps the sheet's layout stable
    // between runs.
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "svgsheet: no SVG or PNG pictures in %s\n", dir.string().c_str());
        return 1;
    }
    // Rounds up so a partly filled last row gets its space: 25 files in 12 columns give 36 / 12 =
    // 3 rows.
    const int rows = static_cast<int>((files.size() + columns - 1) / columns);
    zvtools::Picture sheet = zvtools::makePicture(columns * cell, rows * cell);
    for (int y = 0; y < sheet->h; ++y)
        for (int x = 0; x < sheet->w; ++x)
            zvtools::setPixel(sheet.get(), x, y, ((x / cell + y / cell) % 2) ? 0xFFE8EEF2u : 0xFFF6F8FAu);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string text = zvtools::readFile(files[i]);
        const bool png = files[i].extension() == ".png";
        zvtools::Picture shot = png ? zvtools::decodePicture(text, files[i].string()) : nullptr;
        int w = png ? shot->w : readSize(text, "width"), h = png ? shot->h : readSize(text, "height");
        if (w <= 0 || h <= 0) w = h = cell;
        // Fits the longer side into the cell less 8 pixels and never enlarges. With a cell of 120,
        // a 256 x 256 picture gets 112 / 256 = 0.4375 and is drawn at 112 x 112.
        const double k = std::min(1.0, (cell - 8.0) / std::max(w, h));
        // A very thin picture could round down to zero on its short side, so each side keeps at
        // least one pixel.
        const int pw = std::max(1, static_cast<int>(w * k)), ph = std::max(1, static_cast<int>(h * k));
        zvtools::Picture pic = png ? shrink(shot.get(), pw, ph)
                                   : zvtools::rasteriseSvg(text, pw, ph, files[i].string(), files[i].stem().string());
        // Column and row come from the index, and half the spare space centres the picture: number
        // 13 in 12 columns, 112 wide in a cell of 120, starts at 120 + 4 = 124.
        const int cx = static_cast<int>(i % columns) * cell + (cell - pw) / 2;
        const int cy = static_cast<int>(i / columns) * cell + (cell - ph) / 2;
        // Blend over the background so transparent parts show the checker.
        for (int y = 0; y < ph; ++y)
            for (int x = 0; x < pw; ++x) {
                const std::uint32_t s = zvtools::pixelAt(pic.get(), x, y), d = zvtools::pixelAt(sheet.get(), cx + x, cy + y);
                const std::uint32_t a = s >> 24;
                auto mix = [&](int shift) {
                    // Weights picture against background by the picture's alpha: 255 replaces the
                    // background, 0 leaves it as it was.
                    return ((((s >> shift) & 0xFF) * a + ((d >> shift) & 0xFF) * (255 - a)) / 255) << shift;
                };
                zvtools::setPixel(sheet.get(), cx + x, cy + y, 0xFF000000u | mix(16) | mix(8) | mix(0));
            }
    }
    zvtools::writePng(out, sheet.get());
    std::printf("svgsheet: %zu pictures -> %s\n", files.size(), out.string().c_str());
    return 0;
}
