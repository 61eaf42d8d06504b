/*
 * Turns the item table items.json into the packed items file and the item pictures. build() drives
 * it: readItems parses the table and checks it, first record by record and then as a whole, and
 * picturesToPack names the SVGs to rasterise. packItems then writes the records through the game's
 * own Item class, and verifyItemsFile reads the packed text back with the game's reader and
 * compares it before it goes to disk. A contact sheet and a stamp follow when asked for. Code
 * after a check() counts on its condition, so a failed check has to end the run.
 */
#include "itemsc/ItemsBuild.h"

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "inventory/ItemsManager.h"
#include "inventory/PlayerInventory.h"
#include "library/CreatureLibrary.h"
#include "lib/ContentError.h"
#include "lib/FileOut.h"
#include "lib/Picture.h"
#include "utils/media/Assets.h"
#include "utils/base/Compressor.h"

namespace itemsc {

namespace fs = std::filesystem;
using zvtools::check;
using zvtools::fail;

namespace {

// 86400 seconds are 24 hours; the limit itself is still accepted.
constexpr std::int32_t REPEL_LIMIT = 86400;   // a longer repellent time reads as an expiry
// 230400 seconds are 64 hours, again with the limit itself accepted.
constexpr std::int32_t BOOST_LIMIT = 230400;  // the same for XP boosts and shares

// Ids the game names and the use each must have (0: any).
const std::vector<std::pair<std::int32_t, std::int32_t>>& requiredIds() {
    // Built once, on the first call, because the bundle entries come from PlayerInventory at run
    // time.
    static const std::vector<std::pair<std::int32_t, std::int32_t>> ids = [] {
        std::vector<std::pair<std::int32_t, std::int32_t>> v = {
            {1, ItemsManager::USAGE_RESTOREHEALTH},  // the ranch's potions button, battle drops
            {2, 0}, {3, 0}, {11, 0}, {35, 0},      // battle drops
            {12, ItemsManager::USAGE_REVIVE},      // the revive item
            {34, ItemsManager::USAGE_CRYSTAL},     // the practice crystal
            {58, ItemsManager::USAGE_BAIT},        // the tutorial bait
            {38, 0}, {48, 0}, {51, 0}, {53, 0},    // story quest rewards
            {80, 0},                               // the first delivery
            {40001, 0}, {40002, 0}, {40003, 0}, {40004, 0}, {40005, 0},  // key items
        };
        // 46 to 66 includes both ends. Ids such as 58 are then listed twice; the 0 here does not
        // lift the bait rule above, since readItems checks each entry on its own.
        for (std::int32_t id = 46; id <= 66; ++id) v.emplace_back(id, 0);  // element drops
        // Both the bundle and what it holds must be in the table, or opening a bundle could hand
        // out an item that has no record.
        for (const auto& [bundle, contents] : PlayerInventory::bundles()) {
            v.emplace_back(bundle, 0);
            for (const auto& c : contents) v.emplace_back(c.itemID, 0);
        }
        return v;
    }();
    return ids;
}

// Bundles get looser limits in checkUse, and readItems uses this to refuse a bundle inside a
// bundle.
bool isBundle(std::int32_t id) {
    for (const auto& [bundle, contents] : PlayerInventory::bundles())
        if (bundle == id) return true;
    return false;
}

// Characters the texture font can draw, less the record separators.
bool drawable(const std::string& text, bool allowSlash) {
    // The list is fetched once and kept for later calls. An empty text passes this function, so
    // the name needs its own check for emptiness, while a description may be left out.
    static const std::vector<std::string> chars = Assets::characterList();
    for (std::size_t i = 0; i < text.size();) {
        std::size_t len = 1;
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte of a UTF-8 character gives its length: 0xC3 is at least 0xC0 but below
        // 0xE0, so it starts a character of two bytes. The tests must run from the highest bound
        // down.
        if (c >= 0xF0) len = 4;
        else if (c >= 0xE0) len = 3;
        else if (c >= 0xC0) len = 2;
        // substr stops at the end of the text, so a sequence that is cut short is looked up as the
        // shorter piece.
        std::string ch = text.substr(i, len);
        // "|" joins the records in packItems, so one inside a text would split its record. "/" is
        // let through for names but not for descriptions.
        if (ch == "|" || ch == "^" || (ch == "/" && !allowSlash)) return false;
        if (std::find(chars.begin(), chars.end(), ch) == chars.end()) return false;
        i += len;
    }
    return true;
}

// A key that is absent counts as 0 unless it is required, so an item without "premium" has a
// premium price of 0. A key that is present must hold an integer; a null or a fraction is refused.
std::int32_t intOf(const nlohmann::json& j, const char* key, const std::string& file, const std::string& rec,
                   bool required = false) {
    if (!j.contains(key)) {
        check(!required, file, rec, std::string("missing \"") + key + "\"");
        return 0;
    }
    const auto& v = j.at(key);
    check(v.is_number_integer(), file, rec, std::string("\"") + key + "\" must be an integer");
    // Read as 64 bits first, so that 3000000000 is reported as out of range instead of wrapping to
    // a negative number.
    auto n = v.get<std::int64_t>();
    check(n >= INT32_MIN && n <= INT32_MAX, file, rec, std::string("\"") + key + "\" is out of range");
    return static_cast<std::int32_t>(n);
}

// Checks the two amounts of one use. Their meaning depends on the type: usageB is an element for a
// bait, seconds for a repellent and a percent for an XP boost.
void checkUse(const ItemUse& u, std::int32_t id, const std::string& file, const std::string& rec) {
    using IM = ItemsManager;
    // 0 to 6 name an element; -1 passes only where the caller allows any element.
    auto element = [](std::int32_t e, bool any) { return (any && e == -1) || (e >= 0 && e <= 6); };
    // The upper bound follows USAGE_MONSTER, but the message spells the range out by hand, so a
    // new highest type means changing both.
    check(u.type >= 1 && u.type <= IM::USAGE_MONSTER, file, rec, "use type " + std::to_string(u.type) + " is not 1 to 20");
    const bool bundle = isBundle(id);
    switch (u.type) {
    case IM::USAGE_RESTOREHEALTH:
    case IM::USAGE_RESTOREPP:
    case IM::USAGE_INCREASELEVEL:
        check(u.usageA > 0, file, rec, "the amount of use " + std::to_string(u.type) + " must be above 0");
        break;
    case IM::USAGE_REVIVE:
        check(u.usageA >= 0, file, rec, "a revive's kind must be 0 (any) or a kind");
        break;
    case IM::USAGE_BAIT:
        check(u.usageA > 0, file, rec, "a bait must take some resistance off");
        check(element(u.usageB, true), file, rec, "a bait's element must be -1 to 6");
        break;
    case IM::USAGE_REPELCREATURES:
        check(u.usageA > 0, file, rec, "a repellent needs a strength above 0");
        check(u.usageB > 0 && u.usageB <= REPEL_LIMIT, file, rec,
              "a repellent's seconds must be 1 to " + std::to_string(REPEL_LIMIT));
        break;
    case IM::USAGE_EVOLVECREATURE:
        check(u.usageA > 0, file, rec, "evolution points must be above 0");
        check(element(u.usageB, true), file, rec, "an evolution item's element must be -1 to 6");
        break;
    case IM::USAGE_HEALSTATUSEFFECT:
        // 127 is seven bits set, so any non-empty mix of the seven passes; 5, for example, is bits
        // 0 and 2.
        check(u.usageA > 0 && u.usageA <= 127, file, rec, "the status bits cured must be 1 to 127");
        break;
    case IM::USAGE_CRYSTAL:
        check(u.usageA >= 0, file, rec, "a crystal's bonus must not be negative");
        check(element(u.usageB, true), file, rec, "a crystal's element must be -1 to 6");
        break;
    case IM::USAGE_FOOD:
        // The bundle flag takes the place of "any element" here: -1 is accepted for a bundle's
        // food use and refused for a plain food.
        check(element(u.usageA, bundle), file, rec, "a food's element must be 0 to 6");
        break;
    case IM::USAGE_BOOSTXP:
        // A bundle may carry a boost of 0 seconds, and its percent is not checked below; a plain
        // boost needs both above 0.
        check((u.usageA > 0 && u.usageA <= BOOST_LIMIT) || (bundle && u.usageA == 0), file, rec,
              "an XP boost's seconds must be 1 to " + std::to_string(BOOST_LIMIT));
        check(u.usageB > 0 || bundle, file, rec, "an XP boost's percent must be above 0");
        break;
    case IM::USAGE_XPSHARE:
        check(u.usageA > 0 && u.usageA <= BOOST_LIMIT, file, rec,
              "an XP share's seconds must be 1 to " + std::to_string(BOOST_LIMIT));
        break;
    case IM::USAGE_HOLDRAISESTAT:
    case IM::USAGE_HOLDRAISEPOWER:
        // Only 0 is refused, so a hold effect may also lower a value.
        check(u.usageB != 0, file, rec, "a hold effect needs an amount");
        break;
    case IM::USAGE_MONSTER:
        check(u.usageA > 0, file, rec, "a monster item must name a species above 0");
        break;
    // Types without a case of their own pass with any amounts.
    default:
        break;
    }
}

}  // namespace

// Returns the items in the order of the table. An empty speciesIds switches off the check that a
// monster item names an existing species. The rules that need the whole table, such as required
// ids, bundles and store categories, run after the loop, once every record is known.
std::vector<ItemSource> readItems(const fs::path& path, const std::set<std::int32_t>& speciesIds) {
    const std::string file = path.generic_string();
    const nlohmann::json doc = zvtools::readJson(path);
    check(doc.is_object() && doc.contains("items") && doc["items"].is_array(), file, "", "needs an \"items\" list");

    std::vector<ItemSource> items;
    // Holds positions rather than pointers, because items may move its elements as it grows.
    std::map<std::int32_t, std::size_t> byId;
    for (const auto& j : doc["items"]) {
        check(j.is_object(), file, "", "every item must be an object");
        // "?" stands for the record in messages until its id is known.
        const std::int32_t id = intOf(j, "id", file, "?", true);
        const std::string rec = std::to_string(id);
        // Negative ids are allowed, and the check for idle uses further down makes an exception
        // for them.
        check(id != 0, file, rec, "id 0 is no item");
        check(!byId.count(id), file, rec, "id used twice");

        ItemSource s;
        s.id = id;
        check(j.contains("name") && j["name"].is_string(), file, rec, "needs a \"name\" text");
        s.name = j["name"].get<std::string>();
        check(!s.name.empty(), file, rec, "the name is empty");
        check(drawable(s.name, true), file, rec, "the name holds a character the game cannot draw or store: " + s.name);
        if (j.contains("description")) {
            check(j["description"].is_string(), file, rec, "\"description\" must be a text");
            s.description = j["description"].get<std::string>();
        }
        check(drawable(s.description, false), file, rec,
              "the description holds \"/\", \"|\" or a character the game cannot draw");
        s.display = intOf(j, "display", file, rec);
        s.soft = intOf(j, "soft", file, rec);
        s.premium = intOf(j, "premium", file, rec);
        s.order = intOf(j, "order", file, rec);
        check(s.soft >= 0 && s.premium >= 0, file, rec, "prices must not be negative");

        // 0 means the item has no picture of its own; whether that is acceptable is decided below,
        // once its uses are known.
        if (s.display != 0) {
            check(s.display < 3 || s.display > 6, file, rec,
                  "display ids 3 to 6 have no picture; use the repellent pictures 108 to 111");
            check(!ItemsManager::pictureKeyFor(s.display).empty(), file, rec,
                  "display id " + std::to_string(s.display) + " is not in the picture table");
        }

        check(j.contains("uses") && j["uses"].is_array(), file, rec, "needs a \"uses\" list (empty for none)");
        for (const auto& u : j["uses"]) {
            check(u.is_array() && !u.empty() && u.size() <= 3, file, rec, "a use is [type, usage A, usage B]");
            // Parts left out stay 0, so a use written as [type, 5] gets 0 as its usage B.
            std::int32_t parts[3] = {0, 0, 0};
            for (std::size_t k = 0; k < u.size(); ++k) {
                check(u[k].is_number_integer(), file, rec, "use parts must be integers");
                parts[k] = static_cast<std::int32_t>(u[k].get<std::int64_t>());
            }
            ItemUse use{parts[0], parts[1], parts[2]};
            checkUse(use, id, file, rec);
            if (use.type == ItemsManager::USAGE_MONSTER && !speciesIds.empty())
                check(speciesIds.count(use.usageA) != 0, file, rec,
                      "monster item names species " + std::to_string(use.usageA) + ", which does not exist");
            s.uses.push_back(use);
        }
        // The boost icons look repellents and boosts up by their first use.
        for (auto t : {ItemsManager::USAGE_REPELCREATURES, ItemsManager::USAGE_BOOSTXP, ItemsManager::USAGE_XPSHARE}) {
            bool has = std::any_of(s.uses.begin(), s.uses.end(), [t](const ItemUse& u) { return u.type == t; });
            // Since only one use can be first, an item that mixes two of these three types fails
            // as well.
            if (has) check(s.uses.front().type == t, file, rec, "a repellent or boost must have that use first");
        }
        // Move uses are never spent, and nothing applies the wearables, the ranch decorations, the
        // ranch play and the bare stat raise: an item that has only such uses does nothing.
        const bool idle = !s.uses.empty() && std::all_of(s.uses.begin(), s.uses.end(), [](const ItemUse& u) {
            return u.type == ItemsManager::USAGE_RESTOREPP || u.type == ItemsManager::USAGE_WEARABLE ||
                   u.type == ItemsManager::USAGE_RANCHVIEWDECO || u.type == ItemsManager::USAGE_RANCH_PLAY ||
                   u.type == ItemsManager::USAGE_RAISESTAT;
        });
        // An item with an empty uses list is not idle and passes, as the key items must. Items
        // with negative ids may have idle uses.
        check(!idle || id < 0, file, rec, "every use of the item is one that nothing applies");
        const bool monster = std::any_of(s.uses.begin(), s.uses.end(),
                                         [](const ItemUse& u) { return u.type == ItemsManager::USAGE_MONSTER; });
        // A display id, a monster use or a soft price is enough; a premium price alone is not.
        check(s.display != 0 || monster || s.soft != 0, file, rec, "the item would have no picture");

        // The position is taken before the push, when size() is still the index the new item will
        // get.
        byId[id] = items.size();
        items.push_back(std::move(s));
    }

    // Each entry is checked for presence first, since the lookup of its uses below needs a valid
    // position.
    for (const auto& [id, use] : requiredIds()) {
        auto it = byId.find(id);
        check(it != byId.end(), file, std::to_string(id), "the game needs this item, but the table lacks it");
        // With 0 the item only has to exist; otherwise the use may stand anywhere in its list.
        if (use != 0) {
            const auto& uses = items[it->second].uses;
            check(std::any_of(uses.begin(), uses.end(), [use = use](const ItemUse& u) { return u.type == use; }), file,
                  std::to_string(id), "the game needs this item to have use " + std::to_string(use));
        }
    }
    // Must come after the loop above, which proves that these ids exist: byId[id] would add a
    // missing one with position 0 and so test the first item instead.
    for (std::int32_t id : {40001, 40002, 40003, 40004, 40005})
        check(items[byId[id]].uses.empty(), file, std::to_string(id), "a key item has no uses");
    for (const auto& [bundle, contents] : PlayerInventory::bundles())
        for (const auto& c : contents)
            check(!isBundle(c.itemID), file, std::to_string(bundle), "a bundle cannot hold a bundle");

    // Every store category offers something to buy.
    const std::vector<std::pair<const char*, std::vector<std::int32_t>>> categories = {
        {"crystals", {13}}, {"monsters", {20}}, {"food", {16}}, {"boosts", {18, 2, 19, 5, 3}}, {"potions", {1, 10, 3, 8}}, {"evolution", {9}}};
    // The numbers are use types. A category counts as filled when at least one item has a soft or
    // premium price other than 0 and, in any place of its list, a use of one of these types.
    for (const auto& [name, types] : categories) {
        // A plain reference: clang 14 lets no lambda capture a structured binding.
        const std::vector<std::int32_t>& wanted = types;
        bool any = std::any_of(items.begin(), items.end(), [&](const ItemSource& s) {
            return (s.soft != 0 || s.premium != 0) &&
                   std::any_of(s.uses.begin(), s.uses.end(), [&](const ItemUse& u) {
                       return std::find(wanted.begin(), wanted.end(), u.type) != wanted.end();
                   });
        });
        check(any, file, "", std::string("the store's ") + name + " category would be empty");
    }
    return items;
}

namespace {

// Goes through the game's Item so that toString() writes the record, and its format is not
// repeated in this tool. Values that the item table does not carry are passed as empty values and
// zeros.
std::shared_ptr<Item> toItem(const ItemSource& s) {
    auto item = std::make_shared<Item>();
    item->setData(s.id, s.name, s.description, s.display, eng::Value(), eng::Value(), s.uses, s.soft, s.premium,
                  s.order, 0, 0, 0, 0);
    return item;
}

}  // namespace

// Joins the records with "|" between them and none at the end, in the order of the table, and
// compresses the whole text at once.
std::string packItems(const std::vector<ItemSource>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) text += "|";
        text += toItem(items[i])->toString();
    }
    return Compressor::Compress(text);
}

