/*
 * Reads only the prior-quest entries of the requirement list; one quest not completed, or any such
 * entry with a null player, is enough to keep the quest inactive.
 */
#include "quests/QuestWithRequirements.h"

#include "quests/IQuestPlayer.h"

std::int32_t QuestWithRequirements::preceedingQuest() const {
    if (requirementList())
        for (const QuestListEntry& r : *requirementList())
            if (r.type == REQ_PRIOR_QUEST) return r.value;
    return 0;
}

std::int32_t QuestWithRequirements::canStart(const IQuestPlayer* aPlayer) const {
    if (requirementList())
        for (const QuestListEntry& r : *requirementList())
            if (r.type == REQ_PRIOR_QUEST && !(aPlayer && aPlayer->hasCompletedQuest(r.value))) return STATUS_INACTIVE;
    return STATUS_AVAILABLE;
}
