/*
 * Turns asset keys into paths, bytes, pictures, sounds, XML and text, all read below one root
 * folder. Three tables, each built once on first use, give every key a kind and a relative path,
 * and an index per table points into it. A typical request finds its entry, checks the kind and
 * then reads the file through bytesOf or readRelative; the bytes are not cached here, so each
 * request reads again. The root is shared state that setRoot can replace between reads. Call
 * setRoot before init, because init registers the font once, with the path in force at that
 * moment.
 */
#include "utils/media/Assets.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/ReadFile.h"
#include "engine/gfx/ImageLibrary.h"
#include "engine/gfx/PixelFile.h"
#include "engine/app/Engine.h"
#include "engine/text/Fonts.h"
#include "engine/text/GlyphAtlas.h"
#include "utils/records/DecorationDefinitionRecord.h"
#include "utils/records/NPCLibraryRecord.h"

namespace fs = std::filesystem;

// The escape \xE2\x80\x99 is one character, the typographic apostrophe, in three UTF-8 bytes. The
// set therefore has to be split by characters and not by bytes. It also feeds fontAtlasKey, so
// adding or reordering characters changes what the prebuilt font atlas is looked up with.
const std::string Assets::CHARACTER_SET =
    "^ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890 :<>!;\xE2\x80\x99'().%-|,/+={}[]";

// Null until init has run, and still null afterwards if the atlas could be neither loaded nor
// built.
std::shared_ptr<eng::GlyphAtlas> Assets::fontTextureAtlas;

// Splits the set once and keeps the list for the life of the program. The atlas key, the prebuilt
// load and the fallback build all take this same list, so they agree on the characters and their
// order.
const std::vector<std::string>& Assets::characterList() {
    static const std::vector<std::string> list = eng::GlyphAtlas::splitUtf8(CHARACTER_SET);
    return list;
}

// ---- the main table ---------------------------------------------------------------------------