// Compares by id and not by position, because the reader may return the items in another order
// than they were written. The count is compared first, so a lost record shows up even though the
// loop only visits what was read.
void verifyItemsFile(const std::string& packed, const std::vector<ItemSource>& items, const std::string& file) {
    auto read = ItemsManager::readItemsFile(packed);
    check(read.size() == items.size(), file, "", "the items file reads back " + std::to_string(read.size()) +
                                                     " items instead of " + std::to_string(items.size()));
    // The pointers lead into the caller's list, which stays unchanged for the whole check.
    std::map<std::int32_t, const ItemSource*> byId;
    for (const auto& s : items) byId[s.id] = &s;
    for (const auto& item : read) {
        auto it = byId.find(item->id);
        check(it != byId.end(), file, std::to_string(item->id), "reads back an item that was not written");
        const ItemSource& s = *it->second;
        const std::string rec = std::to_string(s.id);
        check(item->name == s.name && item->description == s.description, file, rec, "name or description changed on the way");
        check(item->displayID == s.display && item->softPrice == s.soft && item->premiumPrice == s.premium &&
                  item->displayOrderX == s.order,
              file, rec, "numbers changed on the way");
        check(item->uses() == s.uses, file, rec, "uses changed on the way");
    }
    // packItems keeps the table's order, so this holds only when the reader sorts by id or the
    // table is already sorted.
    check(std::is_sorted(read.begin(), read.end(), [](auto& a, auto& b) { return a->id < b->id; }), file, "",
          "the catalogue is not in id order");
}

