/*
 * Creates, loads, saves and samples SDL surfaces, keeping pictures in 32-bit ARGB8888. Both
 * loaders decode first and then pass the surface through toEngineFormat, so later code meets one
 * pixel layout. Failures are traced, with a few exceptions such as a null surface or a bad size,
 * and come back as null or false. The caller owns a returned surface.
 */
#include "engine/gfx/Image.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/gfx/ImageLibrary.h"

namespace eng {

SDL_Surface* createSurface(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        trace(std::string("createSurface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_FillRect(s, nullptr, 0);
    return s;
}

SDL_Surface* toEngineFormat(SDL_Surface* source) {
    if (!source) return nullptr;
    // A surface already in the right format comes back as the same pointer, so the caller must go
    // on with the result and not free both.
    if (source->format->format == SDL_PIXELFORMAT_ARGB8888) return source;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
    // The source is freed even when conversion fails, so it must not be used after this call
    // either way.
    SDL_FreeSurface(source);
    if (!converted) trace(std::string("toEngineFormat: ") + SDL_GetError());
    return converted;
}

SDL_Surface* loadImage(const void* data, std::size_t size) {
    // SDL_RWFromConstMem takes the size as an int, so larger buffers are refused before the cast.
    if (!data || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
        trace("loadImage: no picture data");
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) return nullptr;
    SDL_Surface* s = imgLoadRw(rw, 1);
    if (!s) {
        trace(std::string("loadImage: ") + SDL_GetError());
        return nullptr;
    }
    return toEngineFormat(s);
}

SDL_Surface* loadImageFile(const std::string& path) {
    SDL_Surface* s = imgLoad(path.c_str());
    if (!s) {
        trace("loadImageFile: " + path + ": " + SDL_GetError());
        return nullptr;
    }
    return toEngineFormat(s);
}

bool savePng(SDL_Surface* surface, const std::string& path) {
    if (!surface) return false;
    if (imgSavePng(surface, path.c_str()) != 0) {
        trace("savePng: " + path + ": " + SDL_GetError());
        return false;
    }
    return true;
}

std::uint32_t pixelAt(SDL_Surface* s, int x, int y) {
    // The read below takes four bytes per pixel, so other depths give 0, the same result as a
    // point outside the surface or a fully transparent black pixel.
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h || s->format->BytesPerPixel != 4) return 0;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    // Rows are pitch bytes apart, which can exceed width times 4 because of padding.
    auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch;
    std::uint32_t raw = reinterpret_cast<const std::uint32_t*>(row)[x];
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    std::uint8_t r, g, b, a;
    SDL_GetRGBA(raw, s->format, &r, &g, &b, &a);
    // Packed as ARGB whatever the surface's own channel order: opaque red gives 0xFFFF0000.
    return (std::uint32_t(a) << 24) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
}

}  // namespace eng