namespace {

// One atlas is two entries of the main table: the picture is fetched with getBitmap or
// getBitmapClass, the description with getXML.
struct AtlasPair {
    const char* picture;
    const char* description;
};

// Each string is both the lookup key and the file name without its extension, so "VenomDrainPNG"
// becomes atlases/VenomDrainPNG.png and "Watergun" becomes atlases/Watergun.png. The spelling, odd
// or not, must match the file and the callers; correcting it in one place alone breaks the lookup.
const AtlasPair kAtlasPairs[] = {
    {"VenomDrainPNG", "VenomDrainXML"},
    {"LargerFlamePNG", "LargerFlameXML"},
    {"ArcanePosessionPNG", "ArcanePosessionXML"},
    {"BigWavePNG", "BigWaveXML"},
    {"EarthquakePNG", "EarthquakeXML"},
    {"PurpleCircleBorderPNG", "PurpleCircleBorderXML"},
    {"SmallLightningPNG", "SmallLightningXML"},
    {"Watergun", "WatergunXML"},
    {"OvergrowthPNG", "OvergrowthXML"},
    {"Terrify", "TerrifyXML"},
    {"Flame", "FlameXML"},
    {"StaticShock", "StaticShockXML"},
    {"LightningStrike", "LightningStrikeXML"},
    {"IceDrillHit", "IceDrillHitXML"},
    {"WhirlWind", "WhirlWindXML"},
    {"WaterSplash", "WaterSplashXML"},
    {"BattleEffects", "BattleEffectsXML"},
    {"WalkCycle", "WalkCycleXML"},
    {"FemaleWalkCycle", "FemaleWalkCycleXML"},
};

// Key and file name in one, as with the atlases: "item_food_apple" is read from
// items/item_food_apple.png.
const char* kItemPictures[] = {
    "item_badges_airbadges", "item_badges_arcane", "item_badges_earthbadge", "item_badges_electric",
    "item_badges_firebadge", "item_badges_icebadge", "item_badges_waterbadge",
    "item_crystals_advanced", "item_crystals_air", "item_crystals_airadvanced", "item_crystals_arcane",
    "item_crystals_arcaneadvanced", "item_crystals_basic", "item_crystals_earth", "item_crystals_earthadvanced",
    "item_crystals_electric", "item_crystals_electricadvanced", "item_crystals_fire", "item_crystals_fireadvanced",
    "item_crystals_ice", "item_crystals_iceadvanced", "item_crystals_mega", "item_crystals_super",
    "item_crystals_ultra", "item_crystals_water", "item_crystals_wateradvanced",
    "item_food_apple", "item_food_battery", "item_food_bomb", "item_food_cake", "item_food_candyfloss",
    "item_food_chili", "item_food_chocolate", "item_food_copperball", "item_food_energydrink", "item_food_fish",
    "item_food_icecream", "item_food_icecube", "item_food_icelolly", "item_food_magma", "item_food_orange",
    "item_food_seaweed", "item_food_seeds", "item_food_shrimp", "item_food_starsweet", "item_food_sweet",
    "item_food_tomato",
    "item_potion_evostonepremium", "item_potion_levelboost", "item_potion_talentpointboost",
    "item_quest_ash", "item_quest_chibchibfeathers", "item_quest_coralhorns", "item_quest_dynamite",
    "item_quest_electricalguage", "item_quest_feathers1", "item_quest_feathers2", "item_quest_hat",
    "item_quest_icesilk", "item_quest_parcel", "item_quest_seeds", "item_quest_shovel", "item_quest_waterbucket",
    "item_quest_wateringcan",
};

// These keys hold no spaces because getMapByName strips spaces from the name it is given before it
// looks here. A new map needs its key in this list as well as its file maps/<key>.txt.
const char* kMapKeys[] = {
    "Alvington", "AlvingtonColosseum", "AlvingtonMaze", "Ashburton", "AshburtonColosseum", "Blackhawton",
    "BlackhawtonColosseum", "Bowden", "BowdenColosseum", "CartelFloorOne", "CartelFloorTwo", "CartelFloorThree",
    "CartelFloorFour", "CartelFloorFive", "CartelHQ", "CentralLibrary", "DartForest", "Dittisham", "DittishamCave",
    "DittishamPeak", "Greenway", "GreenwayDocks", "Jamestown", "KingsCave", "Kingsbridge", "KingsbridgeColosseum",
    "LongReach", "MayorsOffice", "MonsterGym", "ReachColosseum", "Salcombe", "SalcombeColosseum", "ScienceLab",
};

// ---- the second catalogue ------------------------------------------------------------------------
// Interface pictures that the shell's screens and widgets name (texture id = picture name):
// bitmaps are ui/<name>.png, vector pictures ui/<name>.svg (drawn at their own size, with the
// texture cache's margin rules). Later work adds its tile sets under tiles/ here.
struct CatalogueItem {
    // Keys are compared case-sensitively: "battlebg" and "battleBG2" are found only in exactly
    // that form.
    const char* name;
    // Relative to the root. The extension matters beyond naming the file: classOf takes the vector
    // route for ".svg" and the bitmap route for everything else.
    const char* path;
};
// Unlike the item and effect lists, the path is written out for each picture, because the
// extension differs from one to another.
const CatalogueItem kInterfacePictures[] = {
    {"mainTitleScreen1", "ui/mainTitleScreen1.png"},
    {"movebutton", "ui/movebutton.png"},
    {"interface_longwindow", "ui/interface_longwindow.png"},
    {"inter_dialogbox", "ui/inter_dialogbox.png"},
    {"interface_statbox", "ui/interface_statbox.png"},
    {"interface_close", "ui/interface_close.png"},
    {"interface_bigarrow", "ui/interface_bigarrow.png"},
    {"interface_questarrow", "ui/interface_questarrow.png"},
    {"interface_inventory", "ui/interface_inventory.png"},
    {"icon_currencyholder", "ui/icon_currencyholder.png"},
    {"icon_coin", "ui/icon_coin.svg"},
    {"icon_dollar", "ui/icon_dollar.svg"},
    {"icon_talents", "ui/icon_talents.png"},
    {"icon_ranch", "ui/icon_ranch.png"},
    {"icon_gears", "ui/icon_gears.png"},
    {"icon_questlog", "ui/icon_questlog.png"},
    {"icon_swapcreatures", "ui/icon_swapcreatures.png"},
    {"icon_varadidaver", "ui/icon_varadidaver.png"},
    {"icon_worldmap", "ui/icon_worldmap.png"},
    {"icon_worldstore", "ui/icon_worldstore.png"},
    {"npcicon_battle", "ui/npcicon_battle.png"},
    // The bag screen and the fill bars.
    {"interface_bag", "ui/interface_bag.png"},
    {"interface_itemhold", "ui/interface_itemhold.png"},
    {"healthbar", "ui/healthbar.png"},
    // The new-game screens, the save-slot window, the quest log, settings and credits, the
    // lineup's bin, the timing wheels and the battle backgrounds (one per kind of place).
    {"interface_largeblue", "ui/interface_largeblue.png"},
    {"interface_longbutton", "ui/interface_longbutton.png"},
    {"interface_questlogbg", "ui/interface_questlogbg.png"},
    {"interface_questlogleft", "ui/interface_questlogleft.png"},
    {"interface_bottomwhitebit", "ui/interface_bottomwhitebit.png"},
    {"icon_bin1", "ui/icon_bin1.png"},
    {"avatar_largemale", "ui/avatar_largemale.png"},
    {"avatar_largefemale", "ui/avatar_largefemale.png"},
    {"interface_powerwheel", "ui/interface_powerwheel.png"},
    {"interface_powerguagebar", "ui/interface_powerguagebar.png"},
    {"battlebg", "ui/battlebg.png"},
    {"battleBG2", "ui/battleBG2.png"},
    {"battlebg_arcane", "ui/battlebg_arcane.png"},
    {"battlebg_timberfrost", "ui/battlebg_timberfrost.png"},
    {"battlebg_arena", "ui/battlebg_arena.png"},
    {"battlebg_office", "ui/battlebg_office.png"},
    {"battlebg_beach", "ui/battlebg_beach.png"},
    {"battlebg_fire", "ui/battlebg_fire.png"},
    {"battlebg_cave", "ui/battlebg_cave.png"},
    {"battlebg_greatlawn", "ui/battlebg_greatlawn.png"},
    // The ranch and the lineup screen.
    {"battlebottom", "ui/battlebottom.png"},
    {"icon_rest", "ui/icon_rest.png"},
    {"icon_stats", "ui/icon_stats.png"},
    {"icon_swaplineup", "ui/icon_swaplineup.png"},
    {"interface_rotate", "ui/interface_rotate.png"},
    {"interface_livequest", "ui/interface_livequest.png"},
    {"npcicon_quest", "ui/npcicon_quest.png"},
    {"npcicon_sidequest1", "ui/npcicon_sidequest1.png"},
    {"interface_accept", "ui/interface_accept.png"},
    {"map_worldmap", "ui/map_worldmap.png"},
    {"map_maleicon", "ui/map_maleicon.png"},
    {"map_flyto", "ui/map_flyto.png"},
    {"map_questionmark", "ui/map_questionmark.png"},
    {"map_bowden", "ui/map_bowden.png"},
    {"map_salcombe", "ui/map_salcombe.png"},
    {"map_ashburton", "ui/map_ashburton.png"},
    {"map_kingsbridge", "ui/map_kingsbridge.png"},
    {"map_alvington", "ui/map_alvington.png"},
    {"map_blackhawton", "ui/map_blackhawton.png"},
    {"map_longreach", "ui/map_longreach.png"},
    // The battle screen: its bar and buttons, the element icons, the drops strip and the backgrounds.
    {"interface_crystal", "ui/interface_crystal.png"},
    {"interface_bait", "ui/interface_bait.png"},
    {"interface_flee", "ui/interface_flee.png"},
    {"icon_earth", "ui/icon_earth.png"},
    {"icon_water", "ui/icon_water.png"},
    {"icon_ice", "ui/icon_ice.png"},
    {"icon_air", "ui/icon_air.png"},
    {"icon_fire", "ui/icon_fire.png"},
    {"icon_arcane", "ui/icon_arcane.png"},
    {"icon_electric", "ui/icon_electric.png"},
    // The map-loading screen: its background and the logo.
    {"interface_logomain", "ui/interface_logomain.png"},
};

// Pictures of the move effects, the catch throw, the status icons and the talent pop-ups
// (effects/<name>.png, built by effectsc from content/effects/).
const char* kEffectPictures[] = {
    "clipSmokeDark1", "clipAstralBlastSprite1", "clipIceSmoke1", "clipPurpleSmoke1", "clipSandSmoke1",
    "clipMudSmoke1", "clipEnlargedPurpleHoop1", "clipIceDrill", "clipFirePillar1", "clipEarthMoveRock1",
    "battle_flash1", "effect_orb", "icon_confused", "icon_asleep", "icon_frozen", "icon_paralyzed",
    "icon_poisoned", "icon_burnt", "talent_knockout", "talent_punisher", "talents_focusedfury",
    "talents_counterhit", "talent_noeffect", "talent_brace", "talents_likethewind", "talent_restorer",
    "talent_onthedouble", "talents_lightningboost", "talent_elementmaster", "talent_boxer", "talent_thickskin",
    "talent_outoftheelements", "talent_absorb",
    // The talent tree's remaining icons and the power wheel's precision mark.
    "talent_knowtheenemy", "talent_precision", "talent_juggernaut",
};

}  // namespace