// Items that share a picture give its name once, and items with display 0 give none. build() uses
// the set both to find pictures that were not packed and to pick the spare ones for the sheet.
std::set<std::string> picturesInUse(const std::vector<ItemSource>& items) {
    std::set<std::string> names;
    for (const auto& s : items)
        if (s.display != 0) names.insert(ItemsManager::pictureKeyFor(s.display));
    return names;
}

// Joins two sources: the item pictures of the asset registry and those entries of the picture
// table that belong to the catalogue. What items use plays no part, so a picture that no item
// shows is packed too.
std::vector<std::string> picturesToPack() {
    std::vector<std::string> names;
    for (const auto& e : Assets::mainTable())
        if (e.kind == Assets::Kind::ItemPicture) names.push_back(e.key);
    for (const auto& [id, key] : ItemsManager::pictureTable())
        if (ItemsManager::isCataloguePicture(id)) names.push_back(key);
    return names;
}

namespace {

// Digits 0-9 and "-" in a 3 x 5 pixel font, one row a number of three bits.
const std::uint8_t kGlyphs[11][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}, {0, 0, 7, 0, 0}};

// SDL takes the colour as a raw pixel value, so it comes out right only on a 32-bit surface laid
// out as ARGB. The fill replaces what is there without blending, and SDL clips it to the surface.
void fillRect(SDL_Surface* s, int x, int y, int w, int h, std::uint32_t argb) {
    SDL_Rect r{x, y, w, h};
    SDL_FillRect(s, &r, argb);
}

