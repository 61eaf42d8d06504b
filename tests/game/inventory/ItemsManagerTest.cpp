/*
 * Tests the catalogue from its packed text to its look-ups. An items file is packed twice over:
 * use fields are packed into a record, records are joined by bars, and the whole is packed again;
 * the reader tests start from each of these levels. The manager tests then query a small catalogue
 * by id, use, price and strength, check the table of picture keys and load the shipped catalogue.
 * They share the static ItemsManager::ref, so a test that replaces it has to put the old pointer
 * back.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ItemFixtures.h"
#include "engine/core/Log.h"
#include "utils/base/Compressor.h"

using itemtest::makeItem;
using itemtest::ScopedCatalogue;
using IM = ItemsManager;

namespace {

// Packs one record from its plain fields. An empty last field still gets its bar, so a record can
// end with an empty use field.
std::string record(const std::vector<std::string>& fields) {
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) text += (i ? "|" : "") + fields[i];
    return Compressor::Compress(text);
}

std::string pack(const std::string& text) { return Compressor::Compress(text); }

}  // namespace

TEST(ItemsManagerReader, EmptyAndShortUseFields) {
    // The eleven fixed fields of a record, with display orders 1 and 2 inside the description
    // field. What the loop appends after them is read as use fields.
    const std::string base = "7|Thing|About it/1/2|50|null|null|10|0|0|0|0";
    struct Case {
        std::vector<std::string> useFields;
        std::vector<ItemUse> uses;
    } cases[] = {
        {{""}, {}},
        {{"", ""}, {}},
        {{pack("13")}, {{13, 0, 0}}},
        {{pack("13|50|")}, {{13, 50, 0}}},
        {{pack("4|20|3|99")}, {{4, 20, 3}}},
        {{pack("0|5|5"), pack("1|30")}, {{1, 30, 0}}},
        {{"", pack("16|2|"), ""}, {{16, 2, 0}}},
        {{"not packed"}, {}},
    };
    // Held through the whole loop to capture what the reader traces about the unreadable field;
    // nothing is asserted about it.
    eng::TraceCapture quiet;
    for (const auto& c : cases) {
        std::string text = base;
        for (const auto& f : c.useFields) text += "|" + f;
        std::int32_t orderY = 0;
        // Empty fields, unreadable ones and those of type 0 add no use, and the uses after them
        // are still read. Missing numbers become 0 and parts past the third are ignored:
        // "4|20|3|99" gives {4, 20, 3}. The fixed fields must survive whatever the use fields
        // hold.
        auto item = ItemsManager::readRecord(Compressor::Compress(text), orderY);
        EXPECT_EQ(item->uses(), c.uses) << text;
        EXPECT_EQ(item->id, 7);
        EXPECT_EQ(item->displayOrderY, 2);
    }
}

TEST(ItemsManagerReader, MissingFieldsAndDisplayOrders) {
    // Passed by reference from record to record, as the reader both uses it and updates it.
    std::int32_t orderY = 0;
    auto shortRecord = ItemsManager::readRecord(record({"9", "Short"}), orderY);
    EXPECT_EQ(shortRecord->id, 9);
    EXPECT_EQ(shortRecord->name, "Short");
    EXPECT_EQ(shortRecord->description, "");
    EXPECT_EQ(shortRecord->softPrice, 0);
    EXPECT_TRUE(shortRecord->uses().empty());

    // A description field without its second display order keeps the one read before.
    orderY = 0;
    auto first = ItemsManager::readRecord(record({"1", "A", "a/3/8", "0", "null", "null", "0", "0", "0", "0", "0", ""}), orderY);
    // "b/4" sets the first order to 4 and leaves the second at the 8 that "a/3/8" put into orderY.
    auto second = ItemsManager::readRecord(record({"2", "B", "b/4", "0", "null", "null", "x", "0", "0", "0", "0", ""}), orderY);
    EXPECT_EQ(first->displayOrderY, 8);
    EXPECT_EQ(second->displayOrderX, 4);
    EXPECT_EQ(second->displayOrderY, 8);
    EXPECT_EQ(second->softPrice, 0);  // no number
    // An empty description differs from a shortened one: it sets both orders to 0 and does not
    // keep the 8.
    auto third = ItemsManager::readRecord(record({"3", "C", "", "0"}), orderY);
    EXPECT_EQ(third->displayOrderX, 0);
    EXPECT_EQ(third->displayOrderY, 0);
}

TEST(ItemsManagerReader, SeparatorsBetweenRecordsAndTrailing) {
    auto a = makeItem(3, {{IM::USAGE_RESTOREHEALTH, 30, 0}}, 10);
    auto b = makeItem(1, {{IM::USAGE_CRYSTAL, 0, -1}}, 10);
    const std::string plain = a->toString() + "|" + b->toString();
    // Bars at the start, at the end or doubled between records must not produce empty items. The
    // records are packed before they are joined, so their inner bars are not taken for separators.
    for (const std::string& text : {plain, plain + "|", "|" + a->toString() + "||" + b->toString() + "|"}) {
        auto items = ItemsManager::readItemsFile(Compressor::Compress(text));
        ASSERT_EQ(items.size(), 2u) << text;
        EXPECT_EQ(items[0]->id, 1);  // sorted by id
        EXPECT_EQ(items[1]->id, 3);
        EXPECT_EQ(items[0]->uses(), b->uses());
    }
}

TEST(ItemsManagerReader, UnreadableFileGivesAnEmptyCatalogue) {
    eng::TraceCapture trace;
    EXPECT_TRUE(ItemsManager::readItemsFile("%%% not packed").empty());
    // Checked before the empty text is read, so the trace must come from the unreadable one.
    EXPECT_FALSE(trace.lines().empty());
    EXPECT_TRUE(ItemsManager::readItemsFile("").empty());
}

TEST(ItemsManager, OnlyTheFirstCatalogueIsRegistered) {
    ScopedCatalogue catalogue({makeItem(1, {})});
    // ScopedCatalogue cleared ref before building its manager, which therefore registered itself.
    // This one finds ref taken, leaves it alone and stays empty.
    ItemsManager second;
    EXPECT_EQ(ItemsManager::ref, &*catalogue);
    EXPECT_TRUE(second.getAllItems().empty());
}

TEST(ItemsManager, LookUps) {
    // Given out of order on purpose, since reading the file sorts by id. Prices are mixed too: 35
    // and 150 have none, and 17 has just a premium price.
    ScopedCatalogue catalogue({
        makeItem(34, {{IM::USAGE_CRYSTAL, 0, -1}}, 100),
        makeItem(35, {{IM::USAGE_CRYSTAL, 50, -1}}),  // not sold
        makeItem(13, {{IM::USAGE_REPELCREATURES, 10, 1800}}, 100),
        makeItem(14, {{IM::USAGE_REPELCREATURES, 30, 50}}, 100),
        makeItem(17, {{IM::USAGE_BOOSTXP, 30, 50}}, 0, 5),
        makeItem(21, {{IM::USAGE_XPSHARE, 1800, 0}}, 300),
        makeItem(150, {{IM::USAGE_CERTIFICATE, 0, 0}}),
        makeItem(1, {{IM::USAGE_RESTOREHEALTH, 30, 0}}, 50),
    });
    auto ids = [](const std::vector<std::shared_ptr<Item>>& v) {
        std::vector<std::int32_t> out;
        for (auto& i : v) out.push_back(i->id);
        return out;
    };
    EXPECT_EQ(ids(catalogue->getAllItems()), (std::vector<std::int32_t>{1, 13, 14, 17, 21, 34, 35, 150}));
    // The flag limits the result to items with a price, which drops 35.
    EXPECT_EQ(ids(catalogue->getItemsWithUses({13}, true)), (std::vector<std::int32_t>{34}));
    EXPECT_EQ(ids(catalogue->getItemsWithUses({13}, false)), (std::vector<std::int32_t>{34, 35}));
    // Items 17 and 21 are for sale, yet they appear in none of the three groups, so boosts and
    // shares have to be looked up by their type.
    EXPECT_EQ(ids(catalogue->getUserUseItems(true)), (std::vector<std::int32_t>{13, 14, 34}));
    EXPECT_EQ(ids(catalogue->getCreatureUseItems(false)), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(ids(catalogue->getOtherUseItems(false)), (std::vector<std::int32_t>{150}));
    EXPECT_EQ(ids(catalogue->getAllPurchaseableItems()), (std::vector<std::int32_t>{1, 13, 14, 17, 21, 34}));

    // Repellents compare usage A, everything else usage B.
    EXPECT_EQ(catalogue->getItemWithUseAndStrength(8, 30)->id, 14);
    EXPECT_EQ(catalogue->getItemWithUseAndStrength(18, 50)->id, 17);
    // Item 17 has 30 as usage A and 50 as usage B, so 30 finds nothing here, although the same
    // number finds repellent 14 above.
    EXPECT_EQ(catalogue->getItemWithUseAndStrength(18, 30), nullptr);
    EXPECT_EQ(catalogue->getItemWithUseAndStrength(19, 0)->id, 21);
    EXPECT_EQ(catalogue->getItem(99), nullptr);

    // Id 2 would come second in a sorted list, which makes the append visible.
    auto extra = makeItem(2, {});
    catalogue->addBlankItem(extra);
    EXPECT_EQ(catalogue->getAllItems().back(), extra);  // appended, not sorted
    catalogue->deleteItem(extra);
    EXPECT_EQ(catalogue->getItem(2), nullptr);
}

// Covers both ends of several id ranges and the gaps beside them: 124 has a key and 125 does not,
// 2006 has one and 2007 does not. An id outside the table gives an empty key.
TEST(ItemsManager, PictureTable) {
    struct Case {
        std::int32_t display;
        std::string key;
    } cases[] = {
        {1, "item_potion_evostonepremium"}, {3, "item_potion_repel"},  {7, "item_potion_talentpointboost"},
        {8, ""},                            {50, "item_food_apple"},   {70, "item_food_tomato"},
        {100, "item_potion1"},              {124, "item_statusheal1"}, {125, ""},
        {505, "item_crystals_basic"},       {518, "item_crystals_wateradvanced"},
        {1009, "item_quest_parcel"},        {1013, "item_quest_wateringcan"},
        {2000, "item_badges_airbadges"},    {2006, "item_badges_icebadge"}, {2007, ""}, {0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ItemsManager::pictureKeyFor(c.display), c.key) << c.display;
}

// The catalogue the game ships: built from content/items by the content build.
TEST(ItemsManager, ShippedCatalogue) {
    ItemsManager* previous = ItemsManager::ref;
    // With ref empty, the manager built next registers itself and loads the shipped items in its
    // constructor. ScopedCatalogue would not do here, because it replaces the items with its own.
    ItemsManager::ref = nullptr;
    {
        ItemsManager catalogue;
        ASSERT_EQ(ItemsManager::ref, &catalogue);
        auto all = catalogue.getAllItems();
        ASSERT_GT(all.size(), 50u);
        EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](auto& a, auto& b) { return a->id < b->id; }));
        EXPECT_TRUE(catalogue.getItem(12)->canReviveCreature(0));
        EXPECT_TRUE(catalogue.getItem(34)->getCrystalData());
        EXPECT_TRUE(catalogue.getItem(58)->getBaitData());
        EXPECT_GT(catalogue.getItem(1)->getRestoreHPAmount(), 0);
        for (std::int32_t id : {-1, -2, -3, 2, 3, 11, 35, 38, 80, 40001, 40002, 40003, 40004, 40005})
            EXPECT_NE(catalogue.getItem(id), nullptr) << id;
        // Both ends count, so these are 21 ids in a row that must all work as bait.
        for (std::int32_t id = 46; id <= 66; ++id) EXPECT_TRUE(catalogue.getItem(id)->getBaitData()) << id;
        // Every repellent, boost and share can be found by its strength for its icon.
        for (const auto& item : all) {
            for (auto t : {IM::USAGE_REPELCREATURES, IM::USAGE_BOOSTXP}) {
                if (!item->hasUses({t}) || item->id < 0) continue;
                // Takes the strength from the first use, so this check relies on the repel or
                // boost use being the first one in the item's list.
                const auto& u = item->uses().front();
                auto found = catalogue.getItemWithUseAndStrength(t, t == IM::USAGE_REPELCREATURES ? u.usageA : u.usageB);
                ASSERT_NE(found, nullptr) << item->id;
                // Several items may share a strength, so the one found has to be of the right type
                // but need not be the item it was looked up from.
                EXPECT_TRUE(found->hasUses({t}));
            }
        }
        EXPECT_NE(catalogue.getItemWithUseAndStrength(IM::USAGE_XPSHARE, 0), nullptr);
    }
    // The inner block has ended by now, so this shows that the destructor of the registered
    // manager clears ref.
    EXPECT_EQ(ItemsManager::ref, nullptr);
    ItemsManager::ref = previous;
}
