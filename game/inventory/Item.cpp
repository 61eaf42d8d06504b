/*
 * Holds one item's data and answers what it can be used for, how it is written as text and which
 * texture shows it. setData() or setUses() fills the list of uses, each a type with two numbers,
 * and the typed getters read it through firstUse() or allUses(). toString() packs the fields and
 * the uses into compressed text. closeUp() finds or makes the texture; for an item without a
 * display id it keeps the result in _heldCloseUp until cleanCloseUp() lets go of it.
 */
#include "inventory/Item.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Num.h"
#include "engine/scene/Sprite.h"
#include "library/CreatureLibrary.h"
#include "utils/media/AssetClass.h"
#include "inventory/ItemsManager.h"
#include "utils/base/Compressor.h"

void Item::setData(std::int32_t aId, const std::string& aName, const std::string& aDescription,
                   std::int32_t aDisplayID, const eng::Value& aIsoView, const eng::Value& aCloseUp,
                   std::vector<ItemUse> aUses, std::int32_t aSoftPrice, std::int32_t aPremiumPrice,
                   std::int32_t aDisplayOrderX, std::int32_t aDisplayOrderY, double aRed,
                   double aGreen, double aBlue) {
    id = aId;
    name = aName;
    description = aDescription;
    displayID = aDisplayID;
    // A string is kept as an address and anything else that is not null as the view itself. Null
    // changes neither field, so filling an item again does not clear its earlier view.
    if (aIsoView.isString()) isoViewURL = aIsoView.asString();
    else if (!aIsoView.isNull()) isoView = aIsoView;
    if (aCloseUp.isString()) closeUpURL = aCloseUp.asString();
    else if (auto texture = aCloseUp.asObject<eng::Texture>()) _heldCloseUp = texture;
    // This makes the list present even when aUses is empty. hasUses() treats such an item
    // differently from one whose list was never set.
    _uses = std::move(aUses);
    softPrice = aSoftPrice;
    premiumPrice = aPremiumPrice;
    displayOrderX = aDisplayOrderX;
    displayOrderY = aDisplayOrderY;
    redOffset = aRed;
    greenOffset = aGreen;
    blueOffset = aBlue;
}

const std::vector<ItemUse>& Item::uses() const {
    static const std::vector<ItemUse> none;
    return _uses ? *_uses : none;
}

// Grows the list until aIndex fits: setUses(2, ...) on an item without a list leaves three
// entries, the first two with default values.
void Item::setUses(std::size_t aIndex, std::int32_t aType, std::int32_t aUsageA, std::int32_t aUsageB) {
    if (!_uses) _uses.emplace();
    if (_uses->size() <= aIndex) _uses->resize(aIndex + 1);
    (*_uses)[aIndex] = ItemUse{aType, aUsageA, aUsageB};
}

// Not const, because a read well past the end pads the list: with one entry, getUse(3) grows it to
// three and still answers a default use.
ItemUse Item::getUse(std::size_t aIndex) {
    if (!_uses) return ItemUse{};  // a coin reward has no uses list and gets none
    if (_uses->size() < aIndex) _uses->resize(aIndex);
    if (aIndex >= _uses->size()) return ItemUse{};
    return (*_uses)[aIndex];
}

bool Item::hasUses(const std::vector<std::int32_t>& aTypes) const {
    if (!_uses || aTypes.empty()) return false;
    // A 0 at the front of aTypes also asks for items whose list is present but empty. In any later
    // place it does not have this meaning.
    if (aTypes.front() == 0 && _uses->empty()) return true;
    for (const auto& use : *_uses) {
        if (use.empty()) continue;
        for (auto type : aTypes)
            if (use.type == type) return true;
    }
    return false;
}

// Takes the first match in list order, so the getters built on it ignore further uses of the same
// type. The pointer leads into _uses and must not be kept across setUses() or getUse(), which can
// move the entries.
const ItemUse* Item::firstUse(std::int32_t aType) const {
    if (!_uses) return nullptr;
    for (const auto& use : *_uses)
        if (use.type == aType && !use.empty()) return &use;
    return nullptr;
}

std::vector<ItemUseData> Item::allUses(std::int32_t aType) const {
    std::vector<ItemUseData> out;
    if (!_uses) return out;
    for (const auto& use : *_uses)
        if (use.type == aType && !use.empty()) out.push_back({use.usageA, use.usageB});
    return out;
}