// Centres the text on cx, with y as its top edge. Each character takes 4 columns, 3 for the glyph
// and 1 for the gap, and the last gap is taken off: "58" at scale 2 is 2 * 4 * 2 - 2 = 14 pixels
// wide and starts 7 left of cx.
void drawNumber(SDL_Surface* s, const std::string& text, int cx, int y, int scale, std::uint32_t argb) {
    const int width = static_cast<int>(text.size()) * 4 * scale - scale;
    int x = cx - width / 2;
    for (char c : text) {
        int g = c == '-' ? 10 : c - '0';
        // Other characters are skipped without moving on, though they did count towards the width.
        if (g < 0 || g > 10) continue;
        // 4 >> col tests the bits 4, 2 and 1 for the left, middle and right column, so a row of 6
        // fills the left two.
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (kGlyphs[g][row] & (4 >> col)) fillRect(s, x + col * scale, y + row * scale, scale, scale, argb);
        x += 4 * scale;
    }
}

// Copies with alpha blending over an opaque background.
void blendInto(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
    // Covers the whole source without clipping, so the caller must place it fully inside dst.
    for (int py = 0; py < src->h; ++py)
        for (int px = 0; px < src->w; ++px) {
            std::uint32_t s = zvtools::pixelAt(src, px, py);
            std::uint32_t d = zvtools::pixelAt(dst, x + px, y + py);
            unsigned a = s >> 24;
            auto ch = [&](int shift) {
                unsigned sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
                // Weighs straight, not premultiplied, colours by alpha; the 127 rounds to the
                // nearest value. 10 over 0 at alpha 200 gives (2000 + 127) / 255 = 8, where plain
                // division would give 7.
                return ((sc * a + dc * (255 - a) + 127) / 255) << shift;
            };
            // The result is opaque whatever the source's alpha, which fits only an opaque
            // background.
            zvtools::setPixel(dst, x + px, y + py, 0xFF000000u | ch(16) | ch(8) | ch(0));
        }
}

}  // namespace

