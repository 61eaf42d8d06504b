#pragma once
// The item catalogue, built once at start-up from the packed items file and alive for the whole
// run (`ref`). Look-ups by id, by use type and by strength; the picture table of display ids.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "inventory/Item.h"
#include "utils/media/AssetClass.h"

class ItemsManager : public eng::EventDispatcher {
public:
    static constexpr std::int32_t WEARABLE_SHOES = 1;

    static constexpr std::int32_t USAGE_NONE = 0;
    static constexpr std::int32_t USAGE_RESTOREHEALTH = 1;
    static constexpr std::int32_t USAGE_INCREASELEVEL = 2;
    static constexpr std::int32_t USAGE_REVIVE = 3;
    static constexpr std::int32_t USAGE_BAIT = 4;
    static constexpr std::int32_t USAGE_RAISESTAT = 5;
    static constexpr std::int32_t USAGE_HOLDRAISESTAT = 6;
    static constexpr std::int32_t USAGE_HOLDRAISEPOWER = 7;
    static constexpr std::int32_t USAGE_REPELCREATURES = 8;
    static constexpr std::int32_t USAGE_EVOLVECREATURE = 9;
    static constexpr std::int32_t USAGE_RESTOREPP = 10;
    static constexpr std::int32_t USAGE_HEALSTATUSEFFECT = 11;
    static constexpr std::int32_t USAGE_WEARABLE = 12;
    static constexpr std::int32_t USAGE_CRYSTAL = 13;
    static constexpr std::int32_t USAGE_RANCHVIEWDECO = 14;
    static constexpr std::int32_t USAGE_CERTIFICATE = 15;
    static constexpr std::int32_t USAGE_FOOD = 16;
    static constexpr std::int32_t USAGE_RANCH_PLAY = 17;
    static constexpr std::int32_t USAGE_BOOSTXP = 18;
    static constexpr std::int32_t USAGE_XPSHARE = 19;
    static constexpr std::int32_t USAGE_MONSTER = 20;

    // The catalogue of the run: set by the first construction, cleared when that one is destroyed.
    static ItemsManager* ref;

    // The first construction becomes `ref` and fills the catalogue from the packed items file.
    // Later constructions do nothing.
    ItemsManager();
    ~ItemsManager() override;
    ItemsManager(const ItemsManager&) = delete;
    ItemsManager& operator=(const ItemsManager&) = delete;

    // Reads an items file text into the catalogue, replacing what it held.
    void itemsData(const std::string& aText);
    // Reads the packed items file from the resource registry.
    void loadFromServer();
    // The items of an items file text, sorted by id.
    static std::vector<std::shared_ptr<Item>> readItemsFile(const std::string& aText);
    // Reads one packed item record. aDisplayOrderY carries the second display order from record to
    // record: a description field without it keeps the value read before.
    static std::shared_ptr<Item> readRecord(const std::string& aPacked, std::int32_t& aDisplayOrderY);

    std::shared_ptr<Item> getItem(std::int32_t aId) const;
    std::vector<std::shared_ptr<Item>> getAllItems() const { return _items; }
    std::vector<std::shared_ptr<Item>> getItemsWithUses(const std::vector<std::int32_t>& aUses,
                                                        bool aPurchasableOnly) const;
    std::vector<std::shared_ptr<Item>> getCreatureUseItems(bool aPurchasableOnly) const;
    std::vector<std::shared_ptr<Item>> getUserUseItems(bool aPurchasableOnly) const;
    std::vector<std::shared_ptr<Item>> getOtherUseItems(bool aPurchasableOnly) const;
    std::vector<std::shared_ptr<Item>> getAllPurchaseableItems() const;
    std::shared_ptr<Item> getItemWithUseAndStrength(std::int32_t aUseType, std::int32_t aStrength) const;

    void addBlankItem(std::shared_ptr<Item> aItem);
    void deleteItem(const std::shared_ptr<Item>& aItem);

    // Records that nothing reads; kept for authoring.
    struct BuiltInDisplay {
        std::int32_t id;
        std::string closeUpClass;
        std::string isoViewClass;
    };
    std::vector<BuiltInDisplay> builtInDisplays;
    void addBuiltIn(std::int32_t aId, const std::string& aCloseUpClass, const std::string& aIsoViewClass);

    // Picture table: the picture name of a display id, "" when the table has none for it.
    static std::string pictureKeyFor(std::int32_t aDisplayID);
    // True for the display ids 100 to 124, whose pictures the catalogue holds itself.
    static bool isCataloguePicture(std::int32_t aDisplayID) { return aDisplayID >= 100 && aDisplayID <= 124; }
    // Every picture name of the table, in display id order (tools and checks walk it).
    static const std::vector<std::pair<std::int32_t, std::string>>& pictureTable();

    // The picture of a display id as a factory type, or an empty AssetClass when the table has
    // none (or the registry holds no picture under its name, as for display ids 3 to 6).
    static AssetClass getBitmapClass(std::int32_t aDisplayID);
    // A plain bitmap of that picture, for every range but 100 to 124; null when there is none.
    static std::shared_ptr<Bitmap> getBitmap(std::int32_t aDisplayID);

    // Forgets every item's held picture; reads as 0.
    int nullAllItems();

private:
    std::vector<std::shared_ptr<Item>> _items;
    bool _registered = false;
};
