#pragma once
// One item of the catalogue: names, prices in both currencies, picture id and the list of uses.
// Items are shared: bag slots, store boxes and battles all point at the catalogue's own objects,
// which nothing changes once the catalogue is filled.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Value.h"

class CreatureLibraryData;
class Bitmap;
namespace eng {
class Texture;
class Sprite;
}  // namespace eng

// One use of an item: use type (a USAGE_ constant of ItemsManager), usage A, usage B.
// An entry with every part 0 is an empty entry.
struct ItemUse {
    std::int32_t type = 0;
    std::int32_t usageA = 0;
    std::int32_t usageB = 0;
    bool empty() const { return type == 0 && usageA == 0 && usageB == 0; }
    bool operator==(const ItemUse&) const = default;
};

// [usage A, usage B] of one use.
using ItemUseData = std::array<std::int32_t, 2>;

// A crystal's catch data: multiplier 1 + usage A / 100, and the element it works on (-1 any).
struct CrystalData {
    double multiplier = 1;
    std::int32_t element = -1;
};

class Item {
public:
    Item() = default;

    std::int32_t id = 0;
    std::string name;
    std::string description;
    std::int32_t displayID = 0;   // picture id; 0 = none
    eng::Value isoView;           // world-view picture object, when one was given
    std::string isoViewURL;       // world-view address, when given as text
    std::string closeUpURL;       // close-up address, when given as text
    std::int32_t softPrice = 0;     // Zenthi Coins; 0 = not sold for coins
    std::int32_t premiumPrice = 0;  // Zenthi Dollars; 0 = not sold for dollars
    std::int32_t displayOrderX = 0;
    std::int32_t displayOrderY = 0;
    double redOffset = 0;
    double greenOffset = 0;
    double blueOffset = 0;

    // Fills every field. aIsoView / aCloseUp may be text (an address) or an object (a picture).
    void setData(std::int32_t aId, const std::string& aName, const std::string& aDescription,
                 std::int32_t aDisplayID, const eng::Value& aIsoView, const eng::Value& aCloseUp,
                 std::vector<ItemUse> aUses, std::int32_t aSoftPrice, std::int32_t aPremiumPrice,
                 std::int32_t aDisplayOrderX, std::int32_t aDisplayOrderY, double aRed, double aGreen,
                 double aBlue);

    // The uses list (empty when the item has none, or no list at all).
    const std::vector<ItemUse>& uses() const;
    // False for an item made without a uses list (a coin reward of a quest).
    bool hasUsesList() const { return _uses.has_value(); }

    // Pads the list with empty entries up to aIndex, then sets entry aIndex.
    void setUses(std::size_t aIndex, std::int32_t aType, std::int32_t aUsageA, std::int32_t aUsageB);
    // Pads the same way, then gives the entry; an empty entry ({0, 0, 0}) when there is none.
    ItemUse getUse(std::size_t aIndex);

    bool purchasable() const { return softPrice != 0 || premiumPrice != 0; }

    // True when any use has a type in aTypes; also true when aTypes begins with 0 and the uses list
    // is empty; false without a uses list or without types.
    bool hasUses(const std::vector<std::int32_t>& aTypes) const;

    // Getters on the first use of their type.
    std::int32_t getRestoreHPAmount() const;
    std::int32_t getRestorePPAmount() const;
    std::int32_t getIncreaseLevelsAmount() const;
    bool canReviveCreature(std::int32_t aKind) const;
    std::optional<ItemUseData> getXPBoostData() const;
    std::optional<ItemUseData> getXPShareData() const;
    std::optional<ItemUseData> getBaitData() const;
    std::optional<CrystalData> getCrystalData() const;
    // The species record named by the monster use (use 20), or null.
    std::shared_ptr<CreatureLibraryData> getMonsterShop() const;
    // Species id of the monster use, 0 when the item has none.
    std::int32_t getMonsterShopId() const;

    // "All" getters: [usage A, usage B] of every use of their type, in list order.
    std::vector<ItemUseData> getRepelData() const;
    std::vector<ItemUseData> getEvolutionData() const;
    std::vector<ItemUseData> getStatusEffectsCure() const;
    std::vector<ItemUseData> getFoodData() const;
    std::vector<ItemUseData> holdEffectOnStats() const;
    std::vector<ItemUseData> holdEffectOnMovePower() const;

    // The item's picture: the permanent texture "item" + display id when it has a display id (made
    // on first use); else a creature item's species side view; else, with a coin price, the
    // shared coin icon "icon_coin"; else none. Without a running engine there are no textures.
    std::shared_ptr<eng::Texture> closeUp();
    // A plain bitmap of the picture table, when the item holds no picture and has a display id.
    std::shared_ptr<Bitmap> closeUpBmp();
    // A new sprite node showing closeUp.
    std::shared_ptr<eng::Sprite> makeSprite();
    // Disposes the picture the item holds and forgets it. The shared coin icon is only
    // forgotten, and so is a picture a live node still shows. Registered "item" pictures stay.
    void cleanCloseUp();

    // The item record string (packed text).
    std::string toString() const;
    // One use field of the record string: the parts that are not 0, packed.
    static std::string useField(const ItemUse& aUse);

    static int isClothingItem(std::int32_t) { return 0; }

private:
    const ItemUse* firstUse(std::int32_t aType) const;
    std::vector<ItemUseData> allUses(std::int32_t aType) const;

    std::optional<std::vector<ItemUse>> _uses;
    std::shared_ptr<eng::Texture> _heldCloseUp;  // the picture the item holds for itself
    bool _heldIsShared = false;                   // the held picture is the shared coin icon
};