std::int32_t Item::getRestoreHPAmount() const {
    auto u = firstUse(ItemsManager::USAGE_RESTOREHEALTH);
    // An answer of 0 can mean no such use or a use with the amount 0.
    return u ? u->usageA : 0;
}
std::int32_t Item::getRestorePPAmount() const {
    auto u = firstUse(ItemsManager::USAGE_RESTOREPP);
    return u ? u->usageA : 0;
}
std::int32_t Item::getIncreaseLevelsAmount() const {
    auto u = firstUse(ItemsManager::USAGE_INCREASELEVEL);
    return u ? u->usageA : 0;
}
bool Item::canReviveCreature(std::int32_t aKind) const {
    auto u = firstUse(ItemsManager::USAGE_REVIVE);
    // A stored kind of 0 fits every creature kind, while a stored 2 fits only aKind 2.
    return u && (u->usageA == aKind || u->usageA == 0);
}
std::optional<ItemUseData> Item::getXPBoostData() const {
    auto u = firstUse(ItemsManager::USAGE_BOOSTXP);
    if (!u) return std::nullopt;
    return ItemUseData{u->usageA, u->usageB};
}
std::optional<ItemUseData> Item::getXPShareData() const {
    auto u = firstUse(ItemsManager::USAGE_XPSHARE);
    if (!u) return std::nullopt;
    return ItemUseData{u->usageA, u->usageB};
}
std::optional<ItemUseData> Item::getBaitData() const {
    auto u = firstUse(ItemsManager::USAGE_BAIT);
    if (!u) return std::nullopt;
    return ItemUseData{u->usageA, u->usageB};
}
std::optional<CrystalData> Item::getCrystalData() const {
    auto u = firstUse(ItemsManager::USAGE_CRYSTAL);
    if (!u) return std::nullopt;
    // usageA is a percentage added to 1: 50 gives a factor of 1.5 and 0 gives 1.0. The division is
    // done in double, as 50 / 100 in integers would be 0.
    return CrystalData{1.0 + static_cast<double>(u->usageA) / 100.0, u->usageB};
}
std::int32_t Item::getMonsterShopId() const {
    auto u = firstUse(ItemsManager::USAGE_MONSTER);
    return u ? u->usageA : 0;
}

// This getter and the ones below return every matching use in list order, not just the first, and
// an empty list when there is none.
std::vector<ItemUseData> Item::getRepelData() const { return allUses(ItemsManager::USAGE_REPELCREATURES); }
std::vector<ItemUseData> Item::getEvolutionData() const { return allUses(ItemsManager::USAGE_EVOLVECREATURE); }
std::vector<ItemUseData> Item::getStatusEffectsCure() const { return allUses(ItemsManager::USAGE_HEALSTATUSEFFECT); }
std::vector<ItemUseData> Item::getFoodData() const { return allUses(ItemsManager::USAGE_FOOD); }
std::vector<ItemUseData> Item::holdEffectOnStats() const { return allUses(ItemsManager::USAGE_HOLDRAISESTAT); }
std::vector<ItemUseData> Item::holdEffectOnMovePower() const { return allUses(ItemsManager::USAGE_HOLDRAISEPOWER); }

std::string Item::useField(const ItemUse& aUse) {
    // The parts up to the last one that is not 0, each followed by "|" unless it is the last part
    // of the triple: [13, 50, 0] is "13|50|". A 0 in front of a later part is written, so that
    // the parts keep their places: [13, 0, -1] is "13|0|-1", never "13|-1".
    const std::int32_t parts[3] = {aUse.type, aUse.usageA, aUse.usageB};
    // Index of the last part that is not 0. It stays -1 when all three are 0, and the loop below
    // then adds nothing.
    int last = -1;
    for (int i = 0; i < 3; ++i)
        if (parts[i] != 0) last = i;
    std::string text;
    for (int i = 0; i <= last; ++i) {
        text += std::to_string(parts[i]);
        // The mark depends on the part's place, not on whether another part follows: [13, 0, 0]
        // gives "13|" and [13, 50, 7] gives "13|50|7".
        if (i < 2) text += "|";
    }
    return Compressor::Compress(text);
}

