/*
 * Builds creature events and defines the text of their types. The type and params go into
 * eng::Event, while the two flags stay in this class. The constants are separate std::string
 * objects built at start-up, so other files' static initialisers cannot count on them.
 */
#include "events/CreatureEvent.h"

// Type and params are taken by value and moved on, so a caller that passes temporaries pays for no
// extra copy.
CreatureEvent::CreatureEvent(std::string aType, bool aBubbles, bool aCancelable, eng::ValueMap aParams)
    : eng::Event(std::move(aType), std::move(aParams)), bubbles(aBubbles), cancelable(aCancelable) {}

const std::string CreatureEvent::CREATURE_HEALTH_CHANGE = "ce_healthchange";
// Types have to be compared whole: "ce_fainted" is also the beginning of this string, so a prefix
// test would take the start of a faint for the faint itself.
const std::string CreatureEvent::CREATURE_FAINT_STARTED = "ce_fainted_started";
const std::string CreatureEvent::CREATURE_FAINT = "ce_fainted";
const std::string CreatureEvent::CREATURE_ENERGY_CHANGE = "ce_creatureenergychange";
const std::string CreatureEvent::CREATURE_RESISTANCE_CHANGE = "ce_creatureresistchange";
const std::string CreatureEvent::CREATURE_STATUS_CHANGE = "ce_statuschange";
// Differs from "ce_statuschange" in text as well as in name; giving both the same text would mix
// cleared busy flags with changed status bits.
const std::string CreatureEvent::CREATURE_STATUSCHANGE = "ce_creature_status_change";
const std::string CreatureEvent::CREATURE_REST_STATUS_CHANGE = "ce_creature_rest_status_change";
const std::string CreatureEvent::CREATURE_CHANGE = "ce_creaturechange";
const std::string CreatureEvent::CREATURE_XP_CHANGE_START = "ce_creature_xp_change_start";
const std::string CreatureEvent::CREATURE_XP_CHANGE = "ce_creaturexpchange";
const std::string CreatureEvent::CREATURE_LEVEL_UP = "ce_levelup";
const std::string CreatureEvent::CREATURE_EVOLVING = "ce_creatureevolving";
const std::string CreatureEvent::CREATURE_EVOLVED = "ce_creatureevolved";
const std::string CreatureEvent::CREATURE_LEARNT_MOVE = "ce_creature_learnt_move";
const std::string CreatureEvent::CREATURE_TALENTS_CHANGE = "ce_creature_talentschanged";
const std::string CreatureEvent::SET_MOVE = "ce_setmove";
const std::string CreatureEvent::PERFORM_MOVE = "ce_performmove";
const std::string CreatureEvent::DO_MOVE = "ce_domove";
const std::string CreatureEvent::CREATURE_DO_CONFUSED = "ce_creature_do_confused_anim";
const std::string CreatureEvent::CREATURE_DO_ASLEEP = "ce_creature_do_asleep_anim";
const std::string CreatureEvent::CREATURE_DO_FROZEN = "ce_creature_do_frozen_anim";
const std::string CreatureEvent::CREATURE_DO_PARALYZED = "ce_creature_do_paralyzed_anim";
const std::string CreatureEvent::CREATURE_DO_POISONED = "ce_creature_do_poisoned_anim";
const std::string CreatureEvent::CREATURE_DO_BURNED = "ce_creature_do_burned_anim";
const std::string CreatureEvent::CREATURE_DO_SEEDED = "ce_creature_do_seeded_anim";
// The two stat types lack the "_anim" ending of the seven above, so that ending does not pick out
// all the CREATURE_DO types.
const std::string CreatureEvent::CREATURE_DO_STAT_RAISE = "ce_creature_do_stat_raise";
const std::string CreatureEvent::CREATURE_DO_STAT_FALL = "ce_creature_do_stat_fall";
const std::string CreatureEvent::CREATURE_CAUGHT = "ce_creaturecaught";
