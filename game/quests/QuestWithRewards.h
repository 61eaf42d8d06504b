#pragma once
// Shows and gives a quest's rewards.
#include <memory>
#include <vector>

#include "quests/QuestWithObjectives.h"

class QuestWithRewards : public QuestWithObjectives {
public:
    // The rewards for display, in list order: a coin reward as a new unnamed item whose softPrice
    // holds the coins, an item reward as the catalogue's item (once, whatever its amount).
    std::vector<std::shared_ptr<Item>> rewards() const;
    // Gives the rewards: coins at once, then every reward item in one all-or-nothing step. Answers
    // whether the bag took the items (true when there were none).
    bool applyRewards(IQuestPlayer* aPlayer) const;

protected:
    QuestWithRewards() = default;
    using QuestWithObjectives::QuestWithObjectives;
};
