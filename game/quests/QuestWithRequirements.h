#pragma once
// Decides whether a quest may be started: every prior quest it names must have been handed in.
#include <cstdint>

#include "quests/QuestWithRewards.h"

class QuestWithRequirements : public QuestWithRewards {
public:
    // The quest named by the first prior-quest requirement, or 0.
    std::int32_t preceedingQuest() const;
    // 3 (available) when every prior quest was handed in, else 0. Other requirement kinds are not
    // tested.
    std::int32_t canStart(const IQuestPlayer* aPlayer) const;

protected:
    QuestWithRequirements() = default;
    using QuestWithRewards::QuestWithRewards;
};
