#pragma once
// What the quest rules read and change of the player. The player record implements it; the quest
// classes never reach the record any other way, so tests can stand in a small fake.
//
// Every operation names the player record's own member it stands for.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Item;
class Quest;

class IQuestPlayer {
public:
    virtual ~IQuestPlayer() = default;

    // Creatures: how many of the player's creatures (team and ranch) are of that species.
    virtual std::int32_t ownsCreature(std::int32_t aSpeciesID) const = 0;
    // True when any of the player's creatures has at least that level.
    virtual bool hasCreatureOfAtLeastLevel(std::int32_t aLevel) const = 0;

    // NPC defeats: true when that NPC of that map is in the defeat list.
    virtual bool hasDefeated(std::int32_t aNPCID, const std::string& aMapName) const = 0;

    // The bag: how many of the item it holds (0 when none).
    virtual std::int32_t hasItem(std::int32_t aItemID) const = 0;
    // Takes the amount out when the bag holds at least that many; false, taking nothing, otherwise.
    virtual bool consumeItem(std::int32_t aItemID, std::int32_t aAmount) = 0;
    // Adds one of each listed item, all or nothing; answers whether the bag took them.
    virtual bool addBulkItems(const std::vector<std::shared_ptr<Item>>& aItems) = 0;
    // Stores the bag save string in the save slot.
    virtual void saveInventory() = 0;

    // Coins: reading gives the balance; writing stores the money and announces the change.
    virtual std::int32_t softCurrency() const = 0;
    virtual void setSoftCurrency(std::int32_t aAmount) = 0;
    // The end-sequence hook of a reward of kind 5.
    virtual void toggleEndSequence() = 0;

    // Quest state: true when the quest was handed in (id 0 always counts as handed in).
    virtual bool hasCompletedQuest(std::int32_t aQuestID) const = 0;
    // 0 inactive or handed in, 1 active, 2 objectives met, 3 available.
    virtual std::int32_t questStatus(const Quest& aQuest) const = 0;
};
