#pragma once
// Pictures for the content build: SVG text rasterised at a given size (SDL_image), PNG encoding
// (IMG_SavePNG) and a few pixel helpers. Pictures are SDL surfaces in ARGB8888 with alpha, the
// engine's own format, held by `Picture` (frees the surface).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace zvtools {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const;
};
using Picture = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A transparent picture (every pixel 0).
Picture makePicture(int width, int height);

// Rasterises SVG text into a picture of exactly width x height pixels (the SVG's view box is
// scaled to fit). `file` and `record` name the source for the error when the SVG is broken.
Picture rasteriseSvg(std::string_view svg, int width, int height, const std::string& file = "",
                     const std::string& record = "");

// Decodes PNG (or any SDL_image format) bytes into a picture in ARGB8888.
Picture decodePicture(std::string_view bytes, const std::string& file = "", const std::string& record = "");

// PNG bytes of a picture (deterministic for the same pixels).
std::string encodePng(SDL_Surface* picture);

// encodePng written with writeFileIfChanged. True when the file was (re)written.
bool writePng(const std::filesystem::path& path, SDL_Surface* picture);

// One pixel as 0xAARRGGBB (0 outside the picture); set one pixel.
std::uint32_t pixelAt(SDL_Surface* picture, int x, int y);
void setPixel(SDL_Surface* picture, int x, int y, std::uint32_t argb);

// Copies `src` into `dst` with its top left corner at (x, y), replacing the pixels (no blending).
void copyInto(SDL_Surface* dst, SDL_Surface* src, int x, int y);

// The smallest rectangle holding every pixel with alpha above 0; w = h = 0 for an empty picture.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};
PixelRect opaqueBounds(SDL_Surface* picture);

}  // namespace zvtools