// The sound effects of the sound table, in registration order; audio/sfx/<name>.wav.
static const char* kSoundNames[] = {
    "drainingvenom", "earthquakesound", "overgrowthimpact", "Slithersound", "HeavyPierce", "slapsound",
    "twitchsound", "mudslidesound", "overgrowthimp", "poisonsound", "rocky_impact", "rockslidesound", "rocksmash",
    "sandstorm", "stampedesound", "stingsound", "trample", "uprootimpact", "coverselfdefense", "guard2",
    "CuteAppearance", "DarkGleam", "gustsound", "swoopairstrike", "typhoonsound", "whirldwindsound", "waterrush1",
    "watercanon", "watersplashimpact", "waterthump1", "watertidalwavelarge", "whoosh1", "burn", "firepillar",
    "heatwave", "inferno", "pyrofist", "smokescreen", "steambath", "cryofist", "icedrill", "iceshard", "snowstorm",
    "CreepyAura", "DreadfulRealization", "DreamBubble", "EpicTwinkle", "Hiss2", "SilentDoom", "SwordSlashes01",
    "jolt3", "Lightningstrike", "powersurgeimpact1", "staticshock1", "thunderbolt2", "wheelButton1", "wheelButton2",
    "npcinview", "npcdialogopen", "sound_wheelpoor", "sound_wheelok", "sound_wheelperfect",
    // The crystal wheel's third needle: the same click as the other two.
    "wheelButton3",
};

