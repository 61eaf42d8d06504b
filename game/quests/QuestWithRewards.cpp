/*
 * Walks the reward list in two ways: rewards builds a list for display and leaves the player
 * alone, while applyRewards changes the player. There, coins and the end sequence take effect
 * during the walk, but items are gathered and offered to the bag in one call at the end. A false
 * answer therefore concerns the items alone.
 */
#include "quests/QuestWithRewards.h"

#include <limits>

#include "engine/core/Log.h"
#include "inventory/Item.h"
#include "quests/IQuestPlayer.h"
#include "quests/QuestServices.h"

std::vector<std::shared_ptr<Item>> QuestWithRewards::rewards() const {
    std::vector<std::shared_ptr<Item>> out;
    if (!rewardList()) return out;
    for (const QuestListEntry& r : *rewardList()) {
        if (r.type == REW_CASH) {
            auto coins = std::make_shared<Item>();
            coins->softPrice = r.value;
            out.push_back(std::move(coins));
        } else if (r.type == REW_ITEM) {
            if (auto item = QuestServices::item(r.value)) out.push_back(std::move(item));
        }
    }
    return out;
}

bool QuestWithRewards::applyRewards(IQuestPlayer* aPlayer) const {
    if (!aPlayer) return false;
    std::vector<std::shared_ptr<Item>> pending;
    if (rewardList()) {
        for (const QuestListEntry& r : *rewardList()) {
            switch (r.type) {
                case REW_CASH: {
                    // The balance stays a 32-bit number and never goes below 0.
                    std::int64_t total = static_cast<std::int64_t>(aPlayer->softCurrency()) + r.value;
                    // The sum is made in 64 bits, so 2147483000 plus 1000 is cut to 2147483647
                    // instead of overflowing; a reward of -80 on a balance of 50 gives 0.
                    if (total > std::numeric_limits<std::int32_t>::max()) total = std::numeric_limits<std::int32_t>::max();
                    if (total < 0) total = 0;
                    aPlayer->setSoftCurrency(static_cast<std::int32_t>(total));
                    break;
                }
                case REW_ITEM: {
                    auto item = QuestServices::item(r.value);
                    // An unknown item is logged and skipped; the other rewards are still given,
                    // and the result does not show the gap.
                    if (!item) {
                        eng::trace("Quest " + std::to_string(questID) + " reward item " + std::to_string(r.value) +
                                   " is not in the catalogue");
                        break;
                    }
                    // An amount of 0 means one. An amount of 3 queues the same item pointer three
                    // times, and a negative amount queues nothing.
                    std::int32_t times = r.amount == 0 ? 1 : r.amount;
                    for (std::int32_t i = 0; i < times; ++i) pending.push_back(item);
                    break;
                }
                case REW_ENDSEQUENCE: aPlayer->toggleEndSequence(); break;
                default: break;
            }
        }
    }
    if (pending.empty()) return true;
    return aPlayer->addBulkItems(pending);
}
