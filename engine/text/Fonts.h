#pragma once
// The fonts of vector and texture-font texts: SDL_ttf, opened once per file and size and kept for
// the run. The game font is registered under its family name; families are looked up without
// regard to case ("Delicious-Heavy" finds "delicious-heavy").
#include <optional>
#include <string>
#include <string_view>

typedef struct _TTF_Font TTF_Font;

namespace eng {

class Fonts {
public:
    // Starts SDL_ttf if needed. False (traced) when it cannot start.
    static bool ensureInit();
    // Registers a font file under a family name.
    static void registerFamily(const std::string& family, const std::string& path);
    // The file of a family ("" when none is registered).
    static std::string pathOf(const std::string& family);
    // A font of a family at a pixel size, shared and kept open; null (traced) when missing.
    static TTF_Font* get(const std::string& family, int size);
    // A font file at a size, shared and kept open; null (traced) when it cannot be opened.
    static TTF_Font* open(const std::string& path, int size);
    // The bytes of a font file, read once and kept for the run; nothing (traced) when it cannot be
    // read.
    static std::optional<std::string_view> fileBytes(const std::string& path);
    // Closes every font (end of run, tests).
    static void closeAll();
};

}  // namespace eng
