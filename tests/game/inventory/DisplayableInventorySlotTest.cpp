// The bag screen over a real player record loaded from a save slot: the record's own bag, team,
// roster saving and boosts, with nothing of the record stood in. Taps go through the engine.
#include <filesystem>

#include "engine/app/Engine.h"
#include "engine/scene/Camera.h"
#include "game/player/PlayerTestWorld.h"
#include "inter/kit/PlainButton.h"
#include "inventory/bag/BagScreenServices.h"
#include "inventory/bag/CreatureIconDisplay.h"
#include "inventory/bag/DisplayableInventory.h"
#include "inventory/bag/DisplayableInventoryItem.h"
#include "inventory/Item.h"
#include "maps/MapWithUnits.h"
#include "utils/base/InitGame.h"
#include "support/ShotDir.h"
#include "utils/base/MapGate.h"

using namespace playertest;

namespace {
namespace fs = std::filesystem;

// Added to the base catalogue, so these ids must not clash with the ones already in it.
constexpr int FOOD = 90, LEVEL = 91, CURE = 92;

fs::path shotDir() { return support::shotDir("bag"); }

// Plays a short game into slot 1, drops the record and loads it back, so that the tests work on
// what the slot really kept.
class BagOverSlot : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        using itemtest::makeItem;
        auto list = catalogue();
        list.push_back(makeItem(FOOD, {{ItemsManager::USAGE_FOOD, 0, 0}}, 20));  // feeds Earth creatures
        list.push_back(makeItem(LEVEL, {{ItemsManager::USAGE_INCREASELEVEL, 1, 0}}, 0, 5));
        list.push_back(makeItem(CURE, {{ItemsManager::USAGE_HEALSTATUSEFFECT, 127, 0}}, 15));
        // The old catalogue is released before the new one is built. With a plain assignment the
        // new one would be built first and the old one's destructor would run last.
        items.reset();
        items = std::make_unique<itemtest::ScopedCatalogue>(list);

        eng::AppOptions o;
        o.headless = true;
        o.fixedStepMs = 50;
        engine = std::make_unique<eng::Engine>(o);
        ASSERT_TRUE(engine->init());
        engine->root()->addChild(eng::Camera::create(2, 1));
        InitGame::STAGE_WIDTH = 960;
        MapBase::STAGE_HEIGHT = 640;
        InitGame::RESCALE = InitGame::RESCALE_REVERSE = 1;
        BagScreenServices::resetForTests();

        // A game played into slot 1, then loaded back as the save-slot window does.
        GameStateUtility::loadGameState(1);
        // Holding the first record to the end of the set-up keeps its address in use, so the
        // closing comparison proves that a different record was loaded.
        auto played = PlayerData::ref;
        ASSERT_TRUE(played);
        played->setName("Ana");
        played->setLastMap("Dittisham");
        played->addCreature(creature(1, 12), true);  // Earth
        played->addCreature(creature(4, 6), true);   // Fire
        auto* bag = played->myInventory().get();
        // Four kinds of item make four bag entries, although 3 + 2 + 1 + 1 = 7 pieces are added.
        bag->addItem(POTION, 3);
        bag->addItem(FOOD, 2);
        bag->addItem(XPBOOST_ITEM);
        bag->addItem(CURE);
        // Saved and settled before the record goes, since the second load has only the slot to
        // read from.
        played->saveCreatures();
        settle();
        played->cleanUp();
        PlayerData::ref.reset();
        GameStateUtility::loadGameState(1);
        settle();
        ASSERT_TRUE(PlayerData::ref);
        ASSERT_NE(PlayerData::ref, played);
    }
    void TearDown() override {
        // The screen goes first because it was given a plain pointer to the record's bag; the
        // record follows, then the engine.
        if (bagScreen) bagScreen->cleanUp();
        bagScreen.reset();
        BagScreenServices::resetForTests();
        if (PlayerData::ref) PlayerData::ref->cleanUp();
        PlayerData::ref.reset();
        engine.reset();
        PlayerTest::TearDown();
    }

    // Looked up through the current record on every call, so it needs a loaded player.
    PlayerInventory& bag() { return *PlayerData::ref->myInventory(); }

    // Without a list the whole bag is shown; with one, only items of those use types.
    void open(std::optional<std::vector<std::int32_t>> aShowOnly = std::nullopt) {
        bagScreen = std::make_shared<DisplayableInventory>(std::move(aShowOnly));
        bagScreen->playerInventory(&bag());
        // The member is emptied before the clean-up, while the local copy keeps the screen alive
        // until the handler returns. After a close bagScreen is therefore null, and a test must
        // call open() again.
        bagScreen->addEventListener(DisplayableInventory::CLOSE, this, "opener", [this](const eng::Event&) {
            ++closes;
            auto s = bagScreen;
            bagScreen.reset();
            if (s) s->cleanUp();
        });
    }
    // Presses and releases at the node's own origin, converted to device pixels. A null node, as
    // slotOf() gives for an item not in sight, fails the test without being followed.
    void tap(const eng::NodePtr& aNode) {
        ASSERT_NE(aNode, nullptr);
        eng::Point w = aNode->localToWorld(0, 0);
        eng::Point d = engine->designToDevice(w.x, w.y);
        engine->injectTouch(eng::TouchPhase::Began, d.x, d.y);
        engine->injectTouch(eng::TouchPhase::Ended, d.x, d.y);
    }
    // Slots of other pages are in the list too but transparent, and the store shortcut has no
    // item; both are passed over.
    eng::NodePtr slotOf(int aItemID) {
        for (auto& s : bagScreen->slots())
            if (s->item() && s->item()->id == aItemID && s->node()->alpha > 0) return s->node();
        return nullptr;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->runFrame();
    }
    // Reads what was written to slot 1, not the live bag, so call settle() first.
    std::string storedBag() { return store(1).getString("inventory"); }

    std::unique_ptr<eng::Engine> engine;
    std::shared_ptr<DisplayableInventory> bagScreen;
    int closes = 0;
};

}  // namespace