// Builds the table in a lambda on the first call, and it must not change after that: mainIndex
// keeps pointers to its entries, which a growing vector would leave dangling. The keys of all
// kinds share one namespace here, so a key used twice would keep just its first entry in the
// index.
const std::vector<Assets::Entry>& Assets::mainTable() {
    static const std::vector<Entry> table = [] {
        std::vector<Entry> t;
        for (const auto& p : kAtlasPairs) {
            t.push_back({p.picture, Kind::AtlasPicture, std::string("atlases/") + p.picture + ".png"});
            t.push_back({p.description, Kind::AtlasDescription, std::string("atlases/") + p.description + ".xml"});
        }
        // Listed so that pathOf and bytesOf can find the font by key; the font code itself goes
        // through fontPath.
        t.push_back({"delicious", Kind::Font, FONT_PATH});
        for (const char* k : kItemPictures) t.push_back({k, Kind::ItemPicture, std::string("items/") + k + ".png"});
        t.push_back({"CreaturesZip", Kind::Archive, CREATURES_ZIP_PATH});
        t.push_back({"MovesZip", Kind::Archive, MOVES_ZIP_PATH});
        t.push_back({"MoveAnimsZip", Kind::Archive, MOVEANIMS_ZIP_PATH});
        t.push_back({"ItemsFile", Kind::ItemsFile, ITEMS_FILE_PATH});
        for (const char* k : kMapKeys) t.push_back({k, Kind::MapText, std::string("maps/") + k + ".txt"});
        return t;
    }();
    return table;
}

// The names come from the two record classes when this is first called, so they are fixed from
// then on. Being listed does not mean that the file exists; getPicture checks that. If an NPC and
// a decoration had the same name, the NPC's entry would win in the index, as it is added first.
const std::vector<Assets::Entry>& Assets::worldPictures() {
    static const std::vector<Entry> table = [] {
        std::vector<Entry> t;
        for (const auto& n : NPCLibraryRecord::pictureNames()) t.push_back({n, Kind::WorldPicture, "npcs/" + n + ".svg"});
        for (const auto& n : DecorationDefinitionRecord::pictureNames())
            t.push_back({n, Kind::WorldPicture, "decorations/" + n + ".svg"});
        return t;
    }();
    return table;
}

