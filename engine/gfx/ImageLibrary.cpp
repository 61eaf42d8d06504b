/*
 * Opens SDL_image at run time, at the first call that needs it, and forwards picture calls through
 * the function pointers found there. The decoding and writing wrappers go through sharedOrFail,
 * which asks ImageLibrary::shared for the one table and, when there is none, puts the reason into
 * SDL's error so that callers see an ordinary SDL failure. The opening is tried once, and its
 * outcome, good or bad, holds for the rest of the process.
 */
#include "engine/gfx/ImageLibrary.h"

#include <SDL.h>
#include <dlfcn.h>

#include <atomic>
#include <mutex>

#include "engine/core/Log.h"

#include "engine/core/RuntimeSymbol.h"

namespace eng {

namespace {

template <typename Fn>
bool lookUp(void* handle, const char* symbol, Fn& slot, std::string& error) {
    return lookUpSymbol(handle, symbol, "SDL_image", slot, error);
}

// Kept apart from shared() so that opened() can be asked without causing the library to be opened.
std::atomic<bool> gOpened{false};

const ImageLibrary* sharedOrFail() {
    std::string error;
    const ImageLibrary* lib = ImageLibrary::shared(error);
    if (!lib) SDL_SetError("%s", error.c_str());
    return lib;
}

}  // namespace

std::unique_ptr<ImageLibrary> ImageLibrary::open(const std::string& name, std::string& error) {
    void* handle = openRuntimeLibrary(name, error);
    if (!handle) return nullptr;
    auto lib = std::make_unique<ImageLibrary>();
    // The chain stops at the first lookup that fails, so no later lookup can overwrite its error.
    bool ok = lookUp(handle, "IMG_Load_RW", lib->loadRw, error) && lookUp(handle, "IMG_Load", lib->loadFile, error) &&
              lookUp(handle, "IMG_LoadSizedSVG_RW", lib->loadSizedSvgRw, error) &&
              lookUp(handle, "IMG_SavePNG", lib->savePng, error) &&
              lookUp(handle, "IMG_SavePNG_RW", lib->savePngRw, error) && lookUp(handle, "IMG_Quit", lib->quit, error);
    if (!ok) {
        dlclose(handle);
        return nullptr;
    }
    return lib;
}

const ImageLibrary* ImageLibrary::shared(std::string& error) {
    static std::once_flag once;
    static std::unique_ptr<ImageLibrary> lib;
    static std::string why;
    std::call_once(once, [] {
        lib = open(kDefaultName, why);
        if (lib) gOpened = true;
        else trace("Pictures cannot be decoded or written: " + why);
    });
    // Written only inside call_once, which each caller has passed by now, so it is read here
    // without a lock.
    error = why;
    return lib.get();
}

bool ImageLibrary::opened() { return gOpened; }

SDL_Surface* imgLoadRw(SDL_RWops* src, int freeSrc) {
    if (const ImageLibrary* lib = sharedOrFail()) return lib->loadRw(src, freeSrc);
    // IMG_Load_RW closes the stream itself when freeSrc is set, so this path must do it too or the
    // stream would leak.
    if (src && freeSrc) SDL_RWclose(src);
    return nullptr;
}

SDL_Surface* imgLoad(const char* path) {
    const ImageLibrary* lib = sharedOrFail();
    return lib ? lib->loadFile(path) : nullptr;
}

SDL_Surface* imgLoadSizedSvgRw(SDL_RWops* src, int width, int height) {
    const ImageLibrary* lib = sharedOrFail();
    return lib ? lib->loadSizedSvgRw(src, width, height) : nullptr;
}

int imgSavePng(SDL_Surface* surface, const char* path) {
    const ImageLibrary* lib = sharedOrFail();
    return lib ? lib->savePng(surface, path) : -1;
}

int imgSavePngRw(SDL_Surface* surface, SDL_RWops* dst, int freeDst) {
    if (const ImageLibrary* lib = sharedOrFail()) return lib->savePngRw(surface, dst, freeDst);
    if (dst && freeDst) SDL_RWclose(dst);
    return -1;
}

void imgQuit() {
    // Going straight to shared() would load the library just to shut it down.
    if (!ImageLibrary::opened()) return;
    std::string error;
    if (const ImageLibrary* lib = ImageLibrary::shared(error)) lib->quit();
}

}  // namespace eng
