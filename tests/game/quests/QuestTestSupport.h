/*
 * Supplies quests with controlled data and records what they do. A test fills a RecordSpec, which
 * is packed into the positional list a Quest is constructed from, and passes a FakePlayer that
 * answers queries from public maps and logs what is given or taken. Name and item lookups go
 * through static functions of QuestServices, which a Catalogue replaces for as long as it lives,
 * so it must outlast the queries that need names.
 */
#pragma once
// Shared pieces of the quest tests: a fake player, a small item catalogue and species names, and
// a record builder.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Value.h"
#include "inventory/Item.h"
#include "quests/IQuestPlayer.h"
#include "quests/Quest.h"
#include "quests/QuestServices.h"
#include "utils/base/Compressor.h"

namespace questtest {

class FakePlayer : public IQuestPlayer {
public:
    std::map<std::int32_t, std::int32_t> owned;          // species -> count
    std::int32_t bestLevel = 0;
    // Keyed by NPC id and map together, since the same id can occur on several maps.
    std::set<std::pair<std::int32_t, std::string>> defeats;
    std::map<std::int32_t, std::int32_t> bag;             // item -> count
    bool bagRefuses = false;
    std::vector<std::int32_t> added;                      // item ids given by addBulkItems
    int bagSaves = 0;
    std::int32_t coins = 0;
    int endSequences = 0;
    std::set<std::int32_t> completed;
    std::map<std::int32_t, std::int32_t> statuses;        // quest id -> status (default 1)

    std::int32_t ownsCreature(std::int32_t s) const override { return owned.count(s) ? owned.at(s) : 0; }
    bool hasCreatureOfAtLeastLevel(std::int32_t l) const override { return bestLevel >= l; }
    bool hasDefeated(std::int32_t id, const std::string& map) const override { return defeats.count({id, map}) > 0; }
    std::int32_t hasItem(std::int32_t i) const override { return bag.count(i) ? bag.at(i) : 0; }
    // Takes all or nothing: with 1 held and 3 asked, the answer is false and the 1 stays. An
    // amount of 0 is refused too.
    bool consumeItem(std::int32_t i, std::int32_t n) override {
        if (n == 0 || hasItem(i) < n) return false;
        bag[i] -= n;
        return true;
    }
    // A refusal comes before anything is recorded, so no part of the list is added. Otherwise the
    // list must hold no null items, as each one is dereferenced.
    bool addBulkItems(const std::vector<std::shared_ptr<Item>>& items) override {
        if (bagRefuses) return false;
        for (const auto& it : items) {
            added.push_back(it->id);
            ++bag[it->id];
        }
        return true;
    }
    void saveInventory() override { ++bagSaves; }
    std::int32_t softCurrency() const override { return coins; }
    void setSoftCurrency(std::int32_t c) override { coins = c; }
    void toggleEndSequence() override { ++endSequences; }
    // Quest 0 counts as completed, so a requirement naming it does not block.
    bool hasCompletedQuest(std::int32_t id) const override { return id == 0 || completed.count(id) > 0; }
    std::int32_t questStatus(const Quest& q) const override {
        return statuses.count(q.questID) ? statuses.at(q.questID) : QuestBase::STATUS_ACTIVE;
    }
};

// A small catalogue and species names for the lookups; puts the game's back on destruction.
class Catalogue {
public:
    Catalogue() {
        for (auto [id, name] : std::vector<std::pair<int, const char*>>{
                 {1, "Potion"}, {35, "Crystal"}, {38, "Bait"}, {46, "Apple"}, {80, "Parcel"}, {81, "Ash"}, {82, "Feather"}}) {
            auto item = std::make_shared<Item>();
            item->id = id;
            item->name = name;
            _items[id] = item;
        }
        // Checking count first keeps operator[] from inserting null entries for unknown ids. The
        // function captures this, so the Catalogue must stay where it is while installed.
        QuestServices::getItem = [this](std::int32_t id) { return _items.count(id) ? _items[id] : nullptr; };
        QuestServices::speciesName = [](std::int32_t id) {
            static const std::map<int, std::string> names = {{18, "Moxtail"}, {27, "Mothball"}, {45, "Chicklit"}, {74, "Lothea"}};
            return names.count(id) ? names.at(id) : std::string();
        };
    }
    // Installs the game's services, not whatever was set before, so an inner Catalogue would also
    // end an outer one's effect.
    ~Catalogue() { QuestServices::useGameServices(); }

private:
    std::map<std::int32_t, std::shared_ptr<Item>> _items;
};

// A quest record with the given unpacked lists (fields 6 to 8) and texts.
struct RecordSpec {
    std::int32_t id = 12;
    std::string name = "Test";
    std::string startMap = "Dittisham", finishMap = "Greenway";
    std::int32_t startNPC = 6, finishNPC = 2;
    std::string requirements, objectives, rewards;
    std::string pre = "Offer", mid = "Busy", post = "Thanks|0", summary = "Do the thing";
    std::string forced = "1";
    std::int32_t minutes = 0;
};

// Position is the contract: Quest reads the fields by index, from the id at 0 to the minutes at
// 14. The three lists and the four texts are compressed; id, name, maps, NPCs, forced and minutes
// go in plain.
inline eng::ValueList record(const RecordSpec& s) {
    return eng::ValueList{s.id, s.name, s.startMap, s.startNPC, s.finishMap, s.finishNPC,
                          Compressor::Compress(s.requirements), Compressor::Compress(s.objectives),
                          Compressor::Compress(s.rewards), Compressor::Compress(s.pre), Compressor::Compress(s.mid),
                          Compressor::Compress(s.post), s.forced, Compressor::Compress(s.summary), s.minutes};
}

// Each call gives a separate quest with its own kill count, so a spec can be altered and used
// again.
inline std::shared_ptr<Quest> quest(const RecordSpec& s) { return std::make_shared<Quest>(record(s)); }

}  // namespace questtest
