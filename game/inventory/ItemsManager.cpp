/*
 * Builds the item catalogue from packed text, answers queries on it and maps display ids to
 * pictures. Construction runs through loadFromServer and itemsData to readItemsFile, which unpacks
 * the text, hands each piece to readRecord and sorts the result by id. The data is nested: file,
 * record and use are each unpacked and then split on '|'. Queries walk the list in its current
 * order and hand out shared pointers to the catalogue's own objects. The picture part does not
 * need the list: it goes from display id to name through a fixed table, and from the name to a
 * factory type.
 */
#include "inventory/ItemsManager.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Num.h"
#include "utils/media/Assets.h"
#include "utils/base/Compressor.h"
#include "engine/core/Text.h"
#include "engine/gfx/ImageLibrary.h"

ItemsManager* ItemsManager::ref = nullptr;

namespace {

using eng::split;

std::int32_t intField(const std::string& text) { return eng::num::toInt32(eng::num::numberFromText(text)); }

// Only NaN is replaced by 0, so that a field that is no number cannot carry NaN into later sums.
double realField(const std::string& text) {
    double v = eng::num::numberFromText(text);
    return std::isnan(v) ? 0.0 : v;
}

}  // namespace

ItemsManager::ItemsManager() {
    if (ref) return;  // only the first catalogue of the run is the catalogue
    // ref is set before the load, so code reached during the load already finds the catalogue, but
    // its list stays empty until itemsData assigns the finished one.
    ref = this;
    _registered = true;
    loadFromServer();
}

// A later construction leaves _registered false, so destroying such an object does not clear the
// ref of the first one.
ItemsManager::~ItemsManager() {
    if (_registered && ref == this) ref = nullptr;
}

void ItemsManager::loadFromServer() {
    // No server is asked: the items file is packed with the game.
    itemsData(Assets::getItemsText());
}

// Field order of a record: 0 id, 1 name, 2 description with both display orders, 3 display id, 4
// world-view address, 5 close-up address, 6 coin price, 7 dollar price, 8 to 10 the red, green and
// blue offsets, 11 onwards one packed use per field.
std::shared_ptr<Item> ItemsManager::readRecord(const std::string& aPacked, std::int32_t& aDisplayOrderY) {
    auto fields = split(Compressor::UnCompress(aPacked), '|');
    // A short record reads its missing fields as empty text. The empty string is static because
    // the lambda returns a reference, which must outlive the call.
    auto field = [&](std::size_t i) -> const std::string& {
        static const std::string empty;
        return i < fields.size() ? fields[i] : empty;
    };

    std::string description;
    std::int32_t orderX = 0;
    // "Tasty/3/7" gives the description "Tasty", display order X 3 and Y 7; "Tasty/3" sets X and
    // keeps the carried Y. The Y order is taken only from exactly three parts, so a '/' inside the
    // description text itself shifts the parts and leaves Y as it was.
    if (!field(2).empty()) {
        auto parts = split(field(2), '/');
        description = parts[0];
        orderX = parts.size() > 1 ? intField(parts[1]) : 0;
        if (parts.size() == 3) aDisplayOrderY = intField(parts[2]);
    } else {
        // An empty description field resets the carried order, so the records after it inherit 0
        // until one of them brings its own value.
        aDisplayOrderY = 0;
    }

    std::vector<ItemUse> uses;
    // Uses of type 0 are left out and the later ones move up: types 1, 0, 13 become a list of two.
    // Positions in the list therefore need not match the field numbers. Parts missing from a use
    // stay 0.
    for (std::size_t i = 11; i < fields.size(); ++i) {
        auto parts = split(Compressor::UnCompress(fields[i]), '|');
        std::array<std::int32_t, 3> triple{0, 0, 0};
        for (std::size_t p = 0; p < 3 && p < parts.size(); ++p) triple[p] = intField(parts[p]);
        if (triple[0] == USAGE_NONE) continue;
        uses.push_back(ItemUse{triple[0], triple[1], triple[2]});
    }

    // The literal word "null" stands for no address and becomes an empty Value; other text is
    // passed on as it is.
    auto address = [](const std::string& text) { return text == "null" ? eng::Value() : eng::Value(text); };
    auto item = std::make_shared<Item>();
    item->setData(intField(field(0)), field(1), description, intField(field(3)), address(field(4)),
                  address(field(5)), std::move(uses), intField(field(6)), intField(field(7)), orderX,
                  aDisplayOrderY, realField(field(8)), realField(field(9)), realField(field(10)));
    return item;
}