TEST_F(BagOverSlot, FoodAndBoostOnTheLoadedRecord) {
    ASSERT_EQ(bag().bagSize(), 4);
    auto team = PlayerData::ref->getCreaturesForBattle();
    ASSERT_TRUE(team[0] && team[1]);
    team[0]->setEnergy(30);
    frames(3);

    // A filtered page first (the battle bag's use types): the shortcut, then potion, food and cure.
    open(std::vector<std::int32_t>{1, 10, 11, 16});
    int items = 0;
    for (auto& s : bagScreen->slots()) items += s->item() ? 1 : 0;
    // The bag's fourth entry, the XP boost, is filtered out, and the shortcut is not counted as it
    // holds no item.
    EXPECT_EQ(items, 3);
    bagScreen->onInventoryClose();
    EXPECT_EQ(closes, 1);

    // The whole bag, the food on the Earth creature.
    open();
    EXPECT_EQ(bagScreen->slots().size(), 4u);
    tap(slotOf(FOOD));
    ASSERT_EQ(bagScreen->creatureIcons().size(), 2u);
    frames(1);
    ASSERT_TRUE(engine->screenshot((shotDir() / "bag_slot_food_choice.png").string()));
    tap(bagScreen->creatureIcons()[0]->frame());
    // One of the two pieces is used up. The tap also closed the screen, so bagScreen is null from
    // here on.
    EXPECT_EQ(bag().hasItem(FOOD), 1);
    EXPECT_EQ(closes, 2);
    EXPECT_FALSE(DisplayableInventory::OPEN);
    EXPECT_TRUE(MapGate::ALLOW_INPUT);
    EXPECT_FALSE(MapWithUnits::FREEZE_MOUSE);
    // Three frames of 50 ms give 150 ms, time for the energy to climb from 30; it does not jump at
    // once.
    frames(3);
    EXPECT_EQ(team[0]->energy(), 100);
    settle();
    EXPECT_EQ(storedBag(), bag().compressToString());  // the record stored the bag on the change

    // The XP boost on the player.
    open();
    tap(slotOf(XPBOOST_ITEM));
    ASSERT_NE(bagScreen->useItemButton(), nullptr);
    tap(bagScreen->useItemButton()->hitArea());
    EXPECT_EQ(PlayerData::ref->xpBoostPercent(), 10);
    // The only boost is gone, so its entry counts 0, and the bag change closes the screen for the
    // third time.
    EXPECT_EQ(bag().hasItem(XPBOOST_ITEM), 0);
    EXPECT_EQ(closes, 3);
    settle();
    EXPECT_EQ(storedBag(), bag().compressToString());
}
