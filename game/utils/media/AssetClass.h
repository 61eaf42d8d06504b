#pragma once
// Pictures of the resource registry and their factory types.
//
// - `Bitmap`: a picture object whose pixel data (ARGB8888 with alpha) callers use.
// - `VectorPicture`: a vector picture (SVG) with its own bounds; it is rasterised at the size
//   needed when it is drawn into pixel data.
// - `AssetClass`: the factory type of a packed picture (what `Assets::getBitmapClass` hands out
//   and `TextureManager` instantiates). Each `make...` call makes a new object. An empty
//   AssetClass (kind None) stands for "no such resource".
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct SDL_Surface;

class Bitmap {
public:
    // Takes ownership of the surface (converted to ARGB8888 when needed).
    explicit Bitmap(SDL_Surface* surface);
    ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    SDL_Surface* bitmapData() const { return _surface; }
    int width() const;
    int height() const;
    // 0xAARRGGBB, 0 outside.
    std::uint32_t getPixel32(int x, int y) const;
    // A copy of the pixel data (the caller owns it).
    SDL_Surface* copyPixels() const;
    // Hands the pixel data itself to the caller, who owns it; the bitmap is empty afterwards.
    SDL_Surface* takePixels();

private:
    SDL_Surface* _surface = nullptr;
};

class VectorPicture {
public:
    // `svg` is an SVG document; its own bounds are (left, top) to (left + width, top + height)
    // in its own units, which are pixels at scale 1.
    VectorPicture(std::string svg, double left, double top, double width, double height);

    const std::string& svg() const { return _svg; }
    double left() const { return _left; }
    double top() const { return _top; }
    double width() const { return _width; }
    double height() const { return _height; }

    // Rasterises the picture's bounds scaled by `scale` into a new transparent surface of
    // pixelWidth x pixelHeight, its bounds' top left corner at (offsetX, offsetY). Null on a
    // broken document (traced). The caller owns the surface.
    SDL_Surface* render(int pixelWidth, int pixelHeight, int offsetX, int offsetY, double scale = 1.0) const;

    // Reads the bounds from the document's viewBox (else width/height, else 0 0 100 100).
    static std::shared_ptr<VectorPicture> fromSvg(std::string svg);

private:
    std::string _svg;
    double _left, _top, _width, _height;
};

class AssetClass {
public:
    enum class Kind { None, Bitmap, Vector };
    using BitmapMaker = std::function<std::shared_ptr<Bitmap>()>;
    using VectorMaker = std::function<std::shared_ptr<VectorPicture>()>;

    AssetClass() = default;
    static AssetClass ofBitmap(std::string key, BitmapMaker make);
    static AssetClass ofVector(std::string key, VectorMaker make);

    Kind kind() const { return _kind; }
    const std::string& key() const { return _key; }
    explicit operator bool() const { return _kind != Kind::None; }
    bool operator==(const AssetClass& o) const { return _kind == o._kind && _key == o._key; }

    // A new picture; null for the other kind or when the resource cannot be read (traced).
    std::shared_ptr<Bitmap> makeBitmap() const;
    std::shared_ptr<VectorPicture> makeVector() const;

private:
    Kind _kind = Kind::None;
    std::string _key;
    BitmapMaker _bitmap;
    VectorMaker _vector;
};
