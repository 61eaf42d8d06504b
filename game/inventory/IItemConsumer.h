#pragma once
// Anything an item can be used on: a creature record, a creature's battle side view, a bag slot.
// `consumeItem` answers whether the item took effect on this target. The target never takes the
// item out of the bag: on true the caller removes one of it.
#include <memory>

class Item;
class PlayerInventory;

class IItemConsumer {
public:
    virtual ~IItemConsumer() = default;
    // aInventory is the player's bag; it may be null where no bag is at hand (most targets ignore it).
    virtual bool consumeItem(const std::shared_ptr<Item>& aItem, PlayerInventory* aInventory) = 0;
};
