#pragma once
// The wording of the quests' progress texts. Each pair holds the word used before the quest is
// accepted (tense 0) and the one used after (tense 1).
#include <array>
#include <cstdint>
#include <string>

struct QuestLanguageConstants {
    using Pair = std::array<const char*, 2>;
    static constexpr Pair OBJ_CATCH{"Catch", "Caught"};
    static constexpr Pair OBJ_FIND{"Find", "Found"};
    static constexpr Pair OBJ_DELIVER{"Deliver", "Deliver"};
    static constexpr Pair OBJ_KILL{"Defeat", "Defeated"};

    // "Catch 3 Name" before acceptance, "Caught 1/3 Name" after; the name is the species name.
    static std::string QuestObjectiveCreaturesCaughtText(std::int32_t aSpecies, const std::string& aAmount,
                                                         std::int32_t aProgress, std::int32_t aTense);
    // The same with the find words and the item's name.
    static std::string QuestObjectiveItemsFoundText(std::int32_t aItemID, const std::string& aAmount,
                                                    std::int32_t aProgress, std::int32_t aTense);
    // The same with the defeat words and the species name.
    static std::string QuestObjectiveCreaturesKilled(std::int32_t aSpecies, const std::string& aAmount,
                                                     std::int32_t aKilled, std::int32_t aTense);

    static std::string worded(const Pair& aWords, const std::string& aName, const std::string& aAmount,
                              std::int32_t aProgress, std::int32_t aTense);
};
