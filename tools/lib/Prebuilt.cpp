/*
 * Renders the texture-font atlas and decodes the start pictures ahead of time, writing the results
 * beside their sources in the assets folder. The atlas comes first, then each picture in turn. A
 * failed check ends the run at once, and files written before it stay in place.
 */
#include "lib/Prebuilt.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>

#include "engine/gfx/PixelFile.h"
#include "engine/text/Fonts.h"
#include "engine/text/GlyphAtlas.h"
#include "lib/ContentError.h"
#include "lib/FileOut.h"
#include "utils/media/AssetClass.h"
#include "utils/media/Assets.h"

namespace fs = std::filesystem;

namespace zvtools {

void writePrebuiltFiles(const fs::path& assets) {
    const fs::path font = assets / Assets::FONT_PATH;
    const std::string fontBytes = readFile(font);
    auto atlas = eng::GlyphAtlas::build("orbitron-medium", font.string(), Assets::FONTSIZE, Assets::FONTCOLOUR,
                                        Assets::characterList());
    check(atlas != nullptr, font.string(), "", "the texture-font atlas cannot be rendered from this font");
    // The key is computed from the font's own bytes, which ties the stored atlas to that font
    // file.
    writeFileIfChanged(assets / Assets::FONT_ATLAS_PATH, atlas->fileBytes(Assets::fontAtlasKey(fontBytes)));

    for (const std::string& key : Assets::predecodedPictures()) {
        auto relative = Assets::pathOf(key);
        check(relative.has_value(), "game/utils/media/Assets.cpp", key, "no picture has this key");
        const fs::path picture = assets / *relative;
        const std::string bytes = readFile(picture);
        // Decoded exactly as the game decodes a picture it has no pixels of.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // The stream reads straight from `bytes`, which must therefore stay alive until decoding
        // ends. A stream that could not be made gives a null surface, so the check below covers
        // both failures.
        SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
        check(s != nullptr, picture.string(), key, std::string("cannot decode the picture: ") + IMG_GetError());
        Bitmap bitmap(s);
        // The encoded picture's bytes go in along with the pixels decoded from them.
        const std::string file = eng::pixelFileBytes(bitmap.bitmapData(), bytes);
        check(!file.empty(), picture.string(), key, "cannot read the decoded pixels");
        writeFileIfChanged(assets / Assets::pixelFileOf(*relative), file);
    }
}

}  // namespace zvtools
