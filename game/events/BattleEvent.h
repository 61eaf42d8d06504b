#pragma once
// An event of a battle (type "bt_..." or "be_..."). Creature records send "bt_entity_log_event"
// with a `text` for the battle log.
#include <string>

#include "engine/core/EventDispatcher.h"

class BattleEvent : public eng::Event {
public:
    BattleEvent(std::string aType, bool aBubbles = false, bool aCancelable = false, eng::ValueMap aParams = {});

    bool bubbles;
    bool cancelable;

    static const std::string ENTITY_LOG_EVENT;  // "bt_entity_log_event"
};
