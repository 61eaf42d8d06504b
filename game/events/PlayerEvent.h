/*
 * Declares an event made of a type string and params, both held by eng::Event, plus two flags and
 * an optional NPC. The type names are compile-time C strings written in the class, so they need no
 * definitions in the .cpp file. Some names share one text, and receivers cannot tell those apart
 * by type.
 */
#pragma once
// The player record's event: a type beginning "pe_" and a free params record. Raised on the
// record itself (PlayerData::ref); the path-finding avatar and the quests raise some of their own.
#include <memory>
#include <string>

#include "engine/core/EventDispatcher.h"

// A forward declaration is enough, since a shared_ptr member can hold a type that is still
// incomplete; this keeps the NPC header out of every file that includes this one.
class NPC;

class PlayerEvent : public eng::Event {
public:
    // These are plain pointers, so comparing two of them with == compares addresses. Compare
    // through std::string to test the text.
    static constexpr const char* NEW_ROUTE_FOUND = "pe_new_route_found";
    static constexpr const char* ROUTE_COMPLETE = "pe_route_complete";
    static constexpr const char* TILE_CHANGE = "pe_tile_change";
    static constexpr const char* ON_DOORWAY = "pe_on_doorway";
    static constexpr const char* ENTER_BATTLE = "pe_on_enter_battle";
    static constexpr const char* ACCEPT_QUEST = "pe_on_accept_quest";
    static constexpr const char* QUESTS_CHANGED = "pe_on_quests_changed";
    static constexpr const char* QUEST_COMPLETED = "pe_on_quest_completed";
    static constexpr const char* QUEST_FAILED = "pe_on_quest_failed";
    static constexpr const char* FRIENDS_CHANGED = "pe_friends_changed";
    static constexpr const char* HEADLINE_ACTION = "pe_on_headlineaction";
    static constexpr const char* CHAT_INPUT_COMPLETE = "pe_chat_input_complete";
    static constexpr const char* STATS_CHANGED = "pe_stats_changed";
    static constexpr const char* CREATURES_REORDERED = "pe_creatures_reordered";
    // Has the same text as PLAYER_OPEN_RANCH below, so the two are one event type. Changing the
    // text of only one would part senders from listeners.
    static constexpr const char* OPEN_RANCH = "pe_open_ranch";
    static constexpr const char* DATA_CHANGED = "pe_data_changed";
    static constexpr const char* REQUEST_BATTLE_VS = "pe_request_battle";
    static constexpr const char* SOFT_CURRENCY_CHANGE = "pe_softcurrencychange";
    static constexpr const char* PREMIUM_CURRENCY_CHANGE = "pe_premiumcurrencychange";
    static constexpr const char* AVATAR_CHANGED = "pe_avatarchanged";
    static constexpr const char* ENTER_FORCED_WILD_BATTLE = "pe_enter_wild_battle";
    static constexpr const char* PLAYER_OPEN_RANCH = "pe_open_ranch";
    static constexpr const char* PLAYER_STAT_WINS_CHANGE = "pe_stat_wins_change";
    static constexpr const char* PLAYER_STAT_PVP_WINS_CHANGE = "pe_stat_pvp_change";
    // The element types below add an ending to this text, so a prefix test for it would match them
    // too.
    static constexpr const char* PLAYER_STAT_CREATURES_CAUGHT_CHANGE = "pe_stat_creatures_caught";
    static constexpr const char* PLAYER_STAT_CREATURES_CAUGHT_CHANGE_WATER = "pe_stat_creatures_caught_water";
    static constexpr const char* PLAYER_STAT_CREATURES_CAUGHT_CHANGE_FIRE = "pe_stat_creatures_caught_fire";
    static constexpr const char* PLAYER_STAT_CREATURES_CAUGHT_CHANGE_AIR = "pe_stat_creatures_caught_air";
    static constexpr const char* PLAYER_STAT_CREATURES_CAUGHT_CHANGE_ICE = "pe_stat_creatures_caught_ice";
    static constexpr const char* PLAYER_STAT_CREATURES_CAUGHT_CHANGE_EARTH = "pe_stat_creatures_caught_earth";
    static constexpr const char* PLAYER_STAT_CREATURES_CAUGHT_CHANGE_ARCANE = "pe_stat_creatures_caught_arcane";
    static constexpr const char* PLAYER_STAT_CREATURES_CAUGHT_CHANGE_ELECTRIC = "pe_stat_creatures_caught_electric";
    // The three variants below add "pvp", "npc" and "wild" with no underscore, unlike the caught
    // types, so a name put together with "_" would match none of them.
    static constexpr const char* PLAYER_STAT_NEW_MAX_CONSEC_WINS = "pe_stat_consec_wins_change";
    static constexpr const char* PLAYER_STAT_NEW_MAX_CONSEC_WINS_PVP = "pe_stat_consec_wins_changepvp";
    static constexpr const char* PLAYER_STAT_NEW_MAX_CONSEC_WINS_NPC = "pe_stat_consec_wins_changenpc";
    static constexpr const char* PLAYER_STAT_NEW_MAX_CONSEC_WINS_WILD = "pe_stat_consec_wins_changewild";

    // Older names the quests use.
    static constexpr const char* ON_QUEST_FAILED = QUEST_FAILED;
    // Defined through the other constant, so both names keep the same text if it is ever changed.
    static constexpr const char* ON_QUESTS_CHANGED = QUESTS_CHANGED;

    // Explicit, so a bare string does not silently become an event. Left out, the NPC is null, and
    // a reader of relevantNPC has to check for that.
    explicit PlayerEvent(const std::string& aType, bool aBubbles = true, bool aCancelable = false,
                         eng::ValueMap aParams = {}, std::shared_ptr<NPC> aNPC = nullptr);

    // Stored as given by the constructor and open to change afterwards.
    bool bubbles;
    bool cancelable;
    // No sender fills it.
    std::shared_ptr<NPC> relevantNPC;
};
