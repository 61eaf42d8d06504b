/*
 * Plays the store through taps at fixed design coordinates and checks the items listed, the money
 * taken, what reaches the bag or the roster, and what remains after closing. The usual path is a
 * category tap that fills the boxes, a box tap that opens the item view, then buy or back.
 * Balances live in the player record of the base fixture, and time passes only through step().
 * Further tests open the store in the restricted ways the bag, the post-battle screen, a battle
 * and the ranch use, each with its own rules for closing and for the currency boxes.
 */
#include <gtest/gtest.h>

#include "battles/BattleEngineBase.h"
#include "game/ScreenLayout.h"
#include "game/worldstore/StoreTestWorld.h"
#include "inter/kit/CurrencyHolder.h"
#include "inter/GeneralInterface.h"
#include "inter/kit/StoreScreenServices.h"
#include "worldstore/WorldStore.h"
#include "utils/startup/WorldStoreBagWindow.h"

using namespace storetest;

namespace {

// Category buttons' y, CRYSTALS .. EVOSTONES.
const double kCategoryY[] = {-165, -95, -25, 45, 115, 185};
constexpr double PAGE_LEFT_X = -245, PAGE_RIGHT_X = 370, PAGE_ARROW_Y = 45;

class Store : public StoreTest {
protected:
    // The store is closed while the engine and the player record still exist. Both flags are
    // static and are cleared here in case a failed assertion ended the test before its own
    // clean-up.
    void TearDown() override {
        if (store) store->cleanUp();
        store.reset();
        StoreScreenServices::STORE_OPEN = false;
        BattleEngineBase::BATTLE_ACTIVE = false;
        StoreTest::TearDown();
    }
    // A box without an item counts as 0, so it shows in the comparison instead of being passed
    // over.
    std::vector<int> shownIds() const {
        std::vector<int> ids;
        for (auto& b : store->boxes()) ids.push_back(b->item() ? b->item()->id : 0);
        return ids;
    }
    void tapCategory(int aIndex) { tap(-400, kCategoryY[aIndex]); }
    // Centres of a grid of three columns: box 5 is column 2, row 1, at (240, 110).
    static std::pair<double, double> boxAt(int k) { return {-120.0 + 180 * (k % 3), -40.0 + 150 * (k / 3)}; }
    // Opens the item view of an item of the category shown, by tapping its box.
    void openItem(int aCategory, int aItem) {
        tapCategory(aCategory);
        // The old boxes fade out over time, so the step makes sure that the tap below meets the
        // new ones.
        step(1);
        auto ids = shownIds();
        auto it = std::find(ids.begin(), ids.end(), aItem);
        // The helper knows only the first page, since boxAt maps the place in the list to a box on
        // the screen. A failed assertion leaves this helper alone; the calling test goes on.
        ASSERT_NE(it, ids.end()) << "item " << aItem << " is not on the first page";
        auto [x, y] = boxAt(static_cast<int>(it - ids.begin()));
        tap(x, y);
        ASSERT_NE(store->itemDisplay(), nullptr);
    }
    void tapBuy() { tap(380, 280); }
    void tapBack() { tap(-380, 280); }