// Holds interface and effect pictures, tile sets, sounds and music in one table, so the kind is
// what tells them apart. A lookup that ignores it could hand a sound's path to the picture loader.
const std::vector<Assets::Entry>& Assets::catalogue() {
    static const std::vector<Entry> table = [] {
        std::vector<Entry> t;
        for (const auto& p : kInterfacePictures) t.push_back({p.name, Kind::InterfacePicture, p.path});
        for (const char* n : kEffectPictures)
            t.push_back({n, Kind::EffectPicture, std::string("effects/") + n + ".png"});
        // The two tile sets of the maps (tileset ids 0 and 1).
        t.push_back({"temperateTileSet5", Kind::TileSet, "tiles/temperateTileSet5.png"});
        t.push_back({"tileSetTime3", Kind::TileSet, "tiles/tileSetTime3.png"});
        for (const char* s : kSoundNames) t.push_back({s, Kind::Sound, std::string("audio/sfx/") + s + ".wav"});
        // Makes the keys "music0" to "music7" for track0.wav to track7.wav. The bound 8 has to
        // stay in step with the range check in getMusicTrack.
        for (int i = 0; i < 8; ++i)
            t.push_back({"music" + std::to_string(i), Kind::Music, "audio/music/track" + std::to_string(i) + ".wav"});
        return t;
    }();
    return table;
}

namespace {

// Maps each key to its entry in mainTable. The pointers stay valid because that table is a static
// that is not modified once built. emplace leaves an existing key alone, so the first of two equal
// keys is kept.
const std::map<std::string, const Assets::Entry*>& mainIndex() {
    static const auto index = [] {
        std::map<std::string, const Assets::Entry*> m;
        for (const auto& e : Assets::mainTable()) m.emplace(e.key, &e);
        return m;
    }();
    return index;
}

const std::map<std::string, const Assets::Entry*>& worldIndex() {
    static const auto index = [] {
        std::map<std::string, const Assets::Entry*> m;
        for (const auto& e : Assets::worldPictures()) m.emplace(e.key, &e);
        return m;
    }();
    return index;
}

const std::map<std::string, const Assets::Entry*>& catalogueIndex() {
    static const auto index = [] {
        std::map<std::string, const Assets::Entry*> m;
        for (const auto& e : Assets::catalogue()) m.emplace(e.key, &e);
        return m;
    }();
    return index;
}

// Finds an entry only if it also has the wanted kind. For example, "VenomDrainPNG" asked for as an
// AtlasDescription gives nullptr, although the key exists, so getXML does not try to parse a
// picture.
const Assets::Entry* findMain(const std::string& key, Assets::Kind kind) {
    auto it = mainIndex().find(key);
    if (it == mainIndex().end() || it->second->kind != kind) return nullptr;
    return it->second;
}

// Accepts the two picture kinds of the main table, so a map, archive or description key gives
// nullptr just as an unknown key does.
const Assets::Entry* findMainPicture(const std::string& key) {
    auto it = mainIndex().find(key);
    if (it == mainIndex().end()) return nullptr;
    Assets::Kind k = it->second->kind;
    return (k == Assets::Kind::AtlasPicture || k == Assets::Kind::ItemPicture) ? it->second : nullptr;
}

// A function-local static is created at first use, so setRoot and root work even when called while
// other files' globals are still being initialised. The same holds for rootOverride, which must be
// touched only with this mutex held.
std::mutex& rootMutex() {
    static std::mutex m;
    return m;
}
fs::path& rootOverride() {
    static fs::path p;
    return p;
}

// The error_code overload makes a path that cannot be examined count as "not a directory" instead
// of throwing, so the search in root can go on to its next candidate.
bool isAssetsDir(const fs::path& p) {
    std::error_code ec;
    return !p.empty() && fs::is_directory(p, ec);
}

}  // namespace

// Searches the main table, then the catalogue, then the world pictures, and the first match wins.
// Keys should be unique across all three: bytesOf relies on this order, so a catalogue key that
// also stood in the main table would pass the catalogue's kind check and then read the main
// table's file.
std::optional<std::string> Assets::pathOf(const std::string& key) {
    if (auto it = mainIndex().find(key); it != mainIndex().end()) return it->second->path;
    if (auto it = catalogueIndex().find(key); it != catalogueIndex().end()) return it->second->path;
    if (auto it = worldIndex().find(key); it != worldIndex().end()) return it->second->path;
    return std::nullopt;
}

// Takes effect from the next read, since paths are joined to the root at each request. An empty
// path removes the override and brings back the folder that root finds by itself. A font already
// registered keeps its old path.
void Assets::setRoot(const fs::path& root) {
    std::lock_guard<std::mutex> lock(rootMutex());
    rootOverride() = root;
}

