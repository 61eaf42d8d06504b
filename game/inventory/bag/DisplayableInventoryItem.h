#pragma once
// One slot of the bag screen's grid: the item holder picture with an item's close-up at its
// centre, or with the store icon for the store shortcut (no item, slot index -1). The screen
// positions and attaches `node()`; a tap on it calls the tap callback with the slot.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/scene/Sprite.h"
#include "inventory/IItemConsumer.h"

class Item;
class PlayerInventory;

class DisplayableInventoryItem : public IItemConsumer {
public:
    using TapCallback = std::function<void(DisplayableInventoryItem& aSlot)>;
    // The largest side of an item picture in the holder.
    static constexpr double PICTURE_FIT = 64;

    DisplayableInventoryItem(std::shared_ptr<Item> aItem, PlayerInventory* aInventory, std::int32_t aSlotIndex,
                             TapCallback aOnTap, bool aFiltered = false);
    ~DisplayableInventoryItem() override;
    DisplayableInventoryItem(const DisplayableInventoryItem&) = delete;
    DisplayableInventoryItem& operator=(const DisplayableInventoryItem&) = delete;

    // The frame; null once cleaned up.
    eng::SpritePtr node() const { return _frame; }
    eng::SpritePtr picture() const { return _picture; }
    // The slot's item, null for the store shortcut.
    const std::shared_ptr<Item>& item() const { return _item; }
    std::int32_t slotIndex() const { return _slotIndex; }
    bool filtered() const { return _filtered; }
    void target(std::shared_ptr<IItemConsumer> aTarget) { _target = std::move(aTarget); }
    const std::shared_ptr<IItemConsumer>& target() const { return _target; }

    // The item's display order (0 for the store shortcut); the screen does not read it.
    std::int32_t displayOrder = 0;

    // A slot never takes an item: a whole-bag slot moves the given item into its own place in the
    // bag; a slot of a filtered page only puts its picture back at its centre. Always false.
    bool consumeItem(const std::shared_ptr<Item>& aItem, PlayerInventory* aInventory) override;

    // Removes the frame and the picture without disposing their textures; forgets item, bag and
    // target. A second call does nothing.
    void cleanUp();

private:
    std::shared_ptr<Item> _item;
    PlayerInventory* _inventory = nullptr;
    std::int32_t _slotIndex = -1;
    TapCallback _onTap;
    bool _filtered = false;
    std::shared_ptr<IItemConsumer> _target;
    eng::SpritePtr _frame;
    eng::SpritePtr _picture;
};
