#pragma once
// The player record's event: a type beginning "pe_" and a free params record.
// (The player record adds its event types here; the quests raise "pe_on_quest_failed" and
// "pe_on_quests_changed".)
#include <string>

#include "engine/core/EventDispatcher.h"

class PlayerEvent : public eng::Event {
public:
    static constexpr const char* ON_QUEST_FAILED = "pe_on_quest_failed";
    static constexpr const char* ON_QUESTS_CHANGED = "pe_on_quests_changed";

    explicit PlayerEvent(const std::string& aType, bool aBubbles = true, bool aCancelable = false,
                         eng::ValueMap aParams = {});

    bool bubbles;
    bool cancelable;
};