// Returns the override if there is one, otherwise the folder found by a search that runs once. The
// result is a copy, so it stays valid if another thread calls setRoot.
fs::path Assets::root() {
    {
        // The inner block releases the lock before the search below starts, so the file system is
        // not examined with the mutex held.
        std::lock_guard<std::mutex> lock(rootMutex());
        if (!rootOverride().empty()) return rootOverride();
    }
    // The result is kept for good: changing ZV_ASSETS_DIR or moving the folder after the first
    // search has no effect, while setRoot still does.
    static const fs::path found = [] {
        // The variable comes before the folders near the program. An empty value, or one that is
        // not a directory, is passed over.
        if (const char* env = std::getenv("ZV_ASSETS_DIR"); env && *env && isAssetsDir(env)) return fs::path(env);
        // SDL hands over a string that the caller must free, and may return null. It is copied
        // into a path first, so freeing it straight away does no harm.
        if (char* base = SDL_GetBasePath()) {
            fs::path dir(base);
            SDL_free(base);
            // With the program in /opt/game/bin this tries /opt/game/bin/assets, /opt/game/assets
            // and then the folder under /opt/game/share. The font file must be there too, so that
            // an unrelated folder called "assets" is not taken. lexically_normal removes the ".."
            // from the result.
            for (const fs::path& p : {dir / "assets", dir / ".." / "assets", dir / ".." / "share" / "zorodevezuvede" / "assets"})
                if (isAssetsDir(p) && fs::exists(p / FONT_PATH)) return p.lexically_normal();
        }
#ifdef ZV_BUILD_ASSETS_DIR
        // A folder fixed at build time, used when nothing was found near the program. It is
        // returned without a check, so a wrong one shows up later as files that cannot be read.
        return fs::path(ZV_BUILD_ASSETS_DIR);
#else
        // Relative, so it depends on the working directory at the time of each read.
        return fs::path("assets");
#endif
    }();
    return found;
}

fs::path Assets::fontPath() { return root() / FONT_PATH; }

// Reads a file that need not be in any table and returns nullptr, without a trace, if that fails;
// reporting is left to the caller. The shared pointer lets several holders use the bytes without
// copying them.
std::shared_ptr<const std::string> Assets::readRelative(const std::string& relative) {
    auto bytes = eng::readWholeFile((root() / relative).string());
    if (!bytes) return nullptr;
    return std::make_shared<const std::string>(std::move(*bytes));
}

// Both failures give nullptr, but only an unreadable file is traced; an unknown key is silent.
// Callers that must tell the two apart have to ask pathOf first.
std::shared_ptr<const std::string> Assets::bytesOf(const std::string& key) {
    auto path = pathOf(key);
    if (!path) return nullptr;
    auto bytes = readRelative(*path);
    if (!bytes) eng::trace("Assets: cannot read " + key + " (" + *path + ")");
    return bytes;
}

// ---- the operations ---------------------------------------------------------------------------

std::string Assets::getMapByName(const std::string& aName) {
    // Whatever goes wrong, the caller gets an empty string: an unknown map, an unreadable file and
    // an exception all look the same.
    try {
        std::string key = aName;
        // Removes at most the first two spaces: "Cartel Floor One" becomes "CartelFloorOne" and
        // "Kings Cave" becomes "KingsCave". A name with three spaces would keep the last one and
        // match no key, so new map names may have three words at most.
        for (int i = 0; i < 2; ++i) {
            auto pos = key.find(' ');
            if (pos != std::string::npos) key.erase(pos, 1);
        }
        const Entry* e = findMain(key, Kind::MapText);
        if (!e) return "";
        auto bytes = readRelative(e->path);
        return bytes ? *bytes : std::string();
    } catch (...) {
        return "";
    }
}

// Throws where the text getters return an empty string, so the result is never null. Every call
// reads and parses the file anew, and the caller gets a document of its own that it may change.
std::shared_ptr<pugi::xml_document> Assets::getXML(const std::string& aName) {
    const Entry* e = findMain(aName, Kind::AtlasDescription);
    if (!e) throw std::runtime_error("Assets: no description under the key \"" + aName + "\"");
    auto bytes = readRelative(e->path);
    if (!bytes) throw std::runtime_error("Assets: cannot read " + e->path);
    auto doc = std::make_shared<pugi::xml_document>();
    // load_buffer parses a private copy, so the document does not depend on the bytes, which are
    // released when this method returns.
    pugi::xml_parse_result r = doc->load_buffer(bytes->data(), bytes->size());
    if (!r) throw std::runtime_error("Assets: " + e->path + ": " + r.description());
    return doc;
}

std::string Assets::getItemsText() {
    auto bytes = bytesOf("ItemsFile");
    return bytes ? *bytes : std::string();
}

