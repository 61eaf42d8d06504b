/*
 * Checks how the player's bag merges, consumes, orders, saves and reloads item counts, and when it
 * announces a change. One fixture pairs a catalogue that resolves item ids with a bag whose change
 * events are counted; the other adds a creature library and static hooks that collect the
 * creatures made from monster items. Several tests zero the counter after filling the bag, so that
 * later checks see the events of the calls under test alone. The hooks and the current catalogue
 * pointer are static and outlive a single test, so they must be put back after use.
 */
#include <gtest/gtest.h>

#include "ItemFixtures.h"
#include "engine/core/Log.h"
#include "events/InventoryEvent.h"
#include "inventory/PlayerInventory.h"
#include "utils/base/Compressor.h"

using itemtest::ScopedCatalogue;

namespace {

// Counts change events through a listener registered before a test body runs, so adds made while
// preparing a test are counted too.
class Bag : public ::testing::Test {
protected:
    Bag() : catalogue(itemtest::bagCatalogue()) {
        bag.addEventListener(InventoryEvent::INVENTORY_CHANGED, this, "count", [this](const eng::Event& e) {
            ++events;
            // Listeners receive the base event type, so the cast confirms that the bag really
            // sends an InventoryEvent under this name.
            EXPECT_NE(dynamic_cast<const InventoryEvent*>(&e), nullptr);
        });
    }
    std::vector<InventoryPair> pairs() const { return bag.allItems(); }
    std::shared_ptr<Item> item(std::int32_t id) { return catalogue->getItem(id); }

    // Declared before the bag so that it is built first and destroyed last: the bag's whole life
    // falls within the catalogue's.
    ScopedCatalogue catalogue;
    PlayerInventory bag;
    int events = 0;
};

}  // namespace

TEST_F(Bag, AddMergesInPlaceAndAppendsNewItems) {
    EXPECT_TRUE(bag.addItem(1, 2));
    EXPECT_TRUE(bag.addItem(34));
    EXPECT_TRUE(bag.addItem(1, 3));
    // The second add of item 1 raises its pair from 2 to 5 and leaves it in front of 34, although
    // 34 was added in between.
    EXPECT_EQ(pairs(), (std::vector<InventoryPair>{{1, 5}, {34, 1}}));
    EXPECT_EQ(events, 3);
    // With both trailing flags false the add still succeeds but raises no event, hence the count
    // stays at 3.
    EXPECT_TRUE(bag.addItem(58, 1, false, false));
    EXPECT_EQ(events, 3);
    EXPECT_EQ(bag.bagSize(), 3);
    // The bag has no small fixed size: free slots are the largest 32-bit integer less the pairs
    // held, here three.
    EXPECT_EQ(bag.emptySlots(), 2147483647 - 3);
}

TEST_F(Bag, RefusedAdds) {
    // Covers an id missing from the catalogue, id zero, and amounts of zero and below. A refusal
    // must leave both the contents and the event count untouched.
    for (auto [id, amount] : std::vector<std::pair<int, int>>{{999, 1}, {0, 1}, {1, 0}, {1, -4}})
        EXPECT_FALSE(bag.addItem(id, amount)) << id << " x" << amount;
    EXPECT_TRUE(pairs().empty());
    EXPECT_EQ(events, 0);
}

TEST_F(Bag, CountsStopAtTheLargestInteger) {
    bag.addItem(1, 2147483647);
    // Plain addition would overflow a signed 32-bit integer here, so the count has to be capped at
    // 2147483647 instead of wrapping to a negative number.
    bag.addItem(1, 5);
    EXPECT_EQ(bag.hasItem(1), 2147483647);
}

TEST_F(Bag, BundlesAddTheirContentsOnceWithOneEvent) {
    // Asks for four of bundle -2, yet its contents arrive a single time: 203 is held twice, not
    // eight times. The event is raised even though the same flags silence an ordinary add.
    EXPECT_TRUE(bag.addItem(-2, 4, false, false));
    EXPECT_EQ(pairs(), (std::vector<InventoryPair>{
                           {203, 2}, {205, 1}, {207, 1}, {209, 1}, {211, 1}, {213, 1}, {215, 1}}));
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(bag.addItem(-1));
    EXPECT_EQ(bag.hasItem(60), 1);
    EXPECT_EQ(bag.hasItem(5), 2);
    // The bundle's own id is not stored, only what it unpacks to.
    EXPECT_EQ(bag.hasItem(-1), 0);
    EXPECT_EQ(events, 2);
}

