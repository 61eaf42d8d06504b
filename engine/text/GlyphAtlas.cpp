#include "engine/text/GlyphAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/text/Fonts.h"
#include "engine/gfx/TextureRegistry.h"

namespace eng {

GlyphAtlas::~GlyphAtlas() { SDL_FreeSurface(_surface); }

std::vector<std::string> GlyphAtlas::splitUtf8(const std::string& s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = 1;
        auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0xF0) n = 4;
        else if (c >= 0xE0) n = 3;
        else if (c >= 0xC0) n = 2;
        n = std::min(n, s.size() - i);
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

std::string GlyphAtlas::frameName(std::size_t index) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "g%03zu", index);
    return buf;
}

std::shared_ptr<Atlas> GlyphAtlas::atlas() const {
    auto a = _atlas.lock();
    return a && !a->disposed() ? a : nullptr;
}

int GlyphAtlas::indexOf(const std::string& character) const {
    auto it = _index.find(character);
    return it == _index.end() ? -1 : static_cast<int>(it->second);
}

const GlyphAtlas::Glyph* GlyphAtlas::glyph(const std::string& character) const {
    auto it = _index.find(character);
    return it == _index.end() ? nullptr : &_glyphs[it->second];
}

std::shared_ptr<GlyphAtlas> GlyphAtlas::build(const std::string& name, const std::string& fontPath, int size,
                                              std::uint32_t rgb, const std::vector<std::string>& characters,
                                              TextureRegistry* registry) {
    TTF_Font* font = Fonts::open(fontPath, size);
    if (!font) return nullptr;
    std::shared_ptr<GlyphAtlas> atlas(new GlyphAtlas());
    atlas->_name = name;
    atlas->_size = size;
    atlas->_lineHeight = TTF_FontHeight(font);
    SDL_Color colour{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
    std::vector<SDL_Surface*> images;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const std::string& ch = characters[i];
        SDL_Surface* raw = TTF_RenderUTF8_Blended(font, ch.c_str(), colour);
        Glyph g;
        g.character = ch;
        int adv = 0;
        if (TTF_SizeUTF8(font, ch.c_str(), &adv, nullptr) == 0) g.advance = adv;
        if (raw) {
            // The glyph's image is the rendering with MARGIN clear pixels each side, enlarged to
            // even sizes; the clear pixels are the sheet's own, the rendering is copied in below.
            int w = raw->w + 2 * MARGIN, h = raw->h;
            w += w % 2;
            h += h % 2;
            g.width = w;
            g.height = h;
        }
        images.push_back(raw);
        atlas->_index.emplace(ch, atlas->_glyphs.size());
        atlas->_glyphs.push_back(g);
    }
    // Shelf packing in a power-of-two sheet, one pixel apart.
    const int pad = 1;
    int sheetW = 512, sheetH = 0;
    for (;;) {
        int x = pad, y = pad, shelf = 0;
        bool ok = true;
        for (auto& g : atlas->_glyphs) {
            if (x + g.width + pad > sheetW) {
                x = pad;
                y += shelf + pad;
                shelf = 0;
            }
            if (x + g.width + pad > sheetW) {
                ok = false;
                break;
            }
            g.x = x;
            g.y = y;
            x += g.width + pad;
            shelf = std::max(shelf, g.height);
        }
        int need = y + shelf + pad;
        if (ok) {
            sheetH = 1;
            while (sheetH < need) sheetH *= 2;
            break;
        }
        sheetW *= 2;
    }
    atlas->_surface = SDL_CreateRGBSurfaceWithFormat(0, sheetW, sheetH, 32, SDL_PIXELFORMAT_ARGB8888);
    std::memset(atlas->_surface->pixels, 0, static_cast<std::size_t>(atlas->_surface->pitch) * sheetH);
    for (std::size_t i = 0; i < images.size(); ++i) {
        if (!images[i]) continue;
        SDL_Rect dst{atlas->_glyphs[i].x + MARGIN, atlas->_glyphs[i].y, images[i]->w, images[i]->h};
        SDL_SetSurfaceBlendMode(images[i], SDL_BLENDMODE_NONE);
        SDL_BlitSurface(images[i], nullptr, atlas->_surface, &dst);
        SDL_FreeSurface(images[i]);
    }
    if (registry) {
        std::vector<FrameDesc> frames;
        for (std::size_t i = 0; i < atlas->_glyphs.size(); ++i) {
            const Glyph& g = atlas->_glyphs[i];
            FrameDesc fd;
            fd.name = frameName(i);
            fd.rect = {g.x, g.y, std::max(1, g.width), std::max(1, g.height)};
            frames.push_back(fd);
        }
        SDL_Surface* copy = SDL_ConvertSurfaceFormat(atlas->_surface, SDL_PIXELFORMAT_ARGB8888, 0);
        atlas->_atlas = registry->createAtlas(name, copy, frames, false);
    }
    return atlas;
}

}  // namespace eng
