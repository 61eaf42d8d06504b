/*
 * Builds the progress lines for objectives: each public text looks up a name through
 * `QuestServices` and leaves the sentence to `worded`.
 */
#include "quests/QuestLanguageConstants.h"

#include "inventory/Item.h"
#include "quests/QuestServices.h"

// With the defeat words, name "Rat", amount "5" and progress 2, tense 0 gives "Defeat 5 Rat" and
// any other tense "Defeated 2/5 Rat". Progress is not capped at the amount, so 7 would show as
// "7/5".
std::string QuestLanguageConstants::worded(const Pair& aWords, const std::string& aName, const std::string& aAmount,
                                           std::int32_t aProgress, std::int32_t aTense) {
    if (aTense == 0) return std::string(aWords[0]) + " " + aAmount + " " + aName;
    return std::string(aWords[1]) + " " + std::to_string(aProgress) + "/" + aAmount + " " + aName;
}

std::string QuestLanguageConstants::QuestObjectiveCreaturesCaughtText(std::int32_t aSpecies, const std::string& aAmount,
                                                                      std::int32_t aProgress, std::int32_t aTense) {
    return worded(OBJ_CATCH, QuestServices::species(aSpecies), aAmount, aProgress, aTense);
}

std::string QuestLanguageConstants::QuestObjectiveItemsFoundText(std::int32_t aItemID, const std::string& aAmount,
                                                                 std::int32_t aProgress, std::int32_t aTense) {
    // An unknown item gives an empty name, leaving the amount and a trailing space.
    auto item = QuestServices::item(aItemID);
    return worded(OBJ_FIND, item ? item->name : std::string(), aAmount, aProgress, aTense);
}

std::string QuestLanguageConstants::QuestObjectiveCreaturesKilled(std::int32_t aSpecies, const std::string& aAmount,
                                                                  std::int32_t aKilled, std::int32_t aTense) {
    return worded(OBJ_KILL, QuestServices::species(aSpecies), aAmount, aKilled, aTense);
}
