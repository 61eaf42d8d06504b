/*
 * Holds decoded pixels, scalable SVG pictures and the factories that make either. An AssetClass
 * stores a key and one maker function, and does no loading until makeBitmap or makeVector calls
 * it. A VectorPicture keeps its document as text and rasterises it anew on every render, while a
 * Bitmap owns one surface in a fixed pixel format, which the pixel reads depend on.
 */
#include "utils/media/AssetClass.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <regex>

#include "engine/core/Log.h"
#include "engine/gfx/PixelFile.h"
#include "engine/gfx/ImageLibrary.h"

// The given surface is freed once converted, so the caller must not use it again. Null, or a
// failed conversion, leaves an empty bitmap of size 0 by 0.
Bitmap::Bitmap(SDL_Surface* surface) {
    if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* c = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        surface = c;
    }
    _surface = surface;
}

Bitmap::~Bitmap() { eng::freeSurface(_surface); }

SDL_Surface* Bitmap::takePixels() {
    SDL_Surface* s = _surface;
    _surface = nullptr;
    return s;
}

int Bitmap::width() const { return _surface ? _surface->w : 0; }
int Bitmap::height() const { return _surface ? _surface->h : 0; }

std::uint32_t Bitmap::getPixel32(int x, int y) const {
    if (!_surface || x < 0 || y < 0 || x >= _surface->w || y >= _surface->h) return 0;
    std::uint32_t v;
    // Rows are pitch bytes apart, which can be more than 4 * width.
    std::memcpy(&v, static_cast<const std::uint8_t*>(_surface->pixels) + y * _surface->pitch + 4 * x, 4);
    return v;
}

SDL_Surface* Bitmap::copyPixels() const {
    if (!_surface) return nullptr;
    return SDL_ConvertSurfaceFormat(_surface, SDL_PIXELFORMAT_ARGB8888, 0);
}

VectorPicture::VectorPicture(std::string svg, double left, double top, double width, double height)
    : _svg(std::move(svg)), _left(left), _top(top), _width(width), _height(height) {}

SDL_Surface* VectorPicture::render(int pixelWidth, int pixelHeight, int offsetX, int offsetY, double scale) const {
    if (pixelWidth <= 0 || pixelHeight <= 0) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, pixelWidth, pixelHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    std::memset(out->pixels, 0, static_cast<std::size_t>(out->pitch) * out->h);
    int w = static_cast<int>(std::lround(_width * scale));
    int h = static_cast<int>(std::lround(_height * scale));
    // A picture that rounds to nothing, such as width 10 at scale 0.04, gives the blank surface.
    if (w <= 0 || h <= 0) return out;
    SDL_RWops* rw = SDL_RWFromConstMem(_svg.data(), static_cast<int>(_svg.size()));
    SDL_Surface* raw = eng::imgLoadSizedSvgRw(rw, w, h);
    SDL_RWclose(rw);
    if (!raw) {
        eng::trace(std::string("VectorPicture: cannot draw: ") + SDL_GetError());
        // A document that cannot be drawn also yields the blank surface, still owned by the
        // caller.
        return out;
    }
    // Copies colour and alpha unchanged. Blending onto the transparent black surface would darken
    // half-transparent edges.
    SDL_SetSurfaceBlendMode(raw, SDL_BLENDMODE_NONE);
    SDL_Rect dst{offsetX, offsetY, raw->w, raw->h};
    SDL_BlitSurface(raw, nullptr, out, &dst);
    SDL_FreeSurface(raw);
    return out;
}

// A viewBox of "-10 -5 40 20" gives left -10, top -5, width 40 and height 20, and overrides any
// width and height attributes. Without one, each missing attribute keeps its default: width="64"
// alone gives 0 0 64 100.
std::shared_ptr<VectorPicture> VectorPicture::fromSvg(std::string svg) {
    double l = 0, t = 0, w = 100, h = 100;
    std::smatch m;
    static const std::regex viewBox(R"(viewBox\s*=\s*["']\s*([-+0-9.eE]+)[\s,]+([-+0-9.eE]+)[\s,]+([-+0-9.eE]+)[\s,]+([-+0-9.eE]+)\s*["'])");
    static const std::regex width(R"(<svg[^>]*\swidth\s*=\s*["']([0-9.]+))");
    static const std::regex height(R"(<svg[^>]*\sheight\s*=\s*["']([0-9.]+))");
    if (std::regex_search(svg, m, viewBox)) {
        l = std::strtod(m[1].str().c_str(), nullptr);
        t = std::strtod(m[2].str().c_str(), nullptr);
        w = std::strtod(m[3].str().c_str(), nullptr);
        h = std::strtod(m[4].str().c_str(), nullptr);
    } else {
        if (std::regex_search(svg, m, width)) w = std::strtod(m[1].str().c_str(), nullptr);
        if (std::regex_search(svg, m, height)) h = std::strtod(m[1].str().c_str(), nullptr);
    }
    // The matches point into svg, so the numbers have to be read before it is moved away.
    return std::make_shared<VectorPicture>(std::move(svg), l, t, w, h);
}

AssetClass AssetClass::ofBitmap(std::string key, BitmapMaker make) {
    AssetClass c;
    c._kind = Kind::Bitmap;
    c._key = std::move(key);
    c._bitmap = std::move(make);
    return c;
}

AssetClass AssetClass::ofVector(std::string key, VectorMaker make) {
    AssetClass c;
    c._kind = Kind::Vector;
    c._key = std::move(key);
    c._vector = std::move(make);
    return c;
}

// Asking for the wrong kind gives null without calling the maker.
std::shared_ptr<Bitmap> AssetClass::makeBitmap() const {
    if (_kind != Kind::Bitmap || !_bitmap) return nullptr;
    return _bitmap();
}

std::shared_ptr<VectorPicture> AssetClass::makeVector() const {
    if (_kind != Kind::Vector || !_vector) return nullptr;
    return _vector();
}
