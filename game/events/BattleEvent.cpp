#include "events/BattleEvent.h"

BattleEvent::BattleEvent(std::string aType, bool aBubbles, bool aCancelable, eng::ValueMap aParams)
    : eng::Event(std::move(aType), std::move(aParams)), bubbles(aBubbles), cancelable(aCancelable) {}

const std::string BattleEvent::ENTITY_LOG_EVENT = "bt_entity_log_event";