TEST_F(Bag, ConsumeRemovesEmptiedPairs) {
    bag.addItem(1, 2);
    bag.addItem(34, 1);
    bag.addItem(58, 3);
    events = 0;
    // Asking for 4 when 3 are held takes nothing at all, rather than the 3 available. Zero and
    // negative amounts are refused too, so consuming cannot be used to add.
    EXPECT_FALSE(bag.consumeItem(58, 4));
    EXPECT_FALSE(bag.consumeItem(58, 0));
    EXPECT_FALSE(bag.consumeItem(58, -2));
    EXPECT_FALSE(bag.consumeItem(77));
    EXPECT_EQ(events, 0);
    EXPECT_EQ(bag.hasItem(58), 3);

    EXPECT_TRUE(bag.consumeItem(1, 2));
    EXPECT_EQ(pairs(), (std::vector<InventoryPair>{{34, 1}, {58, 3}}));
    // Pair 1 reached zero and was erased, so later pairs move down: item 34 goes from slot 1 to
    // slot 0. Slot numbers kept from before a consume may be stale.
    EXPECT_EQ(bag.getItemAt(0), item(34));
    EXPECT_TRUE(bag.consumeItem(58));
    EXPECT_EQ(bag.hasItem(58), 2);
    EXPECT_EQ(events, 2);
}

TEST_F(Bag, LookUps) {
    bag.addItem(1, 2);
    bag.addItem(58, 1);
    bag.addItem(34, 1);
    EXPECT_EQ(bag.getItem(58), item(58));
    EXPECT_EQ(bag.getItem(80), nullptr);
    EXPECT_EQ(bag.getSlotForItem(item(34)), 2);
    EXPECT_EQ(bag.getSlotForItem(item(80)), -1);
    EXPECT_EQ(bag.getItemAt(9), nullptr);
    // The result follows the bag's order and carries the counts; an item matches when it has one
    // of the uses asked for, and item 1 is left out.
    EXPECT_EQ(bag.getItemsWithUses({ItemsManager::USAGE_BAIT, ItemsManager::USAGE_CRYSTAL}),
              (std::vector<InventoryPair>{{58, 1}, {34, 1}}));
}

TEST_F(Bag, MoveSwapsTwoPairs) {
    bag.addItem(1, 2);
    bag.addItem(58, 1);
    bag.addItem(34, 4);
    events = 0;
    // Three pairs occupy slots 0 to 2, so 3 is the first slot out of range. Moving to an empty
    // slot past the end is not offered.
    EXPECT_FALSE(bag.moveItemToSlot(item(1), 3));
    EXPECT_FALSE(bag.moveItemToSlot(item(1), -1));
    EXPECT_FALSE(bag.moveItemToSlot(item(80), 0));
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(bag.moveItemToSlot(item(34), 0));
    // Items 34 and 1 trade places while 58 stays in the middle. An insertion would have given 34,
    // 1, 58 instead.
    EXPECT_EQ(pairs(), (std::vector<InventoryPair>{{34, 4}, {58, 1}, {1, 2}}));
    EXPECT_EQ(events, 1);
}

TEST_F(Bag, SaveStringRoundTripRaisesNoEvent) {
    bag.addItem(58, 3);
    bag.addItem(1, 12);
    const std::string saved = bag.compressToString();
    // The text before packing is an id, a comma, a count and a closing bar per pair, in bag order,
    // so slot order survives a save.
    EXPECT_EQ(Compressor::UnCompress(saved), "58,3|1,12|");
    events = 0;
    PlayerInventory other;
    int otherEvents = 0;
    other.addEventListener(InventoryEvent::INVENTORY_CHANGED, this, "x", [&](const eng::Event&) { ++otherEvents; });
    // Gives the second bag something to lose: the equality below holds only if loading replaces
    // the old contents instead of merging into them.
    other.addItem(34);
    other.loadFromString(saved);
    EXPECT_EQ(other.allItems(), pairs());
    EXPECT_EQ(otherEvents, 1);  // the add before reading only
}