// The table is read and checked before anything is written, so a mistake in it leaves the output
// folder alone. Pictures are written one at a time, so a missing SVG can stop the run with earlier
// PNGs already in place.
void build(const Options& opt) {
    const fs::path table = opt.contentDir / "items.json";
    // Species ids run from 1 to the last name of the species table.
    std::set<std::int32_t> species;
    // Entry 0 of the names is no species: a table of four entries gives the ids 1, 2 and 3.
    for (std::size_t id = 1; id < CreatureLibrary::NAMES().size(); ++id) species.insert(static_cast<std::int32_t>(id));
    const auto items = readItems(table, species);

    // Pictures: every one the registry names and the catalogue holds, and none of the four
    // repellent names that the registry leaves out.
    const fs::path pictureDir = opt.contentDir / "pictures";
    // Kept in memory after writing, for the check against the items and for the sheet; the map
    // also puts the spare pictures in name order.
    std::map<std::string, zvtools::Picture> pictures;
    for (const auto& name : picturesToPack()) {
        const fs::path svg = pictureDir / (name + ".svg");
        check(fs::exists(svg), svg.generic_string(), name, "the picture is missing");
        pictures[name] = zvtools::rasteriseSvg(zvtools::readFile(svg), opt.pictureSize, opt.pictureSize,
                                               svg.generic_string(), name);
        zvtools::writePng(opt.outDir / "items" / (name + ".png"), pictures[name].get());
    }
    // The list of pictures to pack does not come from the items, so an item can have a valid
    // display id whose picture is not among them.
    for (const auto& name : picturesInUse(items))
        check(pictures.count(name) != 0, table.generic_string(), name, "an item shows a picture that is not packed");

    const std::string packed = packItems(items);
    verifyItemsFile(packed, items, table.generic_string());
    // Reached only after the packed text has been read back and matched, so a bad pack does not
    // replace the file.
    zvtools::writeFileIfChanged(opt.outDir / Assets::ITEMS_FILE_PATH, packed);

    if (!opt.sheet.empty()) {
        // One cell per item in catalogue order: its picture over its id; items without a picture
        // of their own get an empty frame.
        // Packed pictures that no item shows follow, without a number.
        auto sorted = items;
        // Sorts a copy, so the sheet's order does not affect the item list.
        std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.id < b.id; });
        std::vector<std::string> spare;
        const auto used = picturesInUse(items);
        for (const auto& [name, picture] : pictures)
            if (!used.count(name)) spare.push_back(name);
        // Each cell leaves 4 pixels on either side of the picture and 20 below it for the id: a
        // picture size of 64 gives cells of 72 by 88.
        const int cols = 12, pic = opt.pictureSize, cellW = pic + 8, cellH = pic + 24;
        const int cells = static_cast<int>(sorted.size() + spare.size());
        // Rounds up, so a last row that is not full still gets its space: 25 cells give (25 + 11)
        // / 12 = 3 rows.
        const int rows = (cells + cols - 1) / cols;
        auto sheet = zvtools::makePicture(cols * cellW, rows * cellH);
        fillRect(sheet.get(), 0, 0, sheet->w, sheet->h, 0xFFE8EEF2);
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            const int x = static_cast<int>(i % cols) * cellW, y = static_cast<int>(i / cols) * cellH;
            fillRect(sheet.get(), x + 2, y + 2, cellW - 4, cellH - 4, 0xFFFFFFFF);
            const std::string key = sorted[i].display ? ItemsManager::pictureKeyFor(sorted[i].display) : "";
            if (auto it = pictures.find(key); it != pictures.end()) blendInto(sheet.get(), it->second.get(), x + 4, y + 4);
            // At scale 2 the digits are 10 pixels high, so they end at pic + 16, inside the frame
            // that ends at pic + 22.
            drawNumber(sheet.get(), std::to_string(sorted[i].id), x + cellW / 2, y + pic + 6, 2, 0xFF042C43);
        }
        for (std::size_t k = 0; k < spare.size(); ++k) {
            // Counts on from the last item: after 30 items the first spare picture has index 30,
            // which is column 6 of row 2, counted from 0.
            const std::size_t i = sorted.size() + k;
            const int x = static_cast<int>(i % cols) * cellW, y = static_cast<int>(i / cols) * cellH;
            fillRect(sheet.get(), x + 2, y + 2, cellW - 4, cellH - 4, 0xFFF4F0E0);
            // The spare names were taken from pictures itself, so this lookup finds an existing
            // entry and adds none.
            blendInto(sheet.get(), pictures[spare[k]].get(), x + 4, y + 4);
        }
        zvtools::writePng(opt.sheet, sheet.get());
    }
    // Stays last, so a run that ends at a failed check leaves the old stamp and the step is not
    // taken as done.
    if (!opt.stamp.empty()) {
        // Touched on every run, so the build sees the step as done.
        fs::create_directories(opt.stamp.parent_path());
        std::ofstream(opt.stamp, std::ios::trunc) << "items\n";
    }
}

}  // namespace itemsc
