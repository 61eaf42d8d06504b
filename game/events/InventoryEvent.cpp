/*
 * Hands type and params to eng::Event and keeps the two flags.
 */
#include "events/InventoryEvent.h"

InventoryEvent::InventoryEvent(const std::string& aType, bool aBubbles, bool aCancelable, eng::ValueMap aParams)
    : eng::Event(aType, std::move(aParams)), bubbles(aBubbles), cancelable(aCancelable) {}