TEST_F(Bag, SaveStringReading) {
    eng::TraceCapture quiet;
    struct Case {
        std::string text;
        std::vector<InventoryPair> pairs;
    } cases[] = {
        {"5,2|5,3|", {{5, 5}}},
        {"58,2.9|999,4|1,x|34|,3|1,1", {{58, 2}, {1, 1}}},
        {"1,-3|34,0|58,1|", {{58, 1}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        // The same bag is reused across the cases, so a load that kept earlier pairs would fail
        // the next comparison.
        bag.loadFromString(Compressor::Compress(c.text));
        EXPECT_EQ(pairs(), c.pairs) << c.text;
    }
    // Text that cannot be unpacked gives an empty bag, with no exception and no event.
    bag.loadFromString("### not a save string");
    EXPECT_TRUE(pairs().empty());
    EXPECT_EQ(events, 0);

    PlayerInventory empty;
    EXPECT_EQ(empty.compressToString(), "");
}

TEST_F(Bag, SaveStringReadsAtMostAThousandPieces) {
    std::string text;
    // Pieces 1 to 999 add item 1 and the remaining 201 add item 34. Reading stops after piece
    // 1000, so exactly one 34 gets in; a limit off by one would show as 0 or 2.
    for (int i = 0; i < 1200; ++i) text += (i < 999 ? "1,1|" : "34,1|");
    bag.loadFromString(Compressor::Compress(text));
    EXPECT_EQ(pairs(), (std::vector<InventoryPair>{{1, 999}, {34, 1}}));
}

TEST_F(Bag, BulkAddRaisesOneEvent) {
    // A null argument counts as nothing to add: it reports success and raises no event, which the
    // count of 1 below confirms.
    EXPECT_TRUE(bag.addBulkItems(nullptr));
    EXPECT_TRUE(bag.addBulkItems({item(1), item(58), item(1)}));
    EXPECT_EQ(pairs(), (std::vector<InventoryPair>{{1, 2}, {58, 1}}));
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(bag.addBulkItems({}));
    EXPECT_EQ(events, 1);
}

TEST_F(Bag, BulkAddThatCannotBeReceivedWholeAddsNothing) {
    eng::TraceCapture trace;
    auto unknown = itemtest::makeItem(999, {});
    // The bad entry stands both before and after a good one. With the good one first, the empty
    // bag shows that the list is checked as a whole before anything is added.
    std::vector<std::vector<std::shared_ptr<Item>>> lists = {
        {nullptr, item(1)},
        {item(1), nullptr},
        {item(1), unknown},
        {item(58), item(400)},  // a monster item while no roster can take it
    };
    for (const auto& list : lists) {
        EXPECT_FALSE(bag.addBulkItems(list));
        EXPECT_TRUE(pairs().empty());
    }
    EXPECT_EQ(events, 0);
    // Refusals are also traced; the total must reach at least one line per list.
    EXPECT_GE(trace.lines().size(), lists.size());
}

TEST_F(Bag, BulkAddWithoutACatalogue) {
    ItemsManager* current = ItemsManager::ref;
    // The bag finds its catalogue through this static pointer. It is restored further down, and
    // the checks in between are the non-fatal kind, so a failed one does not skip the restore.
    ItemsManager::ref = nullptr;
    eng::TraceCapture trace;
    auto potion = itemtest::makeItem(1, {});
    EXPECT_FALSE(bag.addBulkItems({potion}));
    // An empty list succeeds even without a catalogue, since there is nothing to look up.
    EXPECT_TRUE(bag.addBulkItems({}));
    EXPECT_TRUE(trace.contains("Caution, no items manager!"));
    ItemsManager::ref = current;
    EXPECT_TRUE(pairs().empty());
}

TEST_F(Bag, HoldEffectsSumPerKindAndSortAsText) {
    bag.addItem(600, 3);  // counted once whatever the count
    bag.addItem(601);
    bag.addItem(1);
    EXPECT_EQ(bag.combinedHoldingEffectsOnCreatureStats(),
              (std::vector<std::pair<std::int32_t, std::int32_t>>{{10, 3}, {2, 9}}));
    EXPECT_TRUE(bag.combinedHoldingEffectsOnMovePower().empty());
}

TEST_F(Bag, CleanUpEmptiesTheBagSilently) {
    bag.addItem(1);
    events = 0;
    bag.cleanUp();
    EXPECT_TRUE(pairs().empty());
    EXPECT_EQ(events, 0);
    // The bag stays usable after clean-up; it is emptied, not closed.
    EXPECT_TRUE(bag.addBulkItems({item(34)}));
    EXPECT_EQ(bag.hasItem(34), 1);
}

// ---- monster items: a creature goes to the roster instead of an item into the bag -------------

#include "../creatureinfo/CreatureTestWorld.h"

namespace {

// Builds on the creature fixture because a monster item's species is looked up in the creature
// library. The base is set up first and torn down last, with the catalogue held by pointer so that
// it can be created and released in between.
class BagWithRoster : public creaturetest::CreatureTest {
protected:
    void SetUp() override {
        creaturetest::CreatureTest::SetUp();
        auto items = itemtest::bagCatalogue();
        items.push_back(itemtest::makeItem(401, {{ItemsManager::USAGE_MONSTER, 3, 0}}, 500));
        catalogue = std::make_unique<ScopedCatalogue>(items);
        // The hook captures this fixture, so it must be cleared in TearDown; left set, it would
        // point to a destroyed object. The plain bag tests also count on no roster being there.
        PlayerInventory::addCreatureToRoster = [this](std::shared_ptr<CreatureData> c) { roster.push_back(c); };
        PlayerInventory::makeCreature = [](std::int32_t aSpecies, std::int32_t aLevel) {
            auto creature = std::make_shared<CreatureData>();
            // The leading 1 comes back as the creature's ownerID in the tests below.
            creature->setCreatureDebugData(1, aSpecies, aLevel);
            return creature;
        };
        bag.addEventListener(InventoryEvent::INVENTORY_CHANGED, this, "count", [this](const eng::Event&) { ++events; });
    }
    void TearDown() override {
        PlayerInventory::addCreatureToRoster = nullptr;
        PlayerInventory::makeCreature = nullptr;
        catalogue.reset();
        creaturetest::CreatureTest::TearDown();
    }
    std::shared_ptr<Item> item(std::int32_t id) { return (*catalogue)->getItem(id); }

    std::unique_ptr<ScopedCatalogue> catalogue;
    std::vector<std::shared_ptr<CreatureData>> roster;
    PlayerInventory bag;
    int events = 0;
};

}  // namespace

TEST_F(BagWithRoster, MonsterItemsBecomeLevelFiveCreatures) {
    EXPECT_TRUE(bag.addBulkItems({item(1), item(401)}));
    // Item 401 leaves no pair behind: it turns into a creature of species 3, while item 1 enters
    // the bag and accounts for the single event.
    EXPECT_EQ(bag.allItems(), (std::vector<InventoryPair>{{1, 1}}));
    ASSERT_EQ(roster.size(), 1u);
    EXPECT_EQ(roster[0]->breed(), 3);
    EXPECT_EQ(roster[0]->level(), 5);
    EXPECT_EQ(roster[0]->ownerID(), 1);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(item(401)->getMonsterShop()->id, 3);

    // Only creatures: nothing entered the bag, so no bag event.
    EXPECT_TRUE(bag.addBulkItems({item(401)}));
    EXPECT_EQ(roster.size(), 2u);
    EXPECT_EQ(events, 1);
}

TEST_F(BagWithRoster, AMonsterOfAnUnknownSpeciesStopsTheWholeList) {
    // Item 400 names species 7, which the test library does not hold.
    EXPECT_EQ(item(400)->getMonsterShop(), nullptr);
    // The faulty item comes last, after a plain item and a valid monster item. Neither the bag nor
    // the roster may have changed, so species are resolved before the first item is handed out.
    EXPECT_FALSE(bag.addBulkItems({item(1), item(401), item(400)}));
    EXPECT_TRUE(bag.allItems().empty());
    EXPECT_TRUE(roster.empty());
    EXPECT_EQ(events, 0);
}
