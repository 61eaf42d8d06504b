#pragma once
// Turns a quest's objectives into rules: which are met, which are still open, the progress texts,
// the items to hand over and take back, kill counting and item drops.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "quests/QuestBase.h"

class IQuestPlayer;
class Item;

class QuestWithObjectives : public QuestBase {
public:
    struct NPCToDefeat {
        std::int32_t id = 0;
        std::string map;
    };

    // True when every objective is met (also without an objective list).
    bool objectivesComplete(const IQuestPlayer* aPlayer) const;
    // The objectives not met yet that count as open, in list order.
    std::vector<QuestObjective> uncompletedObjectivesAsArray(const IQuestPlayer* aPlayer) const;
    // One progress text per objective, empty texts dropped and equal texts merged (" x " and the
    // count) unless aAllowDuplicates; never empty (the short description when nothing is left).
    std::vector<std::string> objectiveCompletionAsArray(const IQuestPlayer* aPlayer, bool aShowDetails = false,
                                                        bool aAllowDuplicates = false) const;
    // The catalogue item of every deliver objective, one per objective.
    std::vector<std::shared_ptr<Item>> getQuestItems() const;
    // The NPC of every defeat-NPC objective.
    std::vector<NPCToDefeat> getNPCSToDefeat() const;
    // True when a find-item objective names the item and the bag holds fewer than it asks for.
    bool requiresItemToComplete(std::int32_t aItemID, const IQuestPlayer* aPlayer) const;
    // Takes the items of the find-item, deliver and item-from-creature objectives out of the bag and
    // stores the bag.
    void removeObjectiveItemsFromPlayer(IQuestPlayer* aPlayer) const;
    // Counts one defeated creature of the species for the first kill objective that still needs it.
    bool addDefeatedCreature(std::int32_t aSpecies);
    // The items dropped by the defeated creatures (their species ids, in order), given how many of
    // each item the bag holds now (the bag's hasItem). One draw per objective and creature.
    std::vector<std::int32_t> getQuestDropItems(const std::vector<std::int32_t>& aCreatureSpecies,
                                                const std::function<std::int32_t(std::int32_t)>& aBagHolds,
                                                eng::Random* aRandom = nullptr) const;

    // Whether one objective is met.
    bool objectiveMet(const QuestObjective& aObjective, const IQuestPlayer* aPlayer) const;

protected:
    QuestWithObjectives() = default;
    using QuestBase::QuestBase;
};