// The quests file has no key in the tables, so it is read by its path and the trace that bytesOf
// would have written is written here.
std::string Assets::getQuestsText() {
    auto bytes = readRelative(QUESTS_FILE_PATH);
    if (!bytes) {
        eng::trace(std::string("Assets: no ") + QUESTS_FILE_PATH + " in " + root().string());
        return std::string();
    }
    return *bytes;
}

// Makes a new reader, and reads the whole archive again, at each call; a caller that needs many
// entries should keep the reader. If the archive cannot be read, the reader is given a null
// pointer for its bytes.
static std::shared_ptr<ZipArchiveReader> archive(const char* key) {
    return std::make_shared<ZipArchiveReader>(Assets::bytesOf(key), key);
}

std::shared_ptr<ZipArchiveReader> Assets::getCreaturesZipFile() { return archive("CreaturesZip"); }
std::shared_ptr<ZipArchiveReader> Assets::getMovesZipFile() { return archive("MovesZip"); }
std::shared_ptr<ZipArchiveReader> Assets::getMoveAnimsZipFile() { return archive("MoveAnimsZip"); }

namespace {

// Loads by key; the relative path serves to name the pixel file and to word the traces. Returns
// nullptr if the file cannot be read or decoded, and leaves it to the caller whether that is an
// error: getBitmap throws.
std::shared_ptr<Bitmap> loadBitmap(const std::string& key, const std::string& relative) {
    auto bytes = Assets::bytesOf(key);
    if (!bytes) return nullptr;
    const auto& ahead = Assets::predecodedPictures();
    // A picture on the short list is tried first from its pixel file, which spares the decoding.
    // The picture itself has been read by then, because its bytes are passed to readPixelFile as
    // well. If the pixel file is refused, the reason is traced and the ordinary decoding below
    // takes over, so a missing one costs time but not the picture.
    if (std::find(ahead.begin(), ahead.end(), key) != ahead.end()) {
        const std::string pixels = (Assets::root() / Assets::pixelFileOf(relative)).string();
        std::string why;
        if (SDL_Surface* s = eng::readPixelFile(pixels, *bytes, why)) return std::make_shared<Bitmap>(s);
        eng::trace("Assets: the pre-decoded picture " + pixels + " is not used (" + why + "); decoding " + relative);
    }
    // The stream reads straight from the bytes without copying them, so they must outlive the
    // decoding; the local shared pointer sees to that.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    SDL_Surface* s = eng::imgLoadRw(rw, 1);
    if (!s) {
        eng::trace("Assets: broken picture " + relative + ": " + SDL_GetError());
        return nullptr;
    }
    return std::make_shared<Bitmap>(s);
}

// Wraps an entry in an AssetClass with a loader that does the reading. The loaders capture copies
// of the strings, so they do not depend on the entry. A missing or broken file shows up when the
// loader runs and returns null, not here.
AssetClass classOf(const Assets::Entry& e) {
    std::string key = e.key, path = e.path;
    // Compares the last four characters: "ui/icon_coin.svg" has 16, so it looks at the four from
    // position 12. The length test comes first because a shorter path would make the subtraction
    // wrap round. The match is case-sensitive.
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".svg") == 0) {
        return AssetClass::ofVector(key, [key]() -> std::shared_ptr<VectorPicture> {
            auto bytes = Assets::bytesOf(key);
            return bytes ? VectorPicture::fromSvg(*bytes) : nullptr;
        });
    }
    return AssetClass::ofBitmap(key, [key, path] { return loadBitmap(key, path); });
}

}  // namespace

// Decodes the picture at once and throws on failure, so the result is never null. It serves atlas
// and item pictures; names from the catalogue are getPicture's business.
std::shared_ptr<Bitmap> Assets::getBitmap(const std::string& name) {
    const Entry* e = findMainPicture(name);
    if (!e) throw std::runtime_error("Assets: no picture under the key \"" + name + "\"");
    auto b = loadBitmap(e->key, e->path);
    if (!b) throw std::runtime_error("Assets: cannot read the picture \"" + name + "\"");
    return b;
}

// The deferred counterpart of getBitmap: an unknown name gives an empty AssetClass instead of an
// exception.
AssetClass Assets::getBitmapClass(const std::string& name) {
    const Entry* e = findMainPicture(name);
    if (!e) return {};
    return classOf(*e);
}

