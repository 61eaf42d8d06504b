#pragma once
// The registry of every resource packed with the game, each reached by its fixed key (never by a
// path built from outside input). Every request makes a fresh object; sharing of textures is the
// job of TextureManager, and each library keeps the archive reader it opened.
//
// The assets folder (built by the content compiler into build/assets/, found beside the program,
// in ../assets next to build/bin, through the install path, or set by setRoot):
//
//   fonts/delicious-heavy.ttf      the game font, family "delicious-heavy"       (key delicious)
//   fonts/delicious-heavy.glyphs   the texture-font atlas, made ahead by prebuiltc (init reads it)
//   data/creatures.zip             species archive                                (CreaturesZip)
//   data/moves.zip                 move archive                                   (MovesZip)
//   data/moveanims.zip             move-animation archive                         (MoveAnimsZip)
//   data/items.txt                 items file, UTF-8                              (ItemsFile)
//   quests.txt                     the built-in quest table                       (getQuestsText)
//   maps/<Key>.txt                 map texts, key = map name without blanks       (Dittisham ...)
//   atlases/<PictureKey>.png       atlas pictures, power-of-two                   (VenomDrainPNG, Flame ...)
//   atlases/<DescriptionKey>.xml   their frame descriptions                       (VenomDrainXML ...)
//   items/<key>.png                item pictures                                  (item_food_apple ...)
//   ui/<name>.png | ui/<name>.svg  interface pictures (second catalogue: getPicture)
//   tiles/<name>.png               tile sets (second catalogue: getPicture)
//   audio/sfx/<name>.wav           sound effects (second catalogue: getSound)
//   audio/music/track<N>.wav       music tracks 0..7 (second catalogue: getMusicTrack)
//   <picture>.pixels               a start picture's pixels, decoded ahead by prebuiltc
//
// The exact relative path of every key is given by pathOf(); content tools write their outputs
// there (the path constants below name the fixed files).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "utils/media/AssetClass.h"
#include "utils/base/ZipArchiveReader.h"

namespace eng {
class GlyphAtlas;
}

class Assets {
public:
    // Fixed files of the assets folder, relative to its root.
    static constexpr const char* FONT_PATH = "fonts/delicious-heavy.ttf";
    static constexpr const char* CREATURES_ZIP_PATH = "data/creatures.zip";
    static constexpr const char* MOVES_ZIP_PATH = "data/moves.zip";
    static constexpr const char* MOVEANIMS_ZIP_PATH = "data/moveanims.zip";
    static constexpr const char* ITEMS_FILE_PATH = "data/items.txt";
    static constexpr const char* QUESTS_FILE_PATH = "quests.txt";
    static constexpr const char* FONT_FAMILY = "delicious-heavy";
    // The texture-font atlas made ahead by the content build; init renders the glyphs itself when
    // the file is missing, damaged or made from another font (traced).
    static constexpr const char* FONT_ATLAS_PATH = "fonts/delicious-heavy.glyphs";

    static constexpr std::int32_t FONTSIZE = 52;
    static constexpr std::uint32_t FONTCOLOUR = 0x042C43;
    // The characters of the texture-font atlas, in atlas order (85; UTF-8, so "’" is 3 bytes).
    static const std::string CHARACTER_SET;
    static const std::vector<std::string>& characterList();

    // The shared texture-font atlas ("orbitron-medium"); empty until init.
    static std::shared_ptr<eng::GlyphAtlas> fontTextureAtlas;

    // Builds fontTextureAtlas (and registers it with the texture registry when one is current).
    static void init();
    // The stamp of the prebuilt texture-font atlas made from these font bytes.
    static std::uint64_t fontAtlasKey(std::string_view fontBytes);
    // The pictures the title screen shows at start, by key. The content build decodes each ahead
    // into pixelFileOf(its path); reading one then maps the file, and a missing, damaged or stale
    // file is traced and the picture decoded as any other.
    static const std::vector<std::string>& predecodedPictures();
    static std::string pixelFileOf(const std::string& relativePicture);
    // Registers the game font under its family name with the text engine (done by init; safe to
    // call again).
    static void registerFonts();

    // The map text of a map name (its first two blanks removed), or "" when none is packed.
    static std::string getMapByName(const std::string& aName);
    // A parsed XML document of an atlas description key. Throws std::runtime_error for a key
    // that names no description or a document that does not parse.
    static std::shared_ptr<pugi::xml_document> getXML(const std::string& aName);
    // The items file as text ("" when it is missing, traced).
    static std::string getItemsText();
    // The built-in quest table as text ("" when it is missing, traced).
    static std::string getQuestsText();
    // New readers over the three archives (an invalid reader when the archive is missing).
    static std::shared_ptr<ZipArchiveReader> getCreaturesZipFile();
    static std::shared_ptr<ZipArchiveReader> getMovesZipFile();
    static std::shared_ptr<ZipArchiveReader> getMoveAnimsZipFile();
    // A new picture of a picture key (atlas picture or item picture). Throws std::runtime_error
    // for a key that names no picture.
    static std::shared_ptr<Bitmap> getBitmap(const std::string& name);
    // The picture's factory type, or an empty AssetClass when no resource has that key.
    static AssetClass getBitmapClass(const std::string& name);

    // ---- the second catalogue: resources the game uses beyond the table above -------------
    // Interface pictures, tile sets and effect pictures by name (ui/, tiles/, effects/); empty when none is packed.
    static AssetClass getPicture(const std::string& name);
    // The WAV bytes of a sound effect (audio/sfx/<name>.wav), or null.
    static std::shared_ptr<const std::string> getSound(const std::string& name);
    // The WAV bytes of music track 0..7, or null.
    static std::shared_ptr<const std::string> getMusicTrack(int index);

    // ---- keys and the assets folder ----------------------------------------------------------
    enum class Kind { AtlasPicture, AtlasDescription, Font, ItemPicture, Archive, ItemsFile, MapText,
                      InterfacePicture, TileSet, Sound, Music,
                      // effects/<name>.png: move effects, status icons and talent pop-ups (effectsc)
                      EffectPicture,
                      // npcs/<name>.svg and decorations/<name>.svg: the NPC looks and decorations
                      WorldPicture };
    struct Entry {
        std::string key;
        Kind kind;
        std::string path;  // relative to the assets root
    };
    // The 140 keys of the main table, in table order.
    static const std::vector<Entry>& mainTable();
    // The second catalogue (interface pictures, tile sets, sounds, music).
    static const std::vector<Entry>& catalogue();
    // The NPC looks and decorations (npcs/<name>.svg, decorations/<name>.svg), each drawn when it
    // is first shown; a picture not in the assets folder yet is simply not there.
    static const std::vector<Entry>& worldPictures();
    // The relative path of a key of either table, or nothing.
    static std::optional<std::string> pathOf(const std::string& key);
    // The assets root in use. Search order: setRoot, $ZV_ASSETS_DIR, <program dir>/assets,
    // <program dir>/../assets, <program dir>/../share/zorodevezuvede/assets, the build's folder.
    static std::filesystem::path root();
    static void setRoot(const std::filesystem::path& root);
    // The bytes of a file of the assets folder by key, or null (traced) when it cannot be read.
    static std::shared_ptr<const std::string> bytesOf(const std::string& key);
    // The full path of the game font file.
    static std::filesystem::path fontPath();

private:
    static std::shared_ptr<const std::string> readRelative(const std::string& relative);
};
