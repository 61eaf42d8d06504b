/*
 * Checks a single item without a catalogue: how its list of uses answers queries, grows and is
 * written out as text. A use is a type with two numbers, and the getters give those numbers a
 * meaning by type, such as a multiplier or a creature kind. The last tests pack an item with
 * toString and read it back through ItemsManager::readRecord, so writer and reader have to change
 * together.
 */
#include <gtest/gtest.h>

#include "ItemFixtures.h"
#include "utils/base/Compressor.h"

using itemtest::makeItem;
using IM = ItemsManager;

// An item built with an empty list of uses counts as type 0, but one made by the plain constructor
// has no list at all and matches nothing. Asking for several types needs just one to match: {1,
// 13} finds the crystal, {1, 4} does not. An empty question is false for both items tried.
TEST(Item, HasUsesTable) {
    auto none = makeItem(1, {});
    auto crystal = makeItem(2, {{IM::USAGE_CRYSTAL, 0, -1}});
    Item coinReward;  // made empty: a quest's coin reward
    coinReward.softPrice = 50;
    struct Case {
        const Item* item;
        std::vector<std::int32_t> types;
        bool expected;
    } cases[] = {
        {none.get(), {0}, true},          {crystal.get(), {0}, false},     {crystal.get(), {13}, true},
        {crystal.get(), {1, 13}, true},   {crystal.get(), {1, 4}, false},  {crystal.get(), {}, false},
        {none.get(), {}, false},          {none.get(), {13, 0}, false},    {&coinReward, {0}, false},
        {&coinReward, {13}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.item->hasUses(c.types), c.expected) << c.item->id << " " << c.types.size();
    EXPECT_FALSE(coinReward.hasUsesList());
    EXPECT_TRUE(coinReward.purchasable());
}

TEST(Item, GettersReadTheFirstUseOfTheirType) {
    auto item = makeItem(1, {{IM::USAGE_FOOD, 3, 0},
                             {IM::USAGE_RESTOREHEALTH, 30, 0},
                             {IM::USAGE_RESTOREHEALTH, 99, 0},
                             {IM::USAGE_CRYSTAL, 50, 0},
                             {IM::USAGE_FOOD, 5, 0},
                             {IM::USAGE_REVIVE, 2, 0},
                             {IM::USAGE_BOOSTXP, 3600, 25}});
    EXPECT_EQ(item->getRestoreHPAmount(), 30);
    EXPECT_EQ(item->getRestorePPAmount(), 0);
    // The first number is a bonus in percent: 50 gives 1 + 50 / 100 = 1.5, and the 0 of the basic
    // crystal below gives 1.0.
    EXPECT_DOUBLE_EQ(item->getCrystalData()->multiplier, 1.5);
    EXPECT_EQ(item->getCrystalData()->element, 0);
    // Food collects its uses in list order, whereas restoring health stops at the first: 30, not
    // 99.
    EXPECT_EQ(item->getFoodData(), (std::vector<ItemUseData>{{3, 0}, {5, 0}}));
    EXPECT_TRUE(item->canReviveCreature(2));
    EXPECT_FALSE(item->canReviveCreature(3));
    EXPECT_EQ(*item->getXPBoostData(), (ItemUseData{3600, 25}));
    EXPECT_FALSE(item->getXPShareData());
    EXPECT_FALSE(item->getBaitData());
    EXPECT_TRUE(item->getRepelData().empty());

    auto basic = makeItem(34, {{IM::USAGE_CRYSTAL, 0, -1}, {IM::USAGE_REVIVE, 0, 0}});
    EXPECT_DOUBLE_EQ(basic->getCrystalData()->multiplier, 1.0);
    EXPECT_EQ(basic->getCrystalData()->element, -1);
    EXPECT_TRUE(basic->canReviveCreature(5));  // kind 0 revives any
}

TEST(Item, SetUsesAndGetUsePadWithEmptyEntries) {
    Item item;
    // Writing at index 2 of an item without uses first fills 0 and 1 with empty entries, hence a
    // size of 3.
    item.setUses(2, IM::USAGE_BAIT, 10, 1);
    ASSERT_EQ(item.uses().size(), 3u);
    EXPECT_TRUE(item.uses()[0].empty());
    EXPECT_EQ(item.getUse(2), (ItemUse{4, 10, 1}));
    EXPECT_EQ(item.getUse(0), ItemUse{});
    EXPECT_EQ(item.getUse(5), ItemUse{});
    EXPECT_EQ(item.uses().size(), 5u);  // padded up to the index asked for
    EXPECT_FALSE(item.hasUses({0}));
}

// A zero second number leaves its part empty, as in "13|50|", and when both are zero the text ends
// after the type, as in "3|". A zero first number is still written if the second is not zero, or
// -1 would move into its place. Type 0 writes nothing.
TEST(Item, UseFieldsWriteTheirPartsInPlace) {
    struct Case {
        ItemUse use;
        std::string text;
    } cases[] = {
        {{13, 50, 0}, "13|50|"}, {{13, 50, -1}, "13|50|-1"}, {{13, 0, -1}, "13|0|-1"},
        {{3, 0, 0}, "3|"},       {{0, 0, 0}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Compressor::UnCompress(Item::useField(c.use)), c.text) << c.text;
}

TEST(Item, RecordStringRoundTrip) {
    auto item = std::make_shared<Item>();
    item->setData(34, "Crystal", "A plain crystal", 505, eng::Value("iso.png"), eng::Value(),
                  {{IM::USAGE_CRYSTAL, 0, -1}, {IM::USAGE_BAIT, 20, 3}}, 100, 2, 7, 9, 0.5, -1, 0);
    // The 55 characters end on the first digit of the red offset 0.5, so the offsets are compared
    // as numbers after reading instead.
    EXPECT_EQ(Compressor::UnCompress(item->toString()).substr(0, 55),
              "34|Crystal|A plain crystal/7/9|505|iso.png|null|100|2|0");

    std::int32_t orderY = 0;
    auto back = ItemsManager::readRecord(item->toString(), orderY);
    EXPECT_EQ(back->id, 34);
    EXPECT_EQ(back->name, "Crystal");
    EXPECT_EQ(back->description, "A plain crystal");
    EXPECT_EQ(back->displayID, 505);
    EXPECT_EQ(back->isoViewURL, "iso.png");
    // An empty value is written as the word null and comes back as an empty string.
    EXPECT_EQ(back->closeUpURL, "");
    EXPECT_EQ(back->softPrice, 100);
    EXPECT_EQ(back->premiumPrice, 2);
    EXPECT_EQ(back->displayOrderX, 7);
    EXPECT_EQ(back->displayOrderY, 9);
    EXPECT_DOUBLE_EQ(back->redOffset, 0.5);
    EXPECT_DOUBLE_EQ(back->greenOffset, -1);
    EXPECT_EQ(back->uses(), item->uses());
    EXPECT_EQ(back->getCrystalData()->element, -1);
}

TEST(Item, AnItemWithoutUsesEndsWithOneEmptyField) {
    auto item = makeItem(80, {});
    const std::string text = Compressor::UnCompress(item->toString());
    EXPECT_EQ(text.back(), '|');
    // Eleven fixed fields and one empty use field make twelve, with 11 bars between them.
    EXPECT_EQ(std::count(text.begin(), text.end(), '|'), 11);
}