// Looks in the catalogue first and in the world pictures only if the name is not there. An empty
// result means that there is no such picture.
AssetClass Assets::getPicture(const std::string& name) {
    auto it = catalogueIndex().find(name);
    if (it == catalogueIndex().end()) {
        // A world picture that has not been drawn yet is not in the assets folder: no picture.
        auto w = worldIndex().find(name);
        // Checked at each call, so a picture added to the folder while the program runs is found
        // the next time. Catalogue pictures get no such check.
        if (w == worldIndex().end() || !std::filesystem::exists(root() / w->second->path)) return {};
        return classOf(*w->second);
    }
    // The catalogue also holds sounds and music, which must not reach the picture loaders; their
    // names give an empty result.
    Kind k = it->second->kind;
    if (k != Kind::InterfacePicture && k != Kind::TileSet && k != Kind::EffectPicture && k != Kind::WorldPicture)
        return {};
    return classOf(*it->second);
}

// The kind check keeps picture and music keys out, so "music0" gives nullptr here and has to be
// fetched through getMusicTrack.
std::shared_ptr<const std::string> Assets::getSound(const std::string& name) {
    auto it = catalogueIndex().find(name);
    if (it == catalogueIndex().end() || it->second->kind != Kind::Sound) return nullptr;
    return bytesOf(name);
}

std::shared_ptr<const std::string> Assets::getMusicTrack(int index) {
    // Matches the eight tracks that catalogue registers, numbered from 0.
    if (index < 0 || index > 7) return nullptr;
    return bytesOf("music" + std::to_string(index));
}

void Assets::registerFonts() {
    // The flag is set before the registration, so the font is registered at most once, with the
    // root of that first call, and a failed attempt is not repeated.
    static bool done = false;
    if (done) return;
    done = true;
    eng::Fonts::registerFamily(FONT_FAMILY, fontPath().string());
}

// Combines what the glyph pictures are made from: the font file's bytes, the size, the colour and
// the characters. init builds its fallback atlas from the same constants, so a change to one of
// these must reach both calls.
std::uint64_t Assets::fontAtlasKey(std::string_view fontBytes) {
    return eng::GlyphAtlas::keyOf(fontBytes, FONTSIZE, FONTCOLOUR, characterList());
}

// Keys for which loadBitmap tries a pixel file first. A key added here without its pixel file
// still loads, but with a trace and a full decoding each time.
const std::vector<std::string>& Assets::predecodedPictures() {
    static const std::vector<std::string> keys{"mainTitleScreen1", "interface_longwindow", "movebutton"};
    return keys;
}

// Swaps the extension for ".pixels", so "ui/movebutton.png" gives "ui/movebutton.pixels".
std::string Assets::pixelFileOf(const std::string& relativePicture) {
    std::string p = relativePicture;
    // A dot counts as the start of an extension only if no slash follows it. "tiles.v2/stone"
    // therefore keeps its folder name and becomes "tiles.v2/stone.pixels".
    if (auto dot = p.rfind('.'); dot != std::string::npos && p.find('/', dot) == std::string::npos) p.erase(dot);
    return p + ".pixels";
}

// Registers the font and then fills fontTextureAtlas, from the prebuilt file if that is accepted
// and otherwise by rendering the glyphs. It has to run before texture-font texts are made. Without
// a current engine the registry passed on is null, so create the engine first if the atlas is to
// get its textures.
void Assets::init() {
    registerFonts();
    eng::Engine* engine = eng::Engine::current();
    eng::TextureRegistry* registry = engine ? &engine->textures() : nullptr;
    const std::string font = fontPath().string();
    // The prebuilt atlas is tried only when the font file can be read, because its key is computed
    // from the font's bytes.
    if (auto bytes = eng::Fonts::fileBytes(font)) {
        const std::string prebuilt = (root() / FONT_ATLAS_PATH).string();
        std::string why;
        fontTextureAtlas = eng::GlyphAtlas::load("orbitron-medium", prebuilt, fontAtlasKey(*bytes), characterList(),
                                                 registry, why);
        if (!fontTextureAtlas)
            eng::trace("Assets: the prebuilt texture font " + prebuilt + " is not used (" + why +
                       "); rendering its glyphs");
    }
    // Reached with a null atlas when the prebuilt one was refused or the font's bytes could not be
    // read. If building fails too, the pointer stays null and the program goes on with just a
    // trace.
    if (!fontTextureAtlas)
        fontTextureAtlas =
            eng::GlyphAtlas::build("orbitron-medium", font, FONTSIZE, FONTCOLOUR, characterList(), registry);
    if (!fontTextureAtlas) eng::trace("Assets: the texture font could not be built");
}
