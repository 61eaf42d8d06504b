#include "events/PlayerEvent.h"

PlayerEvent::PlayerEvent(const std::string& aType, bool aBubbles, bool aCancelable, eng::ValueMap aParams)
    : eng::Event(aType, std::move(aParams)), bubbles(aBubbles), cancelable(aCancelable) {}
