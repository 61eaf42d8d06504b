#pragma once
// One objective of a quest: what the player must catch, find, defeat, hold or deliver, and where
// its quest arrow points. The meaning of `value` and `amount` depends on the kind (`type`).
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Num.h"

struct QuestObjective {
    std::int32_t type = 0;
    // The species, item or NPC id the kind names.
    std::int32_t value = 0;
    // A count in decimal digits, or for a defeat-NPC objective the map name of that NPC.
    std::string amount;
    // Drop chance in percent (item-from-creature objectives); not a number when missing.
    double amount2 = std::numeric_limits<double>::quiet_NaN();
    // Species that drops the item (item-from-creature objectives); not a number when missing.
    double amount3 = std::numeric_limits<double>::quiet_NaN();
    // 0 lets the arrow give way to a search banner once the target is in view.
    std::int32_t arrowBehaviour = 0;
    std::int32_t xCoOrd = 0;
    std::int32_t yCoOrd = 0;
    // The map the target lies on; empty for none.
    std::string targetMap;

    // `amount` read as a count.
    double amountNumber() const { return eng::num::numberFromText(amount); }
};