std::vector<std::shared_ptr<Item>> ItemsManager::readItemsFile(const std::string& aText) {
    std::vector<std::shared_ptr<Item>> items;
    const std::string text = Compressor::UnCompress(aText);
    // Text went in but nothing came out, so the unpacking failed and is reported. An empty input
    // gives an empty list without a message.
    if (text.empty()) {
        if (!aText.empty()) eng::trace("Items file unreadable: the item catalogue is empty");
        return items;
    }
    // A record whose description field lacks the second display order keeps the one read before.
    std::int32_t displayOrderY = 0;
    for (const auto& part : split(text, '|')) {
        if (part.empty()) continue;
        items.push_back(readRecord(part, displayOrderY));
    }
    // Sorting has to wait until all records are read, because the carried display order depends on
    // file order. The sort is stable, so records sharing an id keep their file order and getItem
    // finds the earlier one.
    std::stable_sort(items.begin(), items.end(),
                     [](const std::shared_ptr<Item>& a, const std::shared_ptr<Item>& b) { return a->id < b->id; });
    return items;
}

// The new list is complete before it replaces the old one. Items still held elsewhere live on
// through their shared pointers but no longer belong to the catalogue.
void ItemsManager::itemsData(const std::string& aText) { _items = readItemsFile(aText); }

// Walks the list without relying on id order, since addBlankItem may append any id at the end.
// Gives the first match, or null for an unknown id.
std::shared_ptr<Item> ItemsManager::getItem(std::int32_t aId) const {
    for (const auto& item : _items)
        if (item->id == aId) return item;
    return nullptr;
}

// An item is listed once however many of its uses match, and the result keeps catalogue order.
std::vector<std::shared_ptr<Item>> ItemsManager::getItemsWithUses(const std::vector<std::int32_t>& aUses,
                                                                  bool aPurchasableOnly) const {
    std::vector<std::shared_ptr<Item>> out;
    for (const auto& item : _items)
        if (item->hasUses(aUses) && (!aPurchasableOnly || item->purchasable())) out.push_back(item);
    return out;
}

// The use groups are not exclusive: an item with both a food use and a bait use appears here and
// in getUserUseItems.
std::vector<std::shared_ptr<Item>> ItemsManager::getCreatureUseItems(bool aPurchasableOnly) const {
    return getItemsWithUses({USAGE_RESTOREHEALTH, USAGE_INCREASELEVEL, USAGE_REVIVE, USAGE_EVOLVECREATURE,
                             USAGE_RESTOREPP, USAGE_HEALSTATUSEFFECT, USAGE_FOOD},
                            aPurchasableOnly);
}

std::vector<std::shared_ptr<Item>> ItemsManager::getUserUseItems(bool aPurchasableOnly) const {
    return getItemsWithUses({USAGE_BAIT, USAGE_REPELCREATURES, USAGE_CRYSTAL}, aPurchasableOnly);
}

std::vector<std::shared_ptr<Item>> ItemsManager::getOtherUseItems(bool aPurchasableOnly) const {
    return getItemsWithUses({USAGE_CERTIFICATE}, aPurchasableOnly);
}

std::vector<std::shared_ptr<Item>> ItemsManager::getAllPurchaseableItems() const {
    std::vector<std::shared_ptr<Item>> out;
    for (const auto& item : _items)
        if (item->purchasable()) out.push_back(item);
    return out;
}

std::shared_ptr<Item> ItemsManager::getItemWithUseAndStrength(std::int32_t aUseType, std::int32_t aStrength) const {
    for (const auto& item : _items) {
        if (!item->hasUses({aUseType})) continue;
        const auto& uses = item->uses();
        // hasUses also accepts type 0 for an item with an empty list, so front() needs this check.
        if (uses.empty()) continue;
        const auto& first = uses.front();
        // Strength sits in usage A for repels and in usage B for the other types. A repel whose
        // first use is {8, 50, 2} is found with strength 50, not 2.
        const std::int32_t value = aUseType == USAGE_REPELCREATURES ? first.usageA : first.usageB;
        if (value == aStrength) return item;
    }
    return nullptr;
}

// The item goes to the end without a new sort or a check for its id. If the id is already present,
// getItem keeps giving the earlier item.
void ItemsManager::addBlankItem(std::shared_ptr<Item> aItem) {
    if (aItem) _items.push_back(std::move(aItem));
}

// Matches the object itself, not its id, so another Item with the same id is not removed. Does
// nothing when the object is not in the list.
void ItemsManager::deleteItem(const std::shared_ptr<Item>& aItem) {
    auto it = std::find(_items.begin(), _items.end(), aItem);
    if (it != _items.end()) _items.erase(it);
}

void ItemsManager::addBuiltIn(std::int32_t aId, const std::string& aCloseUpClass, const std::string& aIsoViewClass) {
    builtInDisplays.push_back(BuiltInDisplay{aId, aCloseUpClass, aIsoViewClass});
}

