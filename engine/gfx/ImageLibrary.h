#pragma once
// SDL_image, opened on first use rather than linked: the library and the ones it brings (TIFF,
// WebP, JPEG and theirs) are mapped only once a picture is decoded or written, so a start whose
// pictures were all decoded ahead (engine/gfx/PixelFile) runs without them. Only the calls the
// game makes are looked up.
#include <memory>
#include <string>

struct SDL_Surface;
struct SDL_RWops;

namespace eng {

struct ImageLibrary {
    // The shared library's name: SDL_image 2's ABI.
    static constexpr const char* kDefaultName = "libSDL2_image-2.0.so.0";

    SDL_Surface* (*loadRw)(SDL_RWops* src, int freeSrc) = nullptr;
    SDL_Surface* (*loadFile)(const char* path) = nullptr;
    SDL_Surface* (*loadSizedSvgRw)(SDL_RWops* src, int width, int height) = nullptr;
    int (*savePng)(SDL_Surface* surface, const char* path) = nullptr;
    int (*savePngRw)(SDL_Surface* surface, SDL_RWops* dst, int freeDst) = nullptr;
    void (*quit)() = nullptr;

    // Opens the library `name` and looks up every call. Null, with the reason in `error`, when
    // the library or one of the calls is missing. The library stays open for the rest of the
    // process.
    static std::unique_ptr<ImageLibrary> open(const std::string& name, std::string& error);
    // The library under kDefaultName, opened at the first call; null (the reason in `error`, the
    // same at every call, traced once) when it cannot be.
    static const ImageLibrary* shared(std::string& error);
    // Whether the shared library was opened (SDL_image is shut down at the end only then).
    static bool opened();
};

// The calls through the shared library. When it cannot be opened, each fails as SDL_image fails
// (null or -1, the reason in SDL_GetError) and the source stream is freed when asked to be.
SDL_Surface* imgLoadRw(SDL_RWops* src, int freeSrc);
SDL_Surface* imgLoad(const char* path);
SDL_Surface* imgLoadSizedSvgRw(SDL_RWops* src, int width, int height);
int imgSavePng(SDL_Surface* surface, const char* path);
int imgSavePngRw(SDL_Surface* surface, SDL_RWops* dst, int freeDst);
// IMG_Quit when the library was opened; nothing otherwise.
void imgQuit();

}  // namespace eng
