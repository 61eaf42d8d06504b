/*
 * Keeps the player's bag as an ordered list of item id and count pairs, where the position in the
 * list is the slot. Items enter through addItem, which checks the id against the catalogue,
 * unfolds bundles and merges amounts into an existing pair; consumeItem takes them out.
 * addBulkItems checks a whole reward list first, then sends monster items to the roster hook and
 * the rest to addItem. Pairs hold only ids, so item details are looked up through
 * ItemsManager::ref, which must exist before a bag is loaded. Saving writes the pairs as packed
 * text, and loading feeds them through addItem again.
 */
#include "inventory/PlayerInventory.h"

#include <algorithm>
#include <limits>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Num.h"
#include "library/CreatureLibraryData.h"
#include "events/InventoryEvent.h"
#include "inventory/Item.h"
#include "inventory/ItemsManager.h"
#include "utils/base/Compressor.h"

// Both hooks are set from outside and may be unset; the code tests them before calling. Without
// them only reward lists with monster items are refused.
PlayerInventory::AddCreatureHook PlayerInventory::addCreatureToRoster;
PlayerInventory::MakeCreatureHook PlayerInventory::makeCreature;

namespace {

// Stops after maxParts pieces and drops the remaining text instead of joining it to the last
// piece: "5,2,9,1" with a limit of 3 gives 5, 2 and 9. Empty text gives one empty piece, so with a
// limit of at least 1 the first piece exists.
std::vector<std::string> split(const std::string& text, char sep, std::size_t maxParts) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (parts.size() < maxParts) {
        auto at = text.find(sep, start);
        if (at == std::string::npos) {
            parts.push_back(text.substr(start));
            break;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    return parts;
}

std::shared_ptr<Item> catalogueItem(std::int32_t aId) {
    return ItemsManager::ref ? ItemsManager::ref->getItem(aId) : nullptr;
}

// Adds in 64 bits because overflow of a 32-bit signed sum is undefined. 2147483647 + 1 stays
// 2147483647.
std::int32_t clampedSum(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// Bundle ids are negative and their contents are ordinary positive ids, so addItem calls itself
// only one level deep. The bundle id never gets a pair of its own.
const std::vector<std::pair<std::int32_t, std::vector<InventoryPair>>>& PlayerInventory::bundles() {
    static const std::vector<std::pair<std::int32_t, std::vector<InventoryPair>>> table = {
        {-1, {{60, 1}, {50, 1}, {40, 1}, {5, 2}}},
        {-2, {{203, 2}, {205, 1}, {207, 1}, {209, 1}, {211, 1}, {213, 1}, {215, 1}}},
        {-3, {{22, 2}, {302, 1}, {303, 1}, {300, 1}}},
    };
    return table;
}

void PlayerInventory::changed() {
    InventoryEvent event(InventoryEvent::INVENTORY_CHANGED);
    dispatchEvent(event);
}

bool PlayerInventory::addItem(std::int32_t aItemID, std::int32_t aAmount, bool aForce, bool aDoTriggerEvent) {
    // A negative amount would take items out (or open a pair below zero): only consumeItem removes.
    if (aAmount <= 0) return false;
    // Bundle ids must pass this test too, so a bundle can be added only when the catalogue has an
    // item under its negative id. Without a catalogue nothing can be added.
    if (!catalogueItem(aItemID)) return false;
    if (aItemID == 0) return false;

    for (const auto& [bundleID, contents] : bundles()) {
        if (bundleID != aItemID) continue;
        // One call adds the contents once, whatever the amount; the last content raises the event.
        for (std::size_t i = 0; i < contents.size(); ++i)
            addItem(contents[i].itemID, contents[i].count, aForce, i + 1 == contents.size());
        return true;
    }

    // Merging keeps one pair per id, which the look-ups rely on when they stop at the first match.
    // A new id goes to the end, so the slots of the other items do not move.
    auto it = std::find_if(_pairs.begin(), _pairs.end(), [&](const InventoryPair& p) { return p.itemID == aItemID; });
    if (it != _pairs.end()) it->count = clampedSum(it->count, aAmount);
    else _pairs.push_back(InventoryPair{aItemID, aAmount});

    if (aDoTriggerEvent) changed();
    return true;
}

// Gives null when the item names no known species or the hook is unset; addBulkItems then refuses
// the whole list.
std::shared_ptr<CreatureData> PlayerInventory::makeMonsterCreature(const Item& aItem) {
    auto species = aItem.getMonsterShop();
    if (!species || !makeCreature) return nullptr;
    return makeCreature(species->id, 5);
}

bool PlayerInventory::addBulkItems(const std::vector<std::shared_ptr<Item>>* aRewards) {
    // No list means nothing to receive, which counts as success. Without a catalogue, only an
    // empty list does.
    if (!aRewards) return true;
    if (!ItemsManager::ref) {
        eng::trace("Caution, no items manager!");
        return aRewards->empty();
    }

    std::int64_t newPairs = 0;
    // Rewards already in the bag need no free slot, as addItem only raises their count. Four
    // rewards with one already held need three empty slots.
    for (const auto& item : *aRewards)
        if (item && hasItem(item->id) <= 0) ++newPairs;
    if (newPairs > emptySlots()) return false;

    // Everything is checked before anything is added, so a list that cannot be received whole
    // changes nothing and is answered false.
    std::vector<std::shared_ptr<CreatureData>> creatures(aRewards->size());
    for (std::size_t i = 0; i < aRewards->size(); ++i) {
        const auto& item = (*aRewards)[i];
        // Refuses what addItem would reject, so that the second pass does not meet such an entry
        // halfway through.
        if (!item || item->id == 0 || !ItemsManager::ref->getItem(item->id)) {
            eng::trace("addBulkItems: entry " + std::to_string(i) + " is no catalogue item; nothing added");
            return false;
        }
        if (item->hasUses({ItemsManager::USAGE_MONSTER})) {
            if (!addCreatureToRoster || !makeCreature) {
                eng::trace("addBulkItems: no roster for monster item " + std::to_string(item->id) + "; nothing added");
                return false;
            }
            // The creature is made during the checks so that an unknown species can still refuse
            // the list while nothing has changed. Entries of ordinary items stay null, and the
            // second pass tells the two kinds apart by that.
            creatures[i] = makeMonsterCreature(*item);
            if (!creatures[i]) {
                eng::trace("addBulkItems: monster item " + std::to_string(item->id) + " names species " +
                           std::to_string(item->getMonsterShopId()) + " which is not known; nothing added");
                return false;
            }
        }
    }

    bool intoBag = false;
    for (std::size_t i = 0; i < aRewards->size(); ++i) {
        if (creatures[i]) {
            addCreatureToRoster(creatures[i]);
        } else {
            // addItem stands left of || so that it runs for each entry. The other way round, the
            // first success would skip all later additions.
            intoBag = addItem((*aRewards)[i]->id, 1, false, false) || intoBag;
        }
    }
    // One event covers the whole list, and none is raised when only creatures were received.
    if (intoBag) changed();
    return true;
}

// Takes the full amount or nothing: asking for 3 with 2 in the bag gives false and leaves both.
bool PlayerInventory::consumeItem(std::int32_t aItemID, std::int32_t aAmount) {
    if (hasItem(aItemID) < aAmount) return false;
    if (aAmount <= 0) return false;  // nothing to take; a negative amount would add
    auto it = std::find_if(_pairs.begin(), _pairs.end(),
                           [&](const InventoryPair& p) { return p.itemID == aItemID && p.count >= aAmount; });
    if (it == _pairs.end()) return false;
    it->count -= aAmount;
    // A used-up pair is removed, so the items behind it move down one slot; slot numbers read
    // earlier are then out of date.
    if (it->count <= 0)
        std::erase_if(_pairs, [&](const InventoryPair& p) { return p.itemID == aItemID; });
    changed();
    return true;
}

// Not const, since asking can remove a leftover pair with count 0 and so shift the slots behind
// it. Do not call it while iterating over _pairs.
std::int32_t PlayerInventory::hasItem(std::int32_t aItemID) {
    auto it = std::find_if(_pairs.begin(), _pairs.end(), [&](const InventoryPair& p) { return p.itemID == aItemID; });
    if (it == _pairs.end()) return 0;
    if (it->count == 0) {
        _pairs.erase(it);  // silently, without an event
        return 0;
    }
    return it->count;
}

// Unlike hasItem this leaves a pair with count 0 in place and answers null for it. Null also means
// that the catalogue lacks the id.
std::shared_ptr<Item> PlayerInventory::getItem(std::int32_t aItemID) const {
    for (const auto& p : _pairs)
        if (p.itemID == aItemID) return p.count > 0 ? catalogueItem(aItemID) : nullptr;
    return nullptr;
}

std::shared_ptr<Item> PlayerInventory::getItemAt(std::int32_t aSlotIndex) const {
    // This is the only bounds check before the index is used, so bagSize() must not exceed the
    // number of pairs.
    if (aSlotIndex < 0 || aSlotIndex >= bagSize()) return nullptr;
    return catalogueItem(_pairs[static_cast<std::size_t>(aSlotIndex)].itemID);
}

// Compares ids, not objects, so another Item object with the same id finds the slot. Gives -1 for
// null or an item not in the bag.
std::int32_t PlayerInventory::getSlotForItem(const std::shared_ptr<Item>& aItem) const {
    if (!aItem) return -1;
    for (std::size_t i = 0; i < _pairs.size(); ++i)
        if (_pairs[i].itemID == aItem->id) return static_cast<std::int32_t>(i);
    return -1;
}

std::vector<InventoryPair> PlayerInventory::getItemsWithUses(const std::vector<std::int32_t>& aUses) const {
    std::vector<InventoryPair> out;
    for (const auto& p : _pairs) {
        if (p.count <= 0) continue;
        // Ids the catalogue does not know are skipped, since their uses cannot be read. The result
        // holds copies of the pairs, so changing them does not touch the bag.
        auto item = catalogueItem(p.itemID);
        if (item && item->hasUses(aUses)) out.push_back(p);
    }
    return out;
}

bool PlayerInventory::moveItemToSlot(const std::shared_ptr<Item>& aItem, std::int32_t aSlotIndex) {
    if (aSlotIndex < 0 || aSlotIndex >= bagSize()) return false;
    const std::int32_t from = getSlotForItem(aItem);
    if (from < 0) return false;
    // The two slots trade places and the others stay: moving A to slot 2 in A, B, C gives C, B, A.
    // A move onto the item's own slot also succeeds and raises the event.
    std::swap(_pairs[static_cast<std::size_t>(from)], _pairs[static_cast<std::size_t>(aSlotIndex)]);
    changed();
    return true;
}

// Pairs are written in slot order, so the arrangement of the bag is saved too. Two of item 5 and
// one of item 7 give "5,2|7,1|" before packing.
std::string PlayerInventory::compressToString() const {
    std::string text;
    for (const auto& p : _pairs) text += std::to_string(p.itemID) + "," + std::to_string(p.count) + "|";
    return Compressor::Compress(text);
}

void PlayerInventory::loadFromString(const std::string& aString) {
    // The old contents go first, so text that unpacks to nothing leaves an empty bag, not the
    // previous one.
    _pairs.clear();
    const std::string text = Compressor::UnCompress(aString);
    if (text.empty()) return;
    std::size_t dropped = 0;
    // Pieces beyond MAX_SAVE_PIECES are not read, nor do they appear in the dropped count. An id
    // that occurs twice ends up as one pair with the sum.
    for (const auto& piece : split(text, '|', MAX_SAVE_PIECES)) {
        auto fields = split(piece, ',', 3);
        const std::int32_t id = eng::num::toInt32(eng::num::numberFromText(fields[0]));
        const double amount = fields.size() > 1 ? eng::num::numberFromText(fields[1]) : std::nan("");
        // The '|' that ends the saved text leaves an empty last piece, which is not counted as
        // dropped.
        if (!addItem(id, eng::num::toInt32(amount), false, false) && !piece.empty()) ++dropped;
    }
    if (dropped > 0) eng::trace("Bag: " + std::to_string(dropped) + " unreadable or unknown entries dropped");
}

// Adds up the hold effects of the whole bag per target: one item with [2, 5] and another with [2,
// 3] give (2, 8). Each pair counts once whatever its count, so three of the same item have the
// effect of one.
std::vector<std::pair<std::int32_t, std::int32_t>> PlayerInventory::combinedHoldEffects(std::int32_t aUseType) const {
    std::map<std::int32_t, std::int32_t> sums;
    std::vector<std::int32_t> order;
    for (const auto& p : _pairs) {
        auto item = catalogueItem(p.itemID);
        if (!item) continue;
        auto effects = aUseType == ItemsManager::USAGE_HOLDRAISESTAT ? item->holdEffectOnStats()
                                                                      : item->holdEffectOnMovePower();
        for (const auto& [what, amount] : effects) {
            // Only single effects of 0 are skipped. Amounts that cancel out, such as 5 and -5,
            // still leave an entry with 0.
            if (amount == 0) continue;
            if (!sums.count(what)) order.push_back(what);
            sums[what] = clampedSum(sums[what], amount);
        }
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> out;
    for (auto what : order) out.emplace_back(what, sums[what]);
    auto text = [](const std::pair<std::int32_t, std::int32_t>& e) {
        return std::to_string(e.first) + "," + std::to_string(e.second);
    };
    // Sorts by text, not by number: "10,5" comes before "2,8" because '1' is less than '2'.
    std::stable_sort(out.begin(), out.end(), [&](const auto& a, const auto& b) { return text(a) < text(b); });
    return out;
}

std::vector<std::pair<std::int32_t, std::int32_t>> PlayerInventory::combinedHoldingEffectsOnCreatureStats() const {
    return combinedHoldEffects(ItemsManager::USAGE_HOLDRAISESTAT);
}

std::vector<std::pair<std::int32_t, std::int32_t>> PlayerInventory::combinedHoldingEffectsOnMovePower() const {
    return combinedHoldEffects(ItemsManager::USAGE_HOLDRAISEPOWER);
}

// Empties the bag without raising the change event, so listeners are not told.
void PlayerInventory::cleanUp() { _pairs.clear(); }
