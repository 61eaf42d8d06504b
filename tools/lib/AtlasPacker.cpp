/*
 * Turns a list of named pictures into one power-of-two sheet plus the XML that says where each
 * frame sits. Frames are checked and cut first, then an index list is sorted by size, candidate
 * sheets are tried from the smallest area up, and the first one the shelf packer can fill is
 * drawn. The frame records, the cut pictures and the positions share one index, the input order,
 * so only the index list is ever sorted. Writing to disk is a separate step that takes the
 * finished result.
 */
#include "lib/AtlasPacker.h"

#include <SDL.h>

#include <algorithm>
#include <numeric>
#include <set>

#include "lib/ContentError.h"
#include "lib/FileOut.h"

namespace zvtools {

namespace {

// The apostrophe needs no escape because the attributes written here are delimited by double
// quotes.
std::string xmlEscape(const std::string& s) {
    std::string o;
    for (char c : s) {
        switch (c) {
            case '&': o += "&amp;"; break;
            case '<': o += "&lt;"; break;
            case '>': o += "&gt;"; break;
            case '"': o += "&quot;"; break;
            default: o += c;
        }
    }
    return o;
}

// Shelf packing into a width x height sheet; false when it does not fit.
bool shelfPack(const std::vector<std::size_t>& order, const std::vector<AtlasFrameOut>& sizes, int width, int height,
               int pad, std::vector<std::pair<int, int>>& at) {
    // Frames run left to right on a shelf as tall as its tallest frame. With width 64 and pad 2, a
    // 30x20 frame lands at (2, 2); a 30x10 one would need 34 + 30 + 2 = 66, so it opens a new
    // shelf at (2, 24).
    int x = pad, y = pad, shelf = 0;
    for (std::size_t i : order) {
        int w = sizes[i].width, h = sizes[i].height;
        if (x + w + pad > width) {
            x = pad;
            y += shelf + pad;
            shelf = 0;
        }
        // The width is tested again because a frame may be too wide even for a fresh shelf. On
        // false, `at` is left partly filled; the next attempt starts over and overwrites it.
        if (x + w + pad > width || y + h + pad > height) return false;
        at[i] = {x, y};
        x += w + pad;
        shelf = std::max(shelf, h);
    }
    return true;
}

}  // namespace

AtlasResult packAtlas(std::vector<AtlasFrameIn> frames, const AtlasOptions& options, const std::string& file) {
    if (frames.empty()) fail(file, "", "atlas without frames");
    std::set<std::string> names;
    std::vector<AtlasFrameOut> out(frames.size());
    std::vector<Picture> cut(frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::string& name = frames[i].name;
        if (name.empty()) fail(file, "", "atlas frame without a name");
        if (!names.insert(name).second) fail(file, name, "atlas frame named twice");
        if (!frames[i].picture) fail(file, name, "atlas frame without a picture");
        SDL_Surface* p = frames[i].picture.get();
        AtlasFrameOut& f = out[i];
        f.name = name;
        PixelRect r{0, 0, p->w, p->h};
        if (options.trim) {
            r = opaqueBounds(p);
            if (r.w == 0) r = {0, 0, 1, 1};  // an empty frame keeps one transparent pixel
        }
        f.width = r.w;
        f.height = r.h;
        f.trimmed = options.trim && (r.x != 0 || r.y != 0 || r.w != p->w || r.h != p->h);
        if (f.trimmed) {
            // The offsets are negative because they place the full frame relative to the stored
            // pixels.
            f.frameX = -r.x;
            f.frameY = -r.y;
            f.frameWidth = p->w;
            f.frameHeight = p->h;
        }
        Picture c = makePicture(r.w, r.h);
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x) setPixel(c.get(), x, y, pixelAt(p, r.x + x, r.y + y));
        cut[i] = std::move(c);
    }
    // Tallest first, then widest, then by name: the same frames always land in the same places.
    std::vector<std::size_t> order(out.size());
    // Sorting indices leaves `out` in input order, which is also the order of the XML. Names are
    // unique by now, so the name settles each tie.
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (out[a].height != out[b].height) return out[a].height > out[b].height;
        if (out[a].width != out[b].width) return out[a].width > out[b].width;
        return out[a].name < out[b].name;
    });
    // A lower bound: each frame claims its own size plus one padding each way. It only rules out
    // hopeless sheets; shelf waste and the edge padding can still make a listed sheet fail.
    long long area = 0;
    for (auto& f : out) area += static_cast<long long>(f.width + options.padding) * (f.height + options.padding);
    std::vector<std::pair<int, int>> at(out.size());
    int chosenW = 0, chosenH = 0;
    // Try sheets in order of area, squarer first.
    std::vector<std::pair<int, int>> sizes;
    for (int w = 1; w <= options.maxSize; w *= 2)
        for (int h = 1; h <= options.maxSize; h *= 2)
            if (static_cast<long long>(w) * h >= area) sizes.push_back({w, h});
    // Equal areas prefer the squarer sheet, then the wider. For an area of 5000 the smallest
    // candidates hold 8192 pixels, and 128x64 is tried before 64x128, then 256x32.
    std::sort(sizes.begin(), sizes.end(), [](auto a, auto b) {
        long long aa = static_cast<long long>(a.first) * a.second, bb = static_cast<long long>(b.first) * b.second;
        if (aa != bb) return aa < bb;
        int da = std::abs(a.first - a.second), db = std::abs(b.first - b.second);
        if (da != db) return da < db;
        return a.first > b.first;
    });
    for (auto [w, h] : sizes) {
        if (shelfPack(order, out, w, h, options.padding, at)) {
            chosenW = w;
            chosenH = h;
            break;
        }
    }
    // Candidate sides start at 1, so a width of 0 can only mean that no sheet was accepted.
    if (chosenW == 0) fail(file, "", "frames do not fit into one " + std::to_string(options.maxSize) + " pixel atlas");

    AtlasResult result;
    result.picture = makePicture(chosenW, chosenH);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i].x = at[i].first;
        out[i].y = at[i].second;
        copyInto(result.picture.get(), cut[i].get(), out[i].x, out[i].y);
    }
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TextureAtlas";
    if (!options.imagePath.empty()) xml += " imagePath=\"" + xmlEscape(options.imagePath) + "\"";
    xml += ">\n";
    for (const auto& f : out) {
        xml += "  <SubTexture name=\"" + xmlEscape(f.name) + "\" x=\"" + std::to_string(f.x) + "\" y=\"" +
               std::to_string(f.y) + "\" width=\"" + std::to_string(f.width) + "\" height=\"" +
               std::to_string(f.height) + "\"";
        if (f.trimmed)
            xml += " frameX=\"" + std::to_string(f.frameX) + "\" frameY=\"" + std::to_string(f.frameY) +
                   "\" frameWidth=\"" + std::to_string(f.frameWidth) + "\" frameHeight=\"" +
                   std::to_string(f.frameHeight) + "\"";
        xml += "/>\n";
    }
    xml += "</TextureAtlas>\n";
    // The frames are moved out only now, since the XML loop above still reads them.
    result.frames = std::move(out);
    result.xml = std::move(xml);
    return result;
}

void writeAtlas(const AtlasResult& atlas, const std::filesystem::path& pngPath, const std::filesystem::path& xmlPath) {
    writePng(pngPath, atlas.picture.get());
    writeFileIfChanged(xmlPath, atlas.xml);
}

}  // namespace zvtools