    // Hides the base fixture's function of the same name, which therefore has to be called with
    // its class in front.
    std::shared_ptr<WorldStore> store;
};

TEST_F(Store, OpensOnCrystalsAndPagesThroughThem) {
    store = WorldStore::create();
    EXPECT_TRUE(StoreScreenServices::STORE_OPEN);
    EXPECT_EQ(shownIds(), (std::vector<int>{30, 31, 32, 33, 34, 35}));  // unpriced 38 left out
    for (int k = 0; k < 6; ++k) {
        EXPECT_DOUBLE_EQ(store->boxes()[k]->node()->x, boxAt(k).first);
        EXPECT_DOUBLE_EQ(store->boxes()[k]->node()->y, boxAt(k).second);
    }
    EXPECT_DOUBLE_EQ(store->leftButton()->alpha, 0.5);
    EXPECT_DOUBLE_EQ(store->rightButton()->alpha, 1);
    // Crystals cost 100 plus their id, so item 30 shows 130.
    EXPECT_EQ(store->boxes()[0]->priceText()->text(), "130");

    tap(PAGE_RIGHT_X, PAGE_ARROW_Y);
    EXPECT_EQ(store->pageIndex(), 1);
    EXPECT_EQ(shownIds(), (std::vector<int>{36, 37}));
    // A page that is not full starts again at the first place; its two boxes are not centred.
    EXPECT_DOUBLE_EQ(store->boxes()[0]->node()->x, -120);
    EXPECT_DOUBLE_EQ(store->leftButton()->alpha, 1);
    EXPECT_DOUBLE_EQ(store->rightButton()->alpha, 0.5);
    tap(PAGE_RIGHT_X, PAGE_ARROW_Y);  // dimmed: ignored
    EXPECT_EQ(store->pageIndex(), 1);
    tap(PAGE_LEFT_X, PAGE_ARROW_Y);
    EXPECT_EQ(store->pageIndex(), 0);
    tap(PAGE_LEFT_X, PAGE_ARROW_Y);  // page 0 redraws page 0
    EXPECT_EQ(store->pageIndex(), 0);
    EXPECT_EQ(shownIds().size(), 6u);
}

// The page arrows keep their size and places beside the item boxes at every size, however wide the
// background is stretched: inside the screen, clear of the category buttons and of the boxes.
TEST_F(Store, ThePageArrowsStayBesideTheBoxesAndClearOfTheCategoriesAtEverySize) {
    layout::DeviceSize device;
    for (const auto& [w, h] : layout::kAllDeviceSizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        device.set(w, h);
        // A new store for each size, so that its layout is made for that size.
        store = WorldStore::create();
        step(1);
        for (const auto& arrow : {store->leftButton(), store->rightButton()}) {
            const layout::Box a = layout::picture(arrow);
            // The arrow is as wide as its texture, so it is drawn at scale 1 however far the
            // background is stretched.
            EXPECT_NEAR(a.r - a.l, arrow->textureWidth(), 1e-6) << a;
            EXPECT_TRUE(layout::inside(a, layout::screen())) << a;
            for (int i = 0; i < WorldStoreBase::CATEGORY_COUNT; ++i) {
                const layout::Box c = layout::picture(store->categoryButton(i)->hitArea());
                EXPECT_FALSE(layout::overlap(a, c)) << i << " " << a << " " << c;
            }
            for (const auto& b : store->boxes()) {
                const layout::Box box = layout::picture(b->node());
                EXPECT_FALSE(layout::overlap(a, box)) << a << " " << box;
            }
        }
        // Measured through the world transform, so a parent that scaled or moved the arrow would
        // be noticed.
        EXPECT_NEAR(store->leftButton()->worldTransform().apply(0, 0).x, WorldStoreBase::LEFT_ARROW_X, 1e-6);
        EXPECT_NEAR(store->rightButton()->worldTransform().apply(0, 0).x, WorldStoreBase::RIGHT_ARROW_X, 1e-6);
        store->cleanUp();
        store.reset();
        // The removed store fades out before the next size is set, and cannot disturb its
        // measurements.
        step(1);
    }
}

TEST_F(Store, CategoriesListTheirPricedItemsAndReviveIsInTwo) {
    store = WorldStore::create();
    struct Case {
        int category;
        std::vector<int> ids;
    } cases[] = {{1, {MONSTER}}, {2, {FOOD}}, {3, {REVIVE, GEM}}, {4, {POTION, REVIVE}}, {5, {EVO}}};
    // None of these lists has more than two items, so each fits on one page and the right arrow
    // must be dimmed as well as closed to touch.
    for (auto& c : cases) {
        tapCategory(c.category);
        EXPECT_EQ(shownIds(), c.ids) << "category " << c.category;
        EXPECT_DOUBLE_EQ(store->rightButton()->alpha, 0.5);
        EXPECT_FALSE(store->rightButton()->touchable);
    }
}

TEST_F(Store, BuyingTakesThePriceInTheItemsCurrencyAndNeverOverdraws) {
    // The potion costs 50 coins, the gem 3 dollars, and the stone 300 coins or 7 dollars. With
    // 1000 coins and 6 dollars the stone is refused: an item with both prices is sold for dollars
    // only, and the coins do not step in.
    struct Case {
        const char* what;
        int category, item, soft, hard;
        bool bought;
        int softAfter, hardAfter;
    } cases[] = {
        {"coins, enough", 4, POTION, 120, 9, true, 70, 9},
        {"coins, exactly", 4, POTION, 50, 0, true, 0, 0},
        {"coins, one short", 4, POTION, 49, 1000, false, 49, 1000},
        {"dollars, enough", 3, GEM, 1000, 5, true, 1000, 2},
        {"dollars, one short", 3, GEM, 1000, 2, false, 1000, 2},
        {"both prices: dollars only", 5, EVO, 1000, 7, true, 1000, 0},
        {"both prices, no dollars", 5, EVO, 1000, 6, false, 1000, 6},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        record->setSoftCurrency(c.soft);
        record->setHardCurrency(c.hard);
        // The record is kept from case to case and the potion is bought twice, so the test
        // compares the change in the count, not the count itself.
        const int before = bagCount(c.item);
        store = WorldStore::create();
        openItem(c.category, c.item);
        tapBuy();
        EXPECT_EQ(record->softCurrency(), c.softAfter);
        EXPECT_EQ(record->hardCurrency(), c.hardAfter);
        EXPECT_EQ(bagCount(c.item), before + (c.bought ? 1 : 0));
        // A refused purchase creates no text, so a null here is the expected sign that nothing was
        // bought.
        auto text = store->itemDisplay()->purchaseText();
        if (c.bought) {
            ASSERT_TRUE(text);
            EXPECT_EQ(text->text(), "Item " + std::to_string(c.item) + " Bought!");
        } else {
            EXPECT_FALSE(text);
        }
        store->cleanUp();
        store.reset();
        EXPECT_FALSE(StoreScreenServices::STORE_OPEN);
    }
    // The money string of the slot holds the last balances.
    playertest::settle();
    // The class name is needed because the fixture's store member hides this function. Coins stand
    // before dollars, and the values are those left by the last case.
    EXPECT_EQ(playertest::PlayerTest::store(0).getString("money"), "1000|6");
}

TEST_F(Store, EachTapOnBuyBuysOneMore) {
    // Three potions at 50 leave 10 coins, so the fourth tap must be refused.
    record->setSoftCurrency(160);
    store = WorldStore::create();
    openItem(4, POTION);
    for (int i = 0; i < 4; ++i) tapBuy();
    EXPECT_EQ(bagCount(POTION), 3);
    EXPECT_EQ(record->softCurrency(), 10);
    EXPECT_NE(store->itemDisplay(), nullptr);  // the view stays open
}

TEST_F(Store, ACreatureItemAddsALevelFiveCreatureAtTheEndOfTheRoster) {
    // One creature is there beforehand, so that the test can tell the end of the roster from its
    // start.
    record->addCreature(creature(1, 10));
    record->setHardCurrency(5);
    store = WorldStore::create();
    openItem(1, MONSTER);
    EXPECT_TRUE(store->itemDisplay()->picture()) << "the species picture stands in for the item's";
    tapBuy();
    auto roster = record->creatures();
    ASSERT_EQ(roster.size(), 2u);
    // The species comes from the item's usage value, 4, not from the item id, 50.
    EXPECT_EQ(roster.back()->breed(), 4);
    EXPECT_EQ(roster.back()->level(), 5);
    EXPECT_TRUE(record->hasOwnedCreature(4));
    EXPECT_EQ(record->hardCurrency(), 0);
    // The creature joins the roster instead of the bag, and the text says "Added!" where other
    // items say "Bought!".
    EXPECT_EQ(bagCount(MONSTER), 0);
    EXPECT_EQ(store->itemDisplay()->purchaseText()->text(), "Item 50 Added!");
    tapBuy();  // no dollars left
    EXPECT_EQ(record->creatures().size(), 2u);
}

TEST_F(Store, ThePurchaseTextRisesAndFades) {
    record->setSoftCurrency(500);
    store = WorldStore::create();
    openItem(4, POTION);
    tapBuy();
    // Holding the pointer keeps the first text alive after it is replaced, so its missing parent
    // can still be checked.
    auto first = store->itemDisplay()->purchaseText();
    tapBuy();
    auto second = store->itemDisplay()->purchaseText();
    EXPECT_NE(first, second);
    EXPECT_EQ(first->parent(), nullptr) << "the new text replaces the old";
    step(1.5);
    EXPECT_DOUBLE_EQ(second->y, -200);
    EXPECT_DOUBLE_EQ(second->alpha, 0);
}

TEST_F(Store, TheItemViewHidesTheControlsAndBackShowsTheSamePage) {
    store = WorldStore::create();
    // The second page holds 36 and 37, so the tap on the first box opens 36.
    tap(PAGE_RIGHT_X, PAGE_ARROW_Y);
    tap(-120, -40);
    ASSERT_NE(store->itemDisplay(), nullptr);
    EXPECT_EQ(store->itemDisplay()->item()->id, 36);
    EXPECT_TRUE(store->boxes().empty());
    // The arrows stay in the scene at alpha 0, which differs from the 0.5 of a dimmed arrow, while
    // the category buttons are taken out of the scene.
    EXPECT_DOUBLE_EQ(store->leftButton()->alpha, 0);
    EXPECT_EQ(store->categoryButton(0)->node()->parent(), nullptr);
    // Taps where the controls used to be must change neither the page nor the category, or back
    // would return to the wrong place.
    tap(PAGE_LEFT_X, PAGE_ARROW_Y);
    tapCategory(2);
    EXPECT_EQ(store->pageIndex(), 1);
    EXPECT_TRUE(store->boxes().empty());
    tapBack();
    EXPECT_EQ(store->itemDisplay(), nullptr);
    EXPECT_EQ(store->pageIndex(), 1);
    EXPECT_EQ(shownIds(), (std::vector<int>{36, 37}));
    EXPECT_DOUBLE_EQ(store->leftButton()->alpha, 1);
    EXPECT_DOUBLE_EQ(store->rightButton()->alpha, 0.5);
    EXPECT_NE(store->categoryButton(0)->node()->parent(), nullptr);
}

TEST_F(Store, ABoxBeingRemovedIgnoresTaps) {
    store = WorldStore::create();
    step(1);
    // Keeps the node beyond the life of its box, so that the test can watch when it leaves the
    // scene.
    auto node = store->boxes()[0]->node();
    tapCategory(2);  // FOOD: one box, at a different place than the old page's fifth
    EXPECT_EQ(node->parent(), engine->root().get()) << "still fading out";
    tap(240, 110);  // where the sixth crystal box is fading
    EXPECT_EQ(store->itemDisplay(), nullptr);
    // No time has passed since the category tap, as only step() moves the tweens. A tenth of a
    // second is enough to end the fade.
    step(0.1);
    EXPECT_EQ(node->parent(), nullptr);
}

TEST_F(Store, ShowOnlyOpensTheBagsCategory) {
    store = WorldStore::create(true, false);
    // With the first argument true the store brings its own currency boxes, and it lists nothing
    // until showOnly picks a category.
    EXPECT_TRUE(store->boxes().empty());
    ASSERT_NE(store->softCurrencyBox(), nullptr);
    ASSERT_NE(store->hardCurrencyBox(), nullptr);
    int closed = 0;
    // The usage need not match an item's own: bait leads to the FOOD category.
    store->showOnly(I::USAGE_BAIT, [&] { ++closed; });
    EXPECT_EQ(shownIds(), (std::vector<int>{FOOD}));
    tap(0, -250);
    EXPECT_EQ(closed, 1);

    auto potions = WorldStore::create(true, false);
    potions->showOnly(I::USAGE_RAISESTAT, [] {});
    EXPECT_TRUE(potions->boxes().empty());
    // Unlike food and crystals, the potions appear only after a delay, which 0.25 seconds covers.
    // The two boxes are the potion and the revive item.
    step(0.25);
    EXPECT_EQ(potions->boxes().size(), 2u);
    potions->cleanUp();

    auto crystals = WorldStore::create(true, false);
    crystals->showOnly(I::USAGE_CRYSTAL, [] {});
    EXPECT_EQ(crystals->boxes().size(), 6u);
    crystals->cleanUp();
}

TEST_F(Store, ShowOnlyOfAnotherKindOpensNoCategory) {
    store = WorldStore::create(true, false);
    store->showOnly(I::USAGE_REPELCREATURES, [] {});
    EXPECT_TRUE(store->boxes().empty());
    // No page has been drawn yet, so the arrows keep their full alpha. The tap below draws an
    // empty page, and only that dims the right one.
    EXPECT_DOUBLE_EQ(store->leftButton()->alpha, 1);
    EXPECT_DOUBLE_EQ(store->rightButton()->alpha, 1);
    tap(PAGE_RIGHT_X, PAGE_ARROW_Y);
    EXPECT_TRUE(store->boxes().empty());
    EXPECT_DOUBLE_EQ(store->rightButton()->alpha, 0.5);
}

TEST_F(Store, ClosingBeforeTheDelayedPotionsLeavesNothing) {
    store = WorldStore::create(true, false);
    store->showOnly(I::USAGE_RESTOREHEALTH, [] {});
    // Closed before the delay of the potions has run out. The following step would bring them up
    // if they were still waiting.
    store->cleanUp();
    const auto children = engine->root()->numChildren();
    step(1);
    EXPECT_TRUE(store->boxes().empty());
    EXPECT_EQ(engine->root()->numChildren(), children);
    EXPECT_EQ(children, 1u) << "only the camera is left";
    store->cleanUp();  // a second clean-up does nothing
}

TEST_F(Store, ReviveOnlyGoesStraightToTheReviveAndBackClosesTheStore) {
    record->setSoftCurrency(250);
    // Watches the store without owning it, to show that an open store keeps itself alive and lets
    // go after closing.
    std::weak_ptr<WorldStore> weak;
    {
        auto s = WorldStore::create(false, false);
        s->showReviveOnly();
        weak = s;
    }  // the post-battle screen keeps no reference
    auto s = weak.lock();
    ASSERT_TRUE(s);
    ASSERT_NE(s->itemDisplay(), nullptr);
    EXPECT_EQ(s->itemDisplay()->item()->id, REVIVE);
    EXPECT_EQ(s->categoryButton(3)->node()->parent(), nullptr);
    // Gives up the test's own reference, as it would otherwise keep the store alive and make the
    // final check fail.
    s.reset();
    // Both taps must be ignored: this mode offers the revive item and no way to another one.
    tapCategory(3);
    tap(PAGE_RIGHT_X, PAGE_ARROW_Y);
    ASSERT_FALSE(weak.expired());
    EXPECT_EQ(weak.lock()->itemDisplay()->item()->id, REVIVE);
    tapBuy();
    EXPECT_EQ(bagCount(REVIVE), 1);
    EXPECT_EQ(record->softCurrency(), 50);
    tapBack();
    EXPECT_FALSE(StoreScreenServices::STORE_OPEN);
    // The store has closed but still exists. It is released only when the main queue is drained,
    // not during the tap that closed it.
    EXPECT_TRUE(weak.lock()->cleaned());
    eng::MainQueue::instance().drain();
    EXPECT_TRUE(weak.expired());
    step(2);
    EXPECT_EQ(engine->root()->numChildren(), 1u);
}

TEST_F(Store, FromABattleItMarksTheStoreIconAndShowsTheBarsBoxesUntilItCloses) {
    GeneralInterface bar;
    // The bar object must outlive the store although it is off the screen, since the store marks
    // its icon and shows its currency boxes.
    bar.cleanUp();  // the bar is off the screen during a battle
    // Set before the store is created, because the store acts on it when it opens.
    BattleEngineBase::BATTLE_ACTIVE = true;
    store = WorldStore::create();
    EXPECT_EQ(bar.closeButtonIndex(), GeneralInterface::STORE);
    ASSERT_NE(bar.softBox(), nullptr);
    EXPECT_DOUBLE_EQ(bar.softBox()->node()->y, GeneralInterface::BATTLE_BOX_Y);
    EXPECT_TRUE(bar.softBox()->node()->onStage());
    store->cleanUp();
    // A second clean-up must change nothing more.
    store->cleanUp();
    EXPECT_EQ(bar.closeButtonIndex(), -1);
    EXPECT_EQ(bar.softBox(), nullptr);
    EXPECT_EQ(bar.premiumBox(), nullptr);
    BattleEngineBase::BATTLE_ACTIVE = false;
}

TEST_F(Store, OverTheRanchItKeepsTheRanchsCloseMarkAndShowsItsBoxesOnTheInterfaceCamera) {
    GeneralInterface bar;
    // The ranch already holds the close mark when the store opens over it, and the store must
    // neither take it over nor remove it.
    bar.showCloseBtn(GeneralInterface::RANCH);
    ASSERT_TRUE(bar.closeMark() && bar.closeMark()->parent());
    // No map camera: the ranch has taken the map down.
    store = WorldStore::create(true, true);
    ASSERT_NE(store->softCurrencyBox(), nullptr);
    EXPECT_EQ(store->softCurrencyBox()->node()->cameraGroup, 2u);
    EXPECT_EQ(bar.closeButtonIndex(), GeneralInterface::RANCH);
    store->cleanUp();
    // Closing leaves the mark where it was, whereas after a battle the index goes back to -1.
    EXPECT_EQ(bar.closeButtonIndex(), GeneralInterface::RANCH);
    EXPECT_TRUE(bar.closeMark() && bar.closeMark()->parent());
}

// The store's own coin and dollar boxes stand inside the screen at every size.
TEST_F(Store, ItsOwnBoxesStandInsideTheScreenAtEverySize) {
    layout::DeviceSize device;
    for (const auto& [w, h] : layout::kAllDeviceSizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        device.set(w, h);
        store = WorldStore::create(true, true);
        for (auto* box : {store->softCurrencyBox(), store->hardCurrencyBox()}) {
            ASSERT_NE(box, nullptr);
            const layout::Box b = layout::picture(box->node());
            EXPECT_TRUE(layout::inside(b, layout::screen())) << b;
        }
        store->cleanUp();
        store.reset();
        step(1);
    }
}

TEST_F(Store, TheBagsStoreSlotOpensTheStoreOnItsFilter) {
    // These hooks are static and the base fixture's own set-up and clean-up do not name them, so
    // this test resets them at both ends.
    BagScreenServices::resetForTests();
    WorldStoreBagWindow::install();
    int closed = 0;
    // Goes through the hook that install() filled, the same way in as the bag's.
    auto window = BagScreenServices::hooks().openWorldStore(I::USAGE_CRYSTAL, [&] { ++closed; });
    ASSERT_TRUE(window);
    // The hook hands back a general window, so the cast is needed to reach the store inside it.
    auto* adapter = dynamic_cast<WorldStoreBagWindow*>(window.get());
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(adapter->store()->boxes().size(), 6u);
    EXPECT_NE(adapter->store()->softCurrencyBox(), nullptr);
    tap(0, -250);
    EXPECT_EQ(closed, 1);
    // The owner closes the window after the callback, and closing it twice must be harmless.
    window->cleanUp();
    window->cleanUp();
    EXPECT_FALSE(StoreScreenServices::STORE_OPEN);
    BagScreenServices::resetForTests();
}

TEST_F(Store, Screenshots) {
    record->setSoftCurrency(1234);
    record->setHardCurrency(56);
    store = WorldStore::create(true, false);
    store->showOnly(I::USAGE_CRYSTAL, [] {});
    shot("store_crystals");
    tapCategory(1);
    // Clears the fading crystal boxes away before the creature item in the first place is tapped.
    step(1);
    tap(-120, -40);
    tapBuy();
    // Together with the one second that shot() steps, the picture is taken 1.3 seconds after the
    // purchase, ahead of the 1.5 seconds at which the purchase text is known to have faded.
    step(0.3);
    shot("store_item_view");
}

}  // namespace
