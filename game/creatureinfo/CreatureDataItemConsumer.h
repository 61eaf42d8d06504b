#pragma once
// Item layer: applying an item from the bag to the creature.
#include <memory>
#include <vector>

#include "creatureinfo/CreatureCatchable.h"
#include "inventory/IItemConsumer.h"
#include "inventory/Item.h"

class CreatureDataItemConsumer : public CreatureCatchable, public IItemConsumer {
public:
    // Applies every use of the item that fits and answers whether any took effect; the caller
    // takes the item out of the bag. The bag is not used.
    bool consumeItem(const std::shared_ptr<Item>& aItem, PlayerInventory* aInventory) override;

    bool reviveCreature();
    bool evolveCreatureFromItem(const std::vector<ItemUseData>& aEvolveData);
    bool doIncreaseLevelsFromItem(int aLevels);
    bool healStatusEffects(const std::vector<ItemUseData>& aCureData);
};
