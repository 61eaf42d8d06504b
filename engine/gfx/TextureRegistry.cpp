/*
 * Keeps one ordered table from id to texture and builds what goes into it. Encoded pictures and
 * solid colours pass through createFromSurface; XML descriptions and packed pictures pass through
 * createAtlas. Those two check ids, upload when a renderer is set and register the result. An
 * atlas holds its frames by shared pointer and each frame points back at it, so disposal has to
 * keep the table and the atlas's own lists in step. Surfaces handed to either function belong to
 * it from the call on, even when an id is refused.
 */
#include "engine/gfx/TextureRegistry.h"

#include <SDL.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/PixelFile.h"

namespace eng {
namespace {

// Smallest power of two not below v: 300 gives 512, and zero or a negative gives 1. The loop stops
// at 1 << 30 because one more shift would overflow int.
int nextPow2(int v) {
    int p = 1;
    while (p < v && p < (1 << 30)) p <<= 1;
    return p;
}

// Rounds to the nearest whole number, so "12.6" reads as 13. The fallback serves when the
// attribute is missing.
int intAttr(const pugi::xml_node& n, const char* name, int fallback = 0) {
    auto a = n.attribute(name);
    return a ? static_cast<int>(std::lround(a.as_double(fallback))) : fallback;
}

}  // namespace

TextureRegistry::TextureRegistry() = default;
TextureRegistry::~TextureRegistry() { clear(); }

// Call this while the old renderer still exists: SDL_DestroyRenderer destroys the textures made
// with it, and the _gpu pointers destroyed here would then be stale. Passing null drops the GPU
// copies and uploads nothing.
void TextureRegistry::setRenderer(SDL_Renderer* renderer) {
    if (renderer != _renderer) {
        // Textures of another renderer cannot be drawn here: forget their GPU copies.
        for (auto& [id, t] : _byId) t->dropFaded();
        for (auto& [id, t] : _byId)
            if (t->_kind != Texture::Kind::Frame && t->_gpu) {
                SDL_DestroyTexture(t->_gpu);
                t->_gpu = nullptr;
            }
    }
    _renderer = renderer;
    if (_renderer)
        for (auto& [id, t] : _byId) t->sdlTexture(_renderer);
}

TexturePtr TextureRegistry::get(const std::string& id) const {
    auto it = _byId.find(id);
    return it == _byId.end() ? nullptr : it->second;
}

// A registered id that is not an atlas gives null, just as an unknown id does.
AtlasPtr TextureRegistry::atlas(const std::string& id) const {
    auto t = get(id);
    return t && t->isAtlas() ? std::static_pointer_cast<Atlas>(t) : nullptr;
}

// The ids come out sorted, since the table is a std::map.
std::vector<std::string> TextureRegistry::ids() const {
    std::vector<std::string> out;
    for (auto& [id, t] : _byId) out.push_back(id);
    return out;
}

// Replaces whatever stands under the id without a word, so callers must have checked has() first.
void TextureRegistry::add(const TexturePtr& t) { _byId[t->id()] = t; }

TexturePtr TextureRegistry::createFromSurface(const std::string& id, SDL_Surface* surface, bool permanent) {
    if (!surface) throw std::runtime_error("texture " + id + ": no pixel data");
    if (id.empty() || has(id)) {
        freeSurface(surface);
        throw std::runtime_error(id.empty() ? "texture id is empty" : "texture id already registered: " + id);
    }
    surface = toEngineFormat(surface);
    if (!surface) throw std::runtime_error("texture " + id + ": pixel data cannot be converted");
    TexturePtr t(new Texture(id, Texture::Kind::Plain, permanent));
    t->_surface = surface;
    t->_width = surface->w;
    t->_height = surface->h;
    t->_region = {0, 0, surface->w, surface->h};
    if (_renderer) t->sdlTexture(_renderer);
    add(t);
    return t;
}

TexturePtr TextureRegistry::createFromImage(const std::string& id, const void* data, std::size_t size, bool permanent) {
    // Checked here as well as in createFromSurface, so a refused id costs no decoding.
    if (id.empty() || has(id)) throw std::runtime_error(id.empty() ? "texture id is empty" : "texture id already registered: " + id);
    SDL_Surface* s = loadImage(data, size);
    if (!s) throw std::runtime_error("texture " + id + ": picture cannot be decoded");
    return createFromSurface(id, s, permanent);
}

TexturePtr TextureRegistry::createSolid(const std::string& id, int width, int height, std::uint32_t argb, bool permanent) {
    SDL_Surface* s = createSurface(width, height);
    if (!s) throw std::runtime_error("texture " + id + ": bad size");
    SDL_FillRect(s, nullptr, argb);
    return createFromSurface(id, s, permanent);
}

AtlasPtr TextureRegistry::createAtlas(const std::string& id, SDL_Surface* surface, const std::vector<FrameDesc>& frames,
                                      bool permanent) {
    if (!surface) throw std::runtime_error("atlas " + id + ": no pixel data");
    // Frees the caller's surface before throwing. It is meant for the checks ahead of the
    // conversion; later the atlas holds the surface.
    auto fail = [&](const std::string& msg) {
        freeSurface(surface);
        throw std::runtime_error(msg);
    };
    if (id.empty()) fail("atlas id is empty");
    if (has(id)) fail("texture id already registered: " + id);
    // All frame ids are checked before anything is built, so a clash leaves the table untouched.
    for (auto& f : frames) {
        if (has(id + "_" + f.name)) fail("texture id already registered: " + id + "_" + f.name);
    }
    surface = toEngineFormat(surface);
    if (!surface) throw std::runtime_error("atlas " + id + ": pixel data cannot be converted");
    AtlasPtr a(new Atlas(id, permanent));
    a->_surface = surface;
    a->_width = surface->w;
    a->_height = surface->h;
    a->_region = {0, 0, surface->w, surface->h};
    for (auto& fd : frames) {
        if (a->_byName.count(fd.name)) {
            trace("atlas " + id + ": frame " + fd.name + " described twice, the first stands");
            continue;
        }
        IntRect r = fd.rect;
        // Clips the frame to the picture. In a picture 100 wide, x 90 with w 20 gives c.w =
        // min(110, 100) - 90 = 10. A frame at x 120 gives a negative width, which is then set to
        // 0, so it stays registered but empty.
        IntRect c{std::max(0, r.x), std::max(0, r.y), 0, 0};
        c.w = std::min(r.x + r.w, surface->w) - c.x;
        c.h = std::min(r.y + r.h, surface->h) - c.y;
        if (c.w < 0) c.w = 0;
        if (c.h < 0) c.h = 0;
        if (c.x != r.x || c.y != r.y || c.w != r.w || c.h != r.h) trace("atlas " + id + ": frame " + fd.name + " reaches outside the picture");
        TexturePtr f(new Texture(id + "_" + fd.name, Texture::Kind::Frame, permanent));
        // A plain pointer, because the atlas already holds the frame by shared pointer and two
        // shared pointers would keep each other alive.
        f->_atlas = a.get();
        f->_frameName = fd.name;
        f->_region = c;
        // Both sizes must be positive for the frame to count as trimmed. framesFromXml leaves them
        // 0 when the attributes are missing.
        bool trimmed = fd.frameWidth > 0 && fd.frameHeight > 0;
        // The size is the one described, not the clipped one, so clipping does not change the
        // frame's layout.
        f->_width = trimmed ? fd.frameWidth : r.w;
        f->_height = trimmed ? fd.frameHeight : r.h;
        // Where the visible part starts inside the full frame. With frameX -4 and x -5 the clip
        // moves c.x to 0, so the offset is 4 + 5 = 9.
        f->_offsetX = (trimmed ? -fd.frameX : 0) + (c.x - r.x);
        f->_offsetY = (trimmed ? -fd.frameY : 0) + (c.y - r.y);
        a->_frames.push_back(f);
        a->_byName[fd.name] = f;
    }
    if (_renderer) a->sdlTexture(_renderer);
    add(a);
    for (auto& f : a->_frames) add(f);
    return a;
}

std::vector<FrameDesc> TextureRegistry::framesFromXml(const std::string& id, const std::string& xml) {
    pugi::xml_document doc;
    auto res = doc.load_buffer(xml.data(), xml.size());
    if (!res) throw std::runtime_error("atlas " + id + ": frame description does not parse: " + res.description());
    pugi::xml_node rootEl = doc.document_element();
    if (!rootEl) throw std::runtime_error("atlas " + id + ": frame description is empty");
    std::vector<FrameDesc> frames;
    for (auto el : rootEl.children()) {
        // Skips comments and text between the elements. The element's own name is not checked.
        if (el.type() != pugi::node_element) continue;
        FrameDesc fd;
        fd.name = el.attribute("name").as_string();
        if (fd.name.empty()) throw std::runtime_error("atlas " + id + ": a frame has no name");
        // Only the size is required; a missing x or y reads as 0.
        if (!el.attribute("width") || !el.attribute("height"))
            throw std::runtime_error("atlas " + id + ": frame " + fd.name + " has no size");
        fd.rect = {intAttr(el, "x"), intAttr(el, "y"), intAttr(el, "width"), intAttr(el, "height")};
        if (fd.rect.w < 0 || fd.rect.h < 0) throw std::runtime_error("atlas " + id + ": frame " + fd.name + " has a negative size");
        fd.frameX = intAttr(el, "frameX");
        fd.frameY = intAttr(el, "frameY");
        fd.frameWidth = intAttr(el, "frameWidth");
        fd.frameHeight = intAttr(el, "frameHeight");
        frames.push_back(std::move(fd));
    }
    return frames;
}

AtlasPtr TextureRegistry::createAtlasFromXml(const std::string& id, const void* imageData, std::size_t imageSize,
                                             const std::string& xml, bool permanent) {
    // Parsed before the picture is decoded, so a broken description throws while there is no
    // surface to free.
    std::vector<FrameDesc> frames = framesFromXml(id, xml);
    SDL_Surface* s = loadImage(imageData, imageSize);
    if (!s) throw std::runtime_error("atlas " + id + ": picture cannot be decoded");
    return createAtlas(id, s, frames, permanent);
}

AtlasPtr TextureRegistry::createAtlasFromSurfaces(const std::string& id,
                                                  const std::vector<std::pair<std::string, SDL_Surface*>>& pictures,
                                                  int margin, bool permanent) {
    if (margin < 0) margin = 0;
    double area = 0;
    int widest = 1;
    for (auto& [name, s] : pictures) {
        if (!s) continue;
        area += double(s->w + margin) * (s->h + margin);
        widest = std::max(widest, s->w + 2 * margin);
    }
    // Wide enough for the widest picture with both margins, and near the side of a square of the
    // total area. Four pictures of 60 x 60 with margin 1 have area 4 * 61 * 61 = 14884, root 122,
    // so the sheet is 128 wide.
    int sheetW = std::max(nextPow2(widest), nextPow2(static_cast<int>(std::ceil(std::sqrt(area)))));
    std::vector<FrameDesc> frames;
    int x = margin, y = margin, rowH = 0;
    for (auto& [name, s] : pictures) {
        if (!s) continue;
        // Starts a new row when the picture would pass the right edge. In the example above two
        // fit (x 1 and 62); the third would need 123 + 61 = 184, so it goes to x 1, y 62.
        if (x + s->w + margin > sheetW && x > margin) {
            x = margin;
            y += rowH + margin;
            rowH = 0;
        }
        FrameDesc fd;
        fd.name = name;
        fd.rect = {x, y, s->w, s->h};
        frames.push_back(fd);
        x += s->w + margin;
        rowH = std::max(rowH, s->h);
    }
    int sheetH = nextPow2(std::max(1, y + rowH + margin));
    SDL_Surface* sheet = createSurface(sheetW, sheetH);
    if (!sheet) throw std::runtime_error("atlas " + id + ": sheet cannot be made");
    // Counts only non-null pictures, matching the skip in the packing loop. It advances even when
    // a conversion fails, or later pictures would land in the wrong rectangles.
    std::size_t fi = 0;
    for (auto& [name, s] : pictures) {
        if (!s) continue;
        SDL_Rect dst{frames[fi].rect.x, frames[fi].rect.y, s->w, s->h};
        SDL_Surface* src = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        if (src) {
            // Copies alpha as it is instead of blending it with the sheet. It is set on the
            // converted copy, so the caller's surface keeps its own mode.
            SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(src, nullptr, sheet, &dst);
            SDL_FreeSurface(src);
        }
        ++fi;
    }
    return createAtlas(id, sheet, frames, permanent);
}

bool TextureRegistry::dispose(const std::string& id) {
    auto t = get(id);
    if (!t) return false;
    dispose(t);
    return true;
}

// dispose(id) and sweep pass handles of their own, so the texture outlives the removal of its
// table entry.
void TextureRegistry::dispose(const TexturePtr& t) {
    if (!t) return;
    auto it = _byId.find(t->id());
    // Compares the pointer too: the id may by now belong to another texture, which must stay.
    if (it != _byId.end() && it->second == t) _byId.erase(it);
    if (t->isAtlas()) {
        auto* a = static_cast<Atlas*>(t.get());
        for (auto& f : a->_frames) {
            auto fit = _byId.find(f->id());
            if (fit != _byId.end() && fit->second == f) _byId.erase(fit);
        }
        a->freeResources();
        return;
    }
    if (t->isFrame()) {
        if (Atlas* a = t->_atlas) {
            // The atlas must forget the frame in both its lists, or it would go on offering a
            // disposed frame by name.
            a->_byName.erase(t->_frameName);
            std::erase(a->_frames, t);
        }
    }
    t->freeResources();
}

void TextureRegistry::clear() {
    // Walks a copy that also keeps the textures alive until the table is empty.
    auto all = _byId;
    for (auto& [id, t] : all) t->freeResources();
    _byId.clear();
}

std::vector<std::string> TextureRegistry::sweep(const SweepPolicy& policy) {
    std::vector<std::string> freed;
    // A copied list, because dispose erases from _byId during the walk.
    std::vector<TexturePtr> candidates;
    for (auto& [id, t] : _byId) candidates.push_back(t);
    for (auto& t : candidates) {
        if (t->kind() != Texture::Kind::Plain) continue;
        // Tested first, so onPermanent also hears of permanent textures that are in use or were
        // never uploaded. The keep function is asked before those two tests as well, so being
        // asked does not mean the texture would be freed.
        if (t->permanent()) {
            if (policy.onPermanent) policy.onPermanent(*t);
            continue;
        }
        if (policy.keep && policy.keep(*t)) continue;
        if (!t->uploaded()) continue;
        if (t->useCount() > 0) continue;
        freed.push_back(t->id());
        dispose(t);
    }
    return freed;
}

}  // namespace eng
