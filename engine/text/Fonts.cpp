#include "engine/text/Fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/ReadFile.h"

namespace eng {

namespace {
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
// Both tables live for the whole run (never destroyed, so fonts stay open until closeAll).
std::map<std::string, std::string>& families() {
    static auto* m = new std::map<std::string, std::string>();
    return *m;
}
std::map<std::pair<std::string, int>, TTF_Font*>& openFonts() {
    static auto* m = new std::map<std::pair<std::string, int>, TTF_Font*>();
    return *m;
}
// The bytes of every font file opened, read once: each size of a font is opened from memory,
// so rendering glyphs never goes back to the file (FreeType reads a file stream in many small
// seeks and reads). Kept for the whole run, as the fonts are.
std::map<std::string, std::string_view>& fontFiles() {
    static auto* m = new std::map<std::string, std::string_view>();
    return *m;
}
}  // namespace

bool Fonts::ensureInit() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        trace(std::string("Fonts: cannot start SDL_ttf: ") + TTF_GetError());
        return false;
    }
    return true;
}

void Fonts::registerFamily(const std::string& family, const std::string& path) { families()[lower(family)] = path; }

std::string Fonts::pathOf(const std::string& family) {
    auto it = families().find(lower(family));
    return it == families().end() ? std::string() : it->second;
}

TTF_Font* Fonts::get(const std::string& family, int size) {
    std::string path = pathOf(family);
    if (path.empty()) {
        trace("Fonts: no font family " + family);
        return nullptr;
    }
    return open(path, size);
}

TTF_Font* Fonts::open(const std::string& path, int size) {
    if (size < 1) size = 1;
    if (!ensureInit()) return nullptr;
    auto key = std::make_pair(path, size);
    auto& m = openFonts();
    if (auto it = m.find(key); it != m.end()) return it->second;
    auto file = fileBytes(path);
    if (!file) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(file->data(), static_cast<int>(file->size()));
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
    if (!f) {
        trace("Fonts: cannot open " + path + ": " + TTF_GetError());
        return nullptr;
    }
    m.emplace(key, f);
    return f;
}

std::optional<std::string_view> Fonts::fileBytes(const std::string& path) {
    auto file = fontFiles().find(path);
    if (file == fontFiles().end()) {
        auto bytes = readWholeFileKept(path);
        if (!bytes) {
            trace("Fonts: cannot open " + path + ": the file cannot be read");
            return std::nullopt;
        }
        file = fontFiles().emplace(path, *bytes).first;
    }
    return file->second;
}

void Fonts::closeAll() {
    for (auto& [k, f] : openFonts()) TTF_CloseFont(f);
    openFonts().clear();
}

}  // namespace eng
