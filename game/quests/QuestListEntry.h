#pragma once
// One entry of a quest's requirement list or reward list: a kind, a value and an amount.
#include <cstdint>

struct QuestListEntry {
    std::int32_t type = 0;
    std::int32_t value = 0;
    std::int32_t amount = 1;
    std::int32_t amount2 = 0;
    std::int32_t amount3 = 0;
};
