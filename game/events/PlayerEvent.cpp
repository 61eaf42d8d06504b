/*
 * Hands type and params to eng::Event; the flags and the moved NPC pointer stay here.
 */
#include "events/PlayerEvent.h"

PlayerEvent::PlayerEvent(const std::string& aType, bool aBubbles, bool aCancelable, eng::ValueMap aParams,
                         std::shared_ptr<NPC> aNPC)
    : eng::Event(aType, std::move(aParams)), bubbles(aBubbles), cancelable(aCancelable), relevantNPC(std::move(aNPC)) {}
