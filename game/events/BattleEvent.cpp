/*
 * Passes an event's type and params to eng::Event, keeps the two flags itself, and gives the type
 * names their text. Senders and listeners meet on these strings, so a change of text here reaches
 * both sides as long as they use the constants.
 */
#include "events/BattleEvent.h"

BattleEvent::BattleEvent(std::string aType, bool aBubbles, bool aCancelable, eng::ValueMap aParams)
    : eng::Event(std::move(aType), std::move(aParams)), bubbles(aBubbles), cancelable(aCancelable) {}

// These strings are filled at program start, so static initialisers in other source files must not
// rely on them being ready.
const std::string BattleEvent::BATTLE_COMPLETE = "bt_complete";
const std::string BattleEvent::BATTLE_NEW_CREATURE = "bt_new_creature";
const std::string BattleEvent::ENTITY_DEFEATED = "bt_entity_defeated";
const std::string BattleEvent::TEAM_DEFEATED = "bt_team_defeated";
const std::string BattleEvent::MOVE_QUEUE_COMPLETED = "bt_move_queue_completed";
const std::string BattleEvent::BATTLE_XP_AWARD_COMPLETE = "bt_xp_award_complete";
const std::string BattleEvent::ENTITY_MOVES_IN_PROGRESS_CHANGE = "bt_entity_moves_progress_change";
const std::string BattleEvent::PLAYER_READY_FOR_NEXT_TURN = "bt_player_ready_for_next_turn";
const std::string BattleEvent::BATTLE_LOST = "bt_lost";
const std::string BattleEvent::ENTITY_LOG_EVENT = "bt_entity_log_event";
const std::string BattleEvent::CREATURES_LOADED = "bt_creatures_loaded";
const std::string BattleEvent::LOCAL_PLAYER_MOVE_SET = "bt_localplayer_move";
const std::string BattleEvent::BATTLE_QUEUE_START = "bt_queue_start";
// This and the two below begin with "be_", so a test for the "bt_" prefix would miss them.
const std::string BattleEvent::BATTLE_ESCAPE = "be_battleescape";
const std::string BattleEvent::BATTLE_COMPLETE_INTERNAL = "be_complete_internal";
const std::string BattleEvent::BATTLE_NEW_CREATURE_GOING_OUT = "be_new_creature_out";
