#pragma once
// The bag: the items the player carries, as (item id, count) pairs in the order each id first
// entered. Names, prices and uses come from the catalogue (ItemsManager). Every change raises
// "inv_changed" (InventoryEvent); reading a save string raises none.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EventDispatcher.h"

class Item;
class CreatureData;

struct InventoryPair {
    std::int32_t itemID = 0;
    std::int32_t count = 0;
    bool operator==(const InventoryPair&) const = default;
};

class PlayerInventory : public eng::EventDispatcher {
public:
    static constexpr std::int32_t MAX_PAIRS = 2147483647;
    // The bag save string reads at most this many pieces.
    static constexpr std::size_t MAX_SAVE_PIECES = 1000;

    // Bundle ids and what each adds, in order (item id, count).
    static const std::vector<std::pair<std::int32_t, std::vector<InventoryPair>>>& bundles();

    // Where monster items go: `addCreature` of the current player record, appending the new
    // creature (owned by the player, level 5) behind the roster's last slot. The player record
    // sets it when it is built and clears it in its clean-up; while it is unset there is no roster
    // and monster items cannot be received.
    using AddCreatureHook = std::function<void(std::shared_ptr<CreatureData> aCreature)>;
    static AddCreatureHook addCreatureToRoster;
    // Makes a creature record owned by the player (species, level); the player record sets it
    // beside addCreatureToRoster and clears it with it. The bag stands below the creature records
    // and makes none itself.
    using MakeCreatureHook = std::function<std::shared_ptr<CreatureData>(std::int32_t aSpecies, std::int32_t aLevel)>;
    static MakeCreatureHook makeCreature;
    // Makes the creature a monster item stands for (owner 1, the item's species, level 5), or null
    // when the species library lacks the species or no creature maker is set.
    static std::shared_ptr<CreatureData> makeMonsterCreature(const Item& aItem);

    bool addItem(std::int32_t aItemID, std::int32_t aAmount = 1, bool aForce = false,
                 bool aDoTriggerEvent = true);
    // One of each listed item; monster items become creatures. Answers false and adds nothing
    // when any entry cannot be received.
    bool addBulkItems(const std::vector<std::shared_ptr<Item>>* aRewards);
    bool addBulkItems(const std::vector<std::shared_ptr<Item>>& aRewards) { return addBulkItems(&aRewards); }
    bool consumeItem(std::int32_t aItemID, std::int32_t aAmount = 1);

    std::int32_t hasItem(std::int32_t aItemID);
    std::shared_ptr<Item> getItem(std::int32_t aItemID) const;
    std::shared_ptr<Item> getItemAt(std::int32_t aSlotIndex) const;
    std::int32_t getSlotForItem(const std::shared_ptr<Item>& aItem) const;
    std::vector<InventoryPair> getItemsWithUses(const std::vector<std::int32_t>& aUses) const;

    const std::vector<InventoryPair>& allItems() const { return _pairs; }
    std::int32_t bagSize() const { return static_cast<std::int32_t>(_pairs.size()); }
    std::int32_t emptySlots() const { return MAX_PAIRS - bagSize(); }

    bool moveItemToSlot(const std::shared_ptr<Item>& aItem, std::int32_t aSlotIndex);

    std::string compressToString() const;
    void loadFromString(const std::string& aString);

    // Hold effects (use 6 and 7) of every item held, summed by usage A: (usage A, amount).
    std::vector<std::pair<std::int32_t, std::int32_t>> combinedHoldingEffectsOnCreatureStats() const;
    std::vector<std::pair<std::int32_t, std::int32_t>> combinedHoldingEffectsOnMovePower() const;

    void cleanUp();

private:
    void changed();
    std::vector<std::pair<std::int32_t, std::int32_t>> combinedHoldEffects(std::int32_t aUseType) const;

    std::vector<InventoryPair> _pairs;
};
