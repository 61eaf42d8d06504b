/*
 * Holds a picture's pixels, uploads them to the GPU on first use and counts the texture's users.
 * Plain textures and atlases own a surface and a GPU texture, while a frame passes such requests
 * on to its atlas and owns only its faded copies. Freeing marks a texture disposed, after which
 * its accessors for pixels and GPU textures return null. An atlas frees its frames first, so that
 * none keeps a pointer to it.
 */
#include "engine/gfx/Texture.h"

#include <SDL.h>

#include <algorithm>

#include "engine/gfx/PixelFile.h"

namespace eng {

Texture::~Texture() { Texture::freeResources(); }

void Texture::dropFaded() {
    for (auto& f : _faded) SDL_DestroyTexture(f.texture);
    _faded.clear();
}

SDL_Texture* Texture::fadedCopy(SDL_Renderer* renderer, std::uint8_t alpha) {
    if (_disposed || !renderer) return nullptr;
    for (auto& f : _faded)
        if (f.alpha == alpha) {
            // Each use stamps the entry with a rising counter, from which the least recently used
            // copy is found when room is needed.
            f.lastUse = ++_fadedClock;
            return f.texture;
        }
    SDL_Surface* src = surface();
    // The loop below takes alpha from the top byte of 32-bit pixels, so any other format is
    // refused and the caller draws the ordinary texture.
    if (!src || _region.w <= 0 || _region.h <= 0 || src->format->format != SDL_PIXELFORMAT_ARGB8888) return nullptr;
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, _region.w, _region.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!copy) return nullptr;
    if (SDL_MUSTLOCK(src)) SDL_LockSurface(src);
    for (int y = 0; y < _region.h; ++y) {
        // The row is found in bytes, since pitch counts bytes; region.x is then added in whole
        // pixels.
        auto* in = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(src->pixels) +
                                                          static_cast<std::size_t>(_region.y + y) * src->pitch) +
                   _region.x;
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(copy->pixels) +
                                                     static_cast<std::size_t>(y) * copy->pitch);
        for (int x = 0; x < _region.w; ++x) {
            std::uint32_t p = in[x];
            // Scales with rounding: a pixel alpha of 200 at alpha 128 gives (25600 + 127) / 255 =
            // 100. The colour bits stay as they are, because SDL's blend mode multiplies them by
            // alpha when drawing.
            std::uint32_t a = ((p >> 24) * alpha + 127) / 255;
            out[x] = (a << 24) | (p & 0x00FFFFFFu);
        }
    }
    if (SDL_MUSTLOCK(src)) SDL_UnlockSurface(src);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, copy);
    SDL_FreeSurface(copy);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    constexpr std::size_t kSlots = 8;
    // A ninth alpha value destroys the least recently used copy, so a returned pointer is good
    // only for drawing at once and must not be stored.
    if (_faded.size() >= kSlots) {
        auto oldest = std::min_element(_faded.begin(), _faded.end(),
                                       [](const Faded& a, const Faded& b) { return a.lastUse < b.lastUse; });
        SDL_DestroyTexture(oldest->texture);
        _faded.erase(oldest);
    }
    _faded.push_back({alpha, tex, ++_fadedClock});
    return tex;
}

void Texture::freeResources() {
    dropFaded();
    // A frame's picture belongs to its atlas and is left alone. Clearing the pointers below is
    // what lets this run again, as it does when a texture already freed is destroyed.
    if (_kind != Kind::Frame) {
        if (_gpu) SDL_DestroyTexture(_gpu);
        // The surface may be a mapped pixel file, which plain SDL_FreeSurface would leave mapped.
        if (_surface) freeSurface(_surface);
    }
    _gpu = nullptr;
    _surface = nullptr;
    _atlas = nullptr;
    _disposed = true;
}

SDL_Surface* Texture::surface() const {
    if (_disposed) return nullptr;
    if (_kind == Kind::Frame) return _atlas ? _atlas->surface() : nullptr;
    return _surface;
}

IntRect Texture::opaqueRegion() const {
    const IntRect whole{0, 0, _width, _height};
    SDL_Surface* s = surface();
    const IntRect& reg = _region;
    if (!s || s->format->BytesPerPixel != 4 || reg.w <= 0 || reg.h <= 0) return whole;
    // The bounds start inside out, so the first visible pixel sets all four, and r stays -1 when
    // there is none.
    int l = reg.w, tp = reg.h, r = -1, b = -1;
    for (int y = 0; y < reg.h && reg.y + y < s->h; ++y) {
        const auto* row = static_cast<const std::uint32_t*>(static_cast<const void*>(
            static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::size_t>(reg.y + y) * s->pitch));
        for (int x = 0; x < reg.w && reg.x + x < s->w; ++x) {
            if ((row[reg.x + x] >> 24) < 32) continue;
            l = std::min(l, x), r = std::max(r, x), tp = std::min(tp, y), b = std::max(b, y);
        }
    }
    if (r < 0) return {};
    // Both ends are inclusive, hence the + 1. Visible columns 2 to 9 in a region trimmed by 5 give
    // x = 7 and width 8.
    return {_offsetX + l, _offsetY + tp, r - l + 1, b - tp + 1};
}

SDL_Texture* Texture::sdlTexture() const {
    if (_disposed) return nullptr;
    if (_kind == Kind::Frame) return _atlas ? _atlas->sdlTexture() : nullptr;
    return _gpu;
}

SDL_Texture* Texture::sdlTexture(SDL_Renderer* renderer) {
    if (_disposed) return nullptr;
    if (_kind == Kind::Frame) return _atlas ? _atlas->sdlTexture(renderer) : nullptr;
    // Uploaded once: later calls return the same GPU texture whichever renderer they pass. A
    // failed upload leaves _gpu null, so the next call tries again.
    if (!_gpu && _surface && renderer) {
        _gpu = SDL_CreateTextureFromSurface(renderer, _surface);
        if (_gpu) SDL_SetTextureBlendMode(_gpu, SDL_BLENDMODE_BLEND);
    }
    return _gpu;
}

// Uses the overload without a renderer, which never uploads, so asking changes nothing.
bool Texture::uploaded() const { return sdlTexture() != nullptr; }

int Texture::useCount() const {
    if (_kind != Kind::Atlas) return _uses;
    int n = _uses;
    // An atlas adds its frames' users to its own: 1 of its own and frames with 2 and 0 make 3.
    for (auto& f : static_cast<const Atlas*>(this)->frames()) n += f->useCount();
    return n;
}

void Texture::retain() { ++_uses; }
void Texture::release() {
    // A release too many is ignored rather than taking the count below zero.
    if (_uses > 0) --_uses;
}

TexturePtr Atlas::frame(const std::string& name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : it->second;
}

std::vector<TexturePtr> Atlas::framesWithPrefix(const std::string& prefix) const {
    std::vector<TexturePtr> out;
    // Goes through all the names; an empty prefix matches each of them.
    for (auto& [name, f] : _byName)
        if (name.compare(0, prefix.size(), prefix) == 0) out.push_back(f);
    return out;  // std::map keeps them sorted by name
}

Atlas::~Atlas() { Atlas::freeResources(); }

void Atlas::freeResources() {
    // A frame may outlive the atlas through a TexturePtr held elsewhere, so its plain pointer to
    // the atlas has to be cleared while the atlas still exists.
    for (auto& f : _frames) f->freeResources();
    Texture::freeResources();
}

}  // namespace eng