int ItemsManager::nullAllItems() {
    for (const auto& item : _items) item->cleanCloseUp();
    return 0;
}

// ---- picture table ------------------------------------------------------------------------------

const std::vector<std::pair<std::int32_t, std::string>>& ItemsManager::pictureTable() {
    static const std::vector<std::pair<std::int32_t, std::string>> table = [] {
        std::vector<std::pair<std::int32_t, std::string>> t;
        // Ids follow from position: "apple" is 50, "battery" 51. A name inserted in the middle
        // shifts the ids of all names after it in that range, so new names belong at the end.
        auto range = [&t](std::int32_t first, const std::string& prefix, std::initializer_list<const char*> names) {
            std::int32_t id = first;
            for (const char* n : names) t.emplace_back(id++, prefix + n);
        };
        range(1, "item_potion_", {"evostonepremium", "levelboost", "repel", "repelgreater", "repellight",
                                  "repelultimate", "talentpointboost"});
        range(50, "item_food_", {"apple", "battery", "bomb", "cake", "candyfloss", "chili", "chocolate",
                                 "copperball", "energydrink", "fish", "icecream", "icecube", "icelolly",
                                 "magma", "orange", "seaweed", "seeds", "shrimp", "starsweet", "sweet",
                                 "tomato"});
        // These 25 names fill ids 100 to 124, the same span isCataloguePicture tests; the two must
        // change together.
        range(100, "item_", {"potion1", "potion2", "potion3", "potion4", "energy1", "energy2", "energy3",
                             "energy4", "repel1", "repel2", "repel3", "repel4", "xpboost1", "xpboost2",
                             "xpboost3", "xpboost4", "xpshare1", "xpshare2", "xpshare3", "xpshare4",
                             "agilityboost", "attackboost", "defenceboost", "speedboost", "statusheal1"});
        range(500, "item_crystals_", {"advanced", "air", "airadvanced", "arcane", "arcaneadvanced", "basic",
                                      "earth", "earthadvanced", "electric", "electricadvanced", "fire",
                                      "fireadvanced", "ice", "iceadvanced", "mega", "super", "ultra", "water",
                                      "wateradvanced"});
        range(1000, "item_quest_", {"ash", "chibchibfeathers", "coralhorns", "dynamite", "electricalguage",
                                    "feathers1", "feathers2", "hat", "icesilk", "parcel", "seeds", "shovel",
                                    "waterbucket", "wateringcan"});
        range(2000, "item_badges_", {"airbadges", "arcane", "earthbadge", "electric", "waterbadge", "firebadge",
                                     "icebadge"});
        return t;
    }();
    return table;
}

// Ids in the gaps between the ranges, such as 8 to 49, give an empty name, which getBitmapClass
// turns into an empty type.
std::string ItemsManager::pictureKeyFor(std::int32_t aDisplayID) {
    for (const auto& [id, key] : pictureTable())
        if (id == aDisplayID) return key;
    return "";
}

AssetClass ItemsManager::getBitmapClass(std::int32_t aDisplayID) {
    const std::string key = pictureKeyFor(aDisplayID);
    if (key.empty()) return {};
    if (!isCataloguePicture(aDisplayID)) return Assets::getBitmapClass(key);
    // The catalogue's own pictures lie beside the registry's, under names from the fixed table.
    return AssetClass::ofBitmap(key, [key]() -> std::shared_ptr<Bitmap> {
        // The key is captured by value because the factory outlives this call.
        const auto path = Assets::root() / "items" / (key + ".png");
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const std::string data = bytes.str();
        // A file that cannot be opened leaves the stream failed; one that opens but holds no bytes
        // is caught by the second test.
        if (!in || data.empty()) {
            eng::trace("Items: cannot read the picture " + key);
            return nullptr;
        }
        // SDL_RWFromConstMem does not copy the bytes, so data must stay alive until the image is
        // decoded.
        SDL_Surface* s = eng::imgLoadRw(SDL_RWFromConstMem(data.data(), static_cast<int>(data.size())), 1);
        if (!s) {
            eng::trace("Items: broken picture " + key + ": " + SDL_GetError());
            return nullptr;
        }
        return std::make_shared<Bitmap>(s);
    });
}

std::shared_ptr<Bitmap> ItemsManager::getBitmap(std::int32_t aDisplayID) {
    // Ids 100 to 124 end here, before a factory is made, although getBitmapClass does have
    // pictures for them.
    if (isCataloguePicture(aDisplayID)) return nullptr;
    AssetClass picture = getBitmapClass(aDisplayID);
    return picture ? picture.makeBitmap() : nullptr;
}
