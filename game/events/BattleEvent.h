#pragma once
// An event of a battle (type "bt_..." or "be_..."), with a free params record whose keys depend
// on the type. Creature records, side views, battle parties, sides, the engine and the HUD send
// them.
#include <string>

#include "engine/core/EventDispatcher.h"

class BattleEvent : public eng::Event {
public:
    BattleEvent(std::string aType, bool aBubbles = true, bool aCancelable = false, eng::ValueMap aParams = {});

    bool bubbles;
    bool cancelable;

    static const std::string BATTLE_COMPLETE;                  // "bt_complete" {success} or {escape}
    static const std::string BATTLE_NEW_CREATURE;              // "bt_new_creature" {c, f, entityID | index}
    static const std::string ENTITY_DEFEATED;                  // "bt_entity_defeated"
    static const std::string TEAM_DEFEATED;                    // "bt_team_defeated"
    static const std::string MOVE_QUEUE_COMPLETED;             // "bt_move_queue_completed"
    static const std::string BATTLE_XP_AWARD_COMPLETE;         // "bt_xp_award_complete"
    static const std::string ENTITY_MOVES_IN_PROGRESS_CHANGE;  // "bt_entity_moves_progress_change" {inProgress}
    static const std::string PLAYER_READY_FOR_NEXT_TURN;       // "bt_player_ready_for_next_turn"
    static const std::string BATTLE_LOST;                      // "bt_lost"
    static const std::string ENTITY_LOG_EVENT;                 // "bt_entity_log_event" {text}
    static const std::string CREATURES_LOADED;                 // "bt_creatures_loaded"
    static const std::string LOCAL_PLAYER_MOVE_SET;            // "bt_localplayer_move"
    static const std::string BATTLE_QUEUE_START;               // "bt_queue_start"
    static const std::string BATTLE_ESCAPE;                    // "be_battleescape"
    static const std::string BATTLE_COMPLETE_INTERNAL;         // "be_complete_internal" {success}
    static const std::string BATTLE_NEW_CREATURE_GOING_OUT;    // "be_new_creature_out"
};