std::string Item::toString() const {
    auto address = [](const std::string& url) { return url.empty() ? std::string("null") : url; };
    std::string text = std::to_string(id) + "|" + name + "|" + description + "/" +
                       std::to_string(displayOrderX) + "/" + std::to_string(displayOrderY) + "|" +
                       std::to_string(displayID) + "|" + address(isoViewURL) + "|" +
                       address(closeUpURL) + "|" + std::to_string(softPrice) + "|" +
                       std::to_string(premiumPrice) + "|" + eng::num::toShortest(redOffset) + "|" +
                       eng::num::toShortest(greenOffset) + "|" + eng::num::toShortest(blueOffset);
    // An item without uses still gets a closing "|". Each use is compressed by itself in
    // useField() and then again with the whole text, so a reader has to undo the outer layer
    // first.
    if (uses().empty()) {
        text += "|";
    } else {
        for (const auto& use : uses()) text += "|" + useField(use);
    }
    return Compressor::Compress(text);
}

std::shared_ptr<CreatureLibraryData> Item::getMonsterShop() const {
    const std::int32_t species = getMonsterShopId();
    // The id alone cannot tell, since getMonsterShopId() answers 0 for an item without a monster
    // use as well.
    if (!firstUse(ItemsManager::USAGE_MONSTER) || !CreatureLibrary::ref) return nullptr;
    auto record = CreatureLibrary::ref->getCreature(species);
    // The library answers its placeholder for a species it lacks.
    return record && record->id == species ? record : nullptr;
}

// With a display id the texture lives in the engine's registry under a name such as "item34", so
// items with the same display id share it and only the first request makes it. Without one, the
// order is the texture already held, then the species' side view for a monster item, then the coin
// for an item with a soft price. The answer can be null, for one when no engine is running.
std::shared_ptr<eng::Texture> Item::closeUp() {
    if (displayID != 0) {
        eng::Engine* engine = eng::Engine::current();
        if (!engine) return nullptr;
        auto& registry = engine->textures();
        const std::string textureId = "item" + std::to_string(displayID);
        if (auto texture = registry.get(textureId)) return texture;
        try {
            AssetClass picture = ItemsManager::getBitmapClass(displayID);
            if (!picture) return nullptr;
            auto bitmap = picture.makeBitmap();
            // Caught just below and traced, so the caller gets null here as it does for a missing
            // picture.
            if (!bitmap) throw std::runtime_error("the picture of display id " + std::to_string(displayID) + " cannot be read");
            return registry.createFromSurface(textureId, bitmap->copyPixels(), true);
        } catch (const std::exception& e) {
            eng::trace(std::string("Error creating texture: ") + e.what());
            return nullptr;
        }
    }
    if (_heldCloseUp && !_heldCloseUp->disposed()) return _heldCloseUp;
    if (firstUse(ItemsManager::USAGE_MONSTER)) {
        if (auto species = getMonsterShop()) {
            _heldCloseUp = species->sideViewClass();
            _heldIsShared = false;
        }
        return _heldCloseUp;
    }
    if (softPrice != 0) {
        if (eng::Engine* engine = eng::Engine::current()) {
            _heldCloseUp = engine->textures().get("icon_coin");
            // The coin belongs to the registry and is not this item's own, so the mark keeps
            // cleanCloseUp() from disposing it.
            _heldIsShared = true;
        }
        return _heldCloseUp;
    }
    return nullptr;
}

std::shared_ptr<Bitmap> Item::closeUpBmp() {
    // Answers only for an item that has a display id and holds no texture; all others get null.
    if (_heldCloseUp || displayID == 0) return nullptr;
    return ItemsManager::getBitmap(displayID);
}

std::shared_ptr<eng::Sprite> Item::makeSprite() { return eng::Sprite::create(closeUp()); }

void Item::cleanCloseUp() {
    // A texture is disposed only if it is not shared and its use count is 0; the item's own
    // reference is dropped either way. Textures made for a display id are not held here and stay
    // in the registry.
    if (_heldCloseUp && !_heldIsShared && _heldCloseUp->useCount() == 0) {
        if (eng::Engine* engine = eng::Engine::current()) engine->textures().dispose(_heldCloseUp);
    }
    _heldCloseUp.reset();
    _heldIsShared = false;
}
