#pragma once
// The bag's event. The bag sends "inv_changed" on every change it makes; its params are empty.
#include <string>

#include "engine/core/EventDispatcher.h"

class InventoryEvent : public eng::Event {
public:
    static constexpr const char* INVENTORY_CHANGED = "inv_changed";
    static constexpr const char* HARVEST_ITEM = "inv_harvest";  // never sent

    explicit InventoryEvent(const std::string& aType, bool aBubbles = true, bool aCancelable = false,
                            eng::ValueMap aParams = {});

    bool bubbles;
    bool cancelable;
};
