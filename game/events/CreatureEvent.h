/*
 * Declares an event that carries a type string and a params record in its eng::Event base and adds
 * two flags. A sender picks one of the constants as the type, and a receiver tells events apart by
 * that string.
 */
#pragma once
// An event of a creature record (type "ce_..."), also relayed by the side views and battle parties.
#include <string>

#include "engine/core/EventDispatcher.h"

class CreatureEvent : public eng::Event {
public:
    // Only the type is required; by default the event bubbles, cannot be cancelled and has empty
    // params. The constructor is not explicit, so a std::string can turn into an event where one
    // is expected.
    CreatureEvent(std::string aType, bool aBubbles = true, bool aCancelable = false, eng::ValueMap aParams = {});

    bool bubbles;
    bool cancelable;

    // Only declared here, with the text in the .cpp file, so these cannot serve as compile-time
    // constants.
    static const std::string CREATURE_HEALTH_CHANGE;
    static const std::string CREATURE_FAINT_STARTED;
    static const std::string CREATURE_FAINT;
    static const std::string CREATURE_ENERGY_CHANGE;
    static const std::string CREATURE_RESISTANCE_CHANGE;
    // This name and the next differ by a single underscore, and mixing them up still compiles.
    static const std::string CREATURE_STATUS_CHANGE;      // a busy flag was cleared
    static const std::string CREATURE_STATUSCHANGE;       // the status bits changed
    static const std::string CREATURE_REST_STATUS_CHANGE;
    static const std::string CREATURE_CHANGE;             // a saved value changed
    static const std::string CREATURE_XP_CHANGE_START;
    static const std::string CREATURE_XP_CHANGE;
    static const std::string CREATURE_LEVEL_UP;
    static const std::string CREATURE_EVOLVING;
    static const std::string CREATURE_EVOLVED;
    static const std::string CREATURE_LEARNT_MOVE;
    static const std::string CREATURE_TALENTS_CHANGE;
    static const std::string SET_MOVE;
    static const std::string PERFORM_MOVE;
    static const std::string DO_MOVE;
    static const std::string CREATURE_DO_CONFUSED;
    static const std::string CREATURE_DO_ASLEEP;
    static const std::string CREATURE_DO_FROZEN;
    static const std::string CREATURE_DO_PARALYZED;
    static const std::string CREATURE_DO_POISONED;
    static const std::string CREATURE_DO_BURNED;
    static const std::string CREATURE_DO_SEEDED;
    static const std::string CREATURE_DO_STAT_RAISE;
    static const std::string CREATURE_DO_STAT_FALL;
    static const std::string CREATURE_CAUGHT;
};
