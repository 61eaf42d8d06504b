// The bag screen on a headless engine with the game's own items and species: pages, filters, the
// store shortcut, item use on creatures, on the player and on a fixed target, the level-up view,
// the close event and the map input gates. Taps go through the engine's touch routing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

#include "inter/kit/BarDisplay.h"
#include "creatureinfo/sideview/BattleHealthBar.h"
#include "creatureinfo/CreatureData.h"
#include "creatureinfo/CreatureServices.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Camera.h"
#include "game/ScreenLayout.h"
#include "events/CreatureEvent.h"
#include "inter/kit/PlainButton.h"
#include "inventory/bag/BagScreenServices.h"
#include "inventory/bag/CreatureIconDisplay.h"
#include "inventory/bag/DisplayableInventory.h"
#include "inventory/bag/DisplayableInventoryItem.h"
#include "inventory/Item.h"
#include "inventory/ItemsManager.h"
#include "inventory/PlayerInventory.h"
#include "library/CreatureLibrary.h"
#include "library/CreatureLibraryData.h"
#include "library/MovesLibrary.h"
#include "maps/MapBase.h"
#include "maps/MapWithUnits.h"
#include "utils/base/MapGate.h"
#include "utils/media/Assets.h"
#include "utils/base/Compressor.h"
#include "utils/base/InitGame.h"
#include "utils/base/TickTimer.h"
#include "utils/base/ZipArchiveReader.h"
#include "support/ShotDir.h"

namespace {
namespace fs = std::filesystem;

// Item ids of the game's catalogue used here.
constexpr int POTION_ID = 1, CURE_ALL = 11, XP_SHARE = 21, LEVEL_UP = 25, CRYSTAL = 34, APPLE = 47, CHILI = 52,
              XP_BOOST_10 = 300, REPEL = 14;

std::shared_ptr<ZipArchiveReader> archive(const char* aRel) {
    std::ifstream in(fs::path(ZV_BUILD_ASSETS_DIR) / aRel, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return std::make_shared<ZipArchiveReader>(std::make_shared<const std::string>(std::move(bytes)), aRel);
}

// Where the screenshots go: $ZV_SHOT_DIR when set, else a fresh directory of its own.
fs::path bagShotDir() { return support::shotDir("bag"); }

// The player record as the bag screen sees it: a bag read from a slot's bag string, a team of
// three slots, and the calls it records.
struct FakeRecord {
    PlayerInventory bag;
    std::vector<std::shared_ptr<CreatureData>> team{3};
    int saves = 0;
    std::vector<std::pair<int, int>> xpBoosts, repels;
    std::vector<int> shares;
    int barRemoved = 0, barAdded = 0, questHidden = 0, questShown = 0;

    void install() {
        auto& h = BagScreenServices::hooks();
        h.playerInventory = [this] { return &bag; };
        h.creaturesForBattle = [this] { return team; };
        h.saveCreatures = [this] { ++saves; };
        h.xpBoost = [this](int p, int s) { xpBoosts.push_back({p, s}); };
        h.shareXP = [this](int s) { shares.push_back(s); };
        h.creatureRepel = [this](int a, int s) { repels.push_back({a, s}); };
        h.removeWorldBar = [this] { ++barRemoved; };
        h.reAddWorldBar = [this] { ++barAdded; };
        h.cleanActiveQuestSprite = [this] { ++questHidden; };
        h.createActiveQuestSprite = [this] { ++questShown; };
    }
};

// A fixed target standing in for a creature's side view: it passes items to its creature.
struct FakeSideView : IItemConsumer {
    std::shared_ptr<CreatureData> creature;
    bool wild = false;
    int asked = 0;
    bool consumeItem(const std::shared_ptr<Item>& aItem, PlayerInventory* aBag) override {
        ++asked;
        return creature->consumeItem(aItem, aBag);
    }
};

struct FakeWindow : BagWindow {
    int cleaned = 0;
    void cleanUp() override { ++cleaned; }
};

class BagScreen : public ::testing::Test {
protected:
    void SetUp() override {
        eng::AppOptions o;
        o.headless = true;
        o.fixedStepMs = 50;
        engine = std::make_unique<eng::Engine>(o);
        ASSERT_TRUE(engine->init());
        engine->setErrorHandler([this](const std::string& m, std::exception_ptr) { errors.push_back(m); });
        engine->root()->addChild(eng::Camera::create(2, 1));
        InitGame::STAGE_WIDTH = 960;
        MapBase::STAGE_HEIGHT = 640;
        MapGate::ALLOW_INPUT = true;
        MapWithUnits::FREEZE_MOUSE = false;
        InitGame::RESCALE = InitGame::RESCALE_REVERSE = 1;

        species = std::make_unique<CreatureLibrary>(false, true, archive(Assets::CREATURES_ZIP_PATH));
        moves = std::make_unique<MovesLibrary>(false, archive(Assets::MOVES_ZIP_PATH));
        if (!ItemsManager::ref) items = std::make_unique<ItemsManager>();
        ASSERT_NE(ItemsManager::ref, nullptr);
        ASSERT_NE(ItemsManager::ref->getItem(APPLE), nullptr);
        CreatureLibraryData::sideViewSource = [this](const std::string& aName) -> eng::TexturePtr {
            auto& reg = engine->textures();
            if (auto t = reg.get(aName)) return t;
            std::ifstream in(fs::path(ZV_BUILD_ASSETS_DIR) / "creatures" / (aName + ".png"), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            return bytes.empty() ? nullptr : reg.createFromImage(aName, bytes.data(), bytes.size());
        };

        record.install();
        // A slot's bag string: 14 entries.
        record.bag.loadFromString(Compressor::Compress(
            "1,3|47,2|52,1|300,1|25,1|11,1|34,5|14,1|21,1|2,1|5,1|46,1|48,1|49,1|"));
        ASSERT_EQ(record.bag.bagSize(), 14);
        record.team[0] = creature(1, 11);  // Dandylion, Earth; learns a move at 12
        record.team[2] = creature(4, 9);   // Flofox, Fire; the middle slot is empty
    }

    void TearDown() override {
        if (screen) screen->cleanUp();
        screen.reset();
        for (auto& c : record.team)
            if (c) c->cleanUp();
        BagScreenServices::resetForTests();
        CreatureLibraryData::sideViewSource = nullptr;
        TickTimer::resetForTests();
        CreatureServices::reset();
        items.reset();
        moves.reset();
        species.reset();
        engine.reset();
        EXPECT_TRUE(errors.empty()) << errors.front();
    }

    std::shared_ptr<CreatureData> creature(int aSpecies, int aLevel) {
        auto c = std::make_shared<CreatureData>();
        c->setCreatureDebugData(1, aSpecies, aLevel);
        return c;
    }

    // Opens a bag screen the way the in-world bar does: on "close" it cleans the screen up and forgets it.
    void open(std::optional<std::vector<std::int32_t>> aShowOnly = std::nullopt,
              std::shared_ptr<IItemConsumer> aTarget = nullptr) {
        screen = std::make_shared<DisplayableInventory>(std::move(aShowOnly));
        screen->playerInventory(&record.bag);
        if (aTarget) screen->setClickTarget(std::move(aTarget));
        screen->addEventListener(DisplayableInventory::CLOSE, this, "opener", [this](const eng::Event&) {
            ++closes;
            auto s = screen;  // the opener's reference goes; the screen stays valid for its caller
            screen.reset();
            if (s) s->cleanUp();
        });
    }

    // A tap through the touch routing at a node's centre.
    void tap(const eng::NodePtr& aNode) {
        ASSERT_NE(aNode, nullptr);
        eng::Point w = aNode->localToWorld(0, 0);
        eng::Point d = engine->designToDevice(w.x, w.y);
        engine->injectTouch(eng::TouchPhase::Began, d.x, d.y);
        engine->injectTouch(eng::TouchPhase::Ended, d.x, d.y);
    }
    void tapButton(PlainButton* aButton) {
        ASSERT_NE(aButton, nullptr);
        tap(aButton->hitArea());
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->runFrame();
    }
    void shot(const std::string& aName) {
        fs::path p = bagShotDir() / (aName + ".png");
        ASSERT_TRUE(engine->screenshot(p.string()));
        EXPECT_GT(fs::file_size(p), 0u);
    }
    // The colour of a design point on the drawn screen (0xAARRGGBB).
    std::uint32_t pixel(double aX, double aY) {
        SDL_Surface* s = engine->capture();
        eng::Point d = engine->designToDevice(aX, aY);
        auto* row = static_cast<std::uint8_t*>(s->pixels) + static_cast<int>(d.y) * s->pitch;
        std::uint32_t v = reinterpret_cast<std::uint32_t*>(row)[static_cast<int>(d.x)];
        SDL_FreeSurface(s);
        return v;
    }
    std::vector<std::shared_ptr<DisplayableInventoryItem>> visibleSlots() const {
        std::vector<std::shared_ptr<DisplayableInventoryItem>> out;
        for (auto& s : screen->slots())
            if (s->node()->alpha > 0) out.push_back(s);
        return out;
    }
    std::shared_ptr<DisplayableInventoryItem> slotOf(int aItemID) const {
        for (auto& s : screen->slots())
            if (s->item() && s->item()->id == aItemID && s->node()->alpha > 0) return s;
        return nullptr;
    }
    void expectGatesOpen() {
        EXPECT_FALSE(DisplayableInventory::OPEN);
        EXPECT_TRUE(MapGate::ALLOW_INPUT);
        EXPECT_FALSE(MapWithUnits::FREEZE_MOUSE);
    }

    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<CreatureLibrary> species;
    std::unique_ptr<MovesLibrary> moves;
    std::unique_ptr<ItemsManager> items;
    FakeRecord record;
    std::shared_ptr<DisplayableInventory> screen;
    int closes = 0;
    std::vector<std::string> errors;
};

}  // namespace

// The whole run from the in-world bar: pages, a filtered page, a food used on a team creature, a
// boost used on the player; screenshots of each step.
TEST_F(BagScreen, PagesFiltersAndUsesWithTheGameData) {
    open();
    EXPECT_TRUE(DisplayableInventory::OPEN);
    EXPECT_FALSE(MapGate::ALLOW_INPUT);
    EXPECT_TRUE(MapWithUnits::FREEZE_MOUSE);
    EXPECT_EQ(record.barRemoved, 1);
    EXPECT_EQ(record.questHidden, 1);

    // Page 0: twelve visible slots in bag order, two more beyond the third row.
    frames(1);
    ASSERT_EQ(visibleSlots().size(), 12u);
    EXPECT_EQ(screen->slots().size(), 14u);
    EXPECT_EQ(visibleSlots()[0]->item()->id, POTION_ID);
    EXPECT_EQ(visibleSlots()[5]->node()->x, -50);
    EXPECT_EQ(visibleSlots()[5]->node()->y, -25);
    EXPECT_TRUE(DisplayableInventory::arrowActive(screen->downArrow()));
    EXPECT_FALSE(DisplayableInventory::arrowActive(screen->upArrow()));
    shot("bag_page0");
    EXPECT_NE(pixel(DisplayableInventory::BAG_X, DisplayableInventory::BAG_Y + 200), pixel(-470, 300));

    tap(screen->downArrow());
    EXPECT_EQ(screen->offset(), 1);
    ASSERT_EQ(visibleSlots().size(), 2u);
    EXPECT_EQ(visibleSlots()[0]->item()->id, 48);
    EXPECT_FALSE(DisplayableInventory::arrowActive(screen->downArrow()));
    EXPECT_TRUE(DisplayableInventory::arrowActive(screen->upArrow()));
    tap(screen->downArrow());  // inactive: nothing happens
    EXPECT_EQ(screen->offset(), 1);
    frames(1);
    shot("bag_page1");
    tap(screen->upArrow());
    EXPECT_EQ(screen->offset(), 0);

    // A food on the Earth creature: details, two icons side by side, then the use.
    auto dandy = record.team[0];
    dandy->setEnergy(40);
    tap(slotOf(APPLE)->node());
    ASSERT_NE(screen->detailsName(), nullptr);
    EXPECT_EQ(screen->detailsName()->text(), "APPLE x 2");
    ASSERT_EQ(screen->creatureIcons().size(), 2u);
    EXPECT_EQ(screen->creatureIcons()[1]->frame()->x - screen->creatureIcons()[0]->frame()->x, 120);
    EXPECT_EQ(screen->prompt()->text(), "CHOOSE A MONSTER");
    frames(2);
    shot("bag_food_choice");

    tap(screen->creatureIcons()[0]->frame());
    EXPECT_EQ(record.bag.hasItem(APPLE), 1);  // one taken, exactly once
    EXPECT_EQ(record.saves, 1);
    EXPECT_EQ(closes, 1);  // the bag change closed the screen through its opener
    EXPECT_EQ(screen, nullptr);
    expectGatesOpen();
    EXPECT_GE(record.barAdded, 1);
    frames(3);
    EXPECT_EQ(dandy->energy(), 100);  // fed: the energy has risen (over 0.1 s)
    shot("bag_item_used");

    // A filtered screen (the ranch's potions): the store shortcut first, then the matches.
    open(std::vector<std::int32_t>{5, 1, 10, 3, 2});
    ASSERT_FALSE(screen->slots().empty());
    EXPECT_EQ(screen->slots()[0]->item(), nullptr);
    EXPECT_EQ(screen->slots()[0]->slotIndex(), -1);
    std::vector<int> shown;
    for (auto& s : screen->slots())
        if (s->item()) shown.push_back(s->item()->id);
    EXPECT_EQ(shown, (std::vector<int>{POTION_ID, LEVEL_UP, 2, 5}));
    frames(1);
    shot("bag_filtered");
    screen->onInventoryClose();
    EXPECT_EQ(closes, 2);
    expectGatesOpen();

    // An XP boost on the player: "USE ITEM", the boost, one item, and the screen closes.
    open();
    tap(slotOf(XP_BOOST_10)->node());
    ASSERT_NE(screen->useItemButton(), nullptr);
    EXPECT_TRUE(screen->creatureIcons().empty());
    frames(1);
    shot("bag_boost");
    tapButton(screen->useItemButton());
    EXPECT_EQ(record.xpBoosts, (std::vector<std::pair<int, int>>{{10, 3600}}));
    EXPECT_EQ(record.bag.hasItem(XP_BOOST_10), 0);
    EXPECT_EQ(closes, 3);
    expectGatesOpen();
    EXPECT_GE(record.barAdded, record.barRemoved);
}

TEST_F(BagScreen, ARefusedUseCostsNothingAndKeepsTheChoice) {
    open();
    record.team[2]->setEnergy(30);  // Flofox is Fire: the apple does not feed it
    tap(slotOf(APPLE)->node());
    ASSERT_EQ(screen->creatureIcons().size(), 2u);
    tap(screen->creatureIcons()[1]->frame());
    EXPECT_EQ(record.bag.hasItem(APPLE), 2);
    EXPECT_EQ(record.saves, 0);
    EXPECT_EQ(closes, 0);
    ASSERT_NE(screen->cannotUseMessage(), nullptr);
    EXPECT_EQ(screen->cannotUseMessage()->text(), "CANNOT USE ITEM");
    EXPECT_EQ(screen->creatureIcons().size(), 2u);
    // A second refusal replaces the message still fading.
    auto first = screen->cannotUseMessage();
    tap(screen->creatureIcons()[1]->frame());
    EXPECT_TRUE(first->disposed());
    frames(40);  // 2 s: the message has faded and gone
    EXPECT_TRUE(screen->cannotUseMessage()->disposed());
    EXPECT_TRUE(DisplayableInventory::OPEN);
}

TEST_F(BagScreen, CleanUpTwiceAndDestroyedInsideItsOwnClose) {
    open();
    auto keep = screen;
    screen->cleanUp();
    screen->cleanUp();
    expectGatesOpen();
    EXPECT_EQ(keep->background(), nullptr);
    EXPECT_EQ(keep->fade(), nullptr);
    EXPECT_FALSE(record.bag.hasEventListener("inv_changed"));
    // Nothing of the screen is left on the stage but the camera.
    EXPECT_EQ(engine->root()->numChildren(), 1u);
    screen.reset();
    keep.reset();

    // The opener drops its last reference inside "close": the close mark's tap still ends cleanly.
    open();
    std::weak_ptr<DisplayableInventory> weak = screen;
    tap(screen->closeButton());
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(weak.expired());
    expectGatesOpen();
    EXPECT_EQ(engine->root()->numChildren(), 1u);
}

TEST_F(BagScreen, PageArrowsByListLength) {
    struct Case {
        std::string bag;
        std::optional<std::vector<std::int32_t>> showOnly;
        bool tutorial;
        int visibleItems;
        bool down;
    };
    const std::vector<Case> cases = {
        {"", std::nullopt, false, 0, true},  // empty: both arrows as they were, a tap does nothing
        {"1,1|2,1|3,1|5,1|6,1|7,1|8,1|9,1|11,1|12,1|13,1|14,1|", std::nullopt, false, 12, false},
        {"1,1|2,1|3,1|5,1|6,1|7,1|8,1|9,1|11,1|12,1|13,1|14,1|15,1|", std::nullopt, false, 12, true},
        // Filtered with the store shortcut: eleven entries to a page, all in sight.
        {"34,1|35,1|36,1|37,1|203,1|204,1|205,1|206,1|207,1|208,1|209,1|", {{13}}, false, 11, false},
        {"34,1|35,1|36,1|37,1|203,1|204,1|205,1|206,1|207,1|208,1|209,1|210,1|", {{13}}, false, 11, true},
        // The tutorial wants a click: no shortcut, twelve to a page.
        {"34,1|35,1|36,1|37,1|203,1|204,1|205,1|206,1|207,1|208,1|209,1|210,1|", {{13}}, true, 12, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bag);
        BagScreenServices::hooks().wantedClick = [&c] { return c.tutorial ? 5 : 0; };
        record.bag.loadFromString(Compressor::Compress(c.bag));
        open(c.showOnly);
        int items = 0;
        for (auto& s : visibleSlots()) items += s->item() ? 1 : 0;
        EXPECT_EQ(items, c.visibleItems);
        EXPECT_EQ(visibleSlots().size() - items, c.showOnly && !c.tutorial ? 1u : 0u);
        EXPECT_EQ(DisplayableInventory::arrowActive(screen->downArrow()), c.down);
        tap(screen->downArrow());
        if (c.down && !c.bag.empty()) {
            EXPECT_EQ(screen->offset(), 1);
            EXPECT_FALSE(visibleSlots().empty());
        } else {
            EXPECT_EQ(screen->offset(), 0);
        }
        screen->onInventoryClose();
        EXPECT_EQ(screen, nullptr);
    }
}

TEST_F(BagScreen, FixedTargetOffersByTargetKindAndClosesOnUse) {
    auto view = std::make_shared<FakeSideView>();
    view->creature = record.team[0];
    BagScreenServices::hooks().describeTarget = [view](IItemConsumer* t) {
        BagScreenServices::TargetInfo info;
        if (t == view.get()) info = {true, view->wild, view->creature};
        return info;
    };
    // The battle bag on the player's own creature: a cure-only item shows no "USE ITEM".
    view->creature->setHp(10);
    open(std::vector<std::int32_t>{1, 10, 11, 16}, view);
    for (auto& s : screen->slots())
        if (s->item()) EXPECT_EQ(s->target(), view);
    tap(slotOf(CURE_ALL)->node());
    EXPECT_NE(screen->detailsName(), nullptr);
    EXPECT_EQ(screen->useItemButton(), nullptr);
    EXPECT_TRUE(screen->creatureIcons().empty());

    // A potion is offered and used: one potion taken, "close" from inside the bag change.
    tap(slotOf(POTION_ID)->node());
    ASSERT_NE(screen->useItemButton(), nullptr);
    tapButton(screen->useItemButton());
    EXPECT_EQ(view->asked, 1);
    EXPECT_EQ(record.bag.hasItem(POTION_ID), 2);
    EXPECT_EQ(record.saves, 1);
    EXPECT_EQ(closes, 1);
    expectGatesOpen();

    // A wild creature's view takes crystals, not potions.
    view->wild = true;
    open(std::vector<std::int32_t>{13}, view);
    tap(slotOf(CRYSTAL)->node());
    EXPECT_NE(screen->useItemButton(), nullptr);
    screen->onInventoryClose();
    open(std::vector<std::int32_t>{1, 10, 11, 16}, view);
    tap(slotOf(POTION_ID)->node());
    EXPECT_EQ(screen->useItemButton(), nullptr);
}

TEST_F(BagScreen, TutorialAndStoreShortcut) {
    int wanted = 0;
    auto& h = BagScreenServices::hooks();
    h.wantedClick = [&] { return wanted; };
    h.allowClick = [&](int b) {
        if (wanted == 0) return true;
        if (wanted != b) return false;
        wanted = 0;
        return true;
    };
    auto store = std::make_shared<FakeWindow>();
    int storeUse = -1;
    std::function<void()> storeClose;
    h.openWorldStore = [&](int aUse, std::function<void()> aClose) -> std::shared_ptr<BagWindow> {
        storeUse = aUse;
        storeClose = std::move(aClose);
        return store;
    };

    open(std::vector<std::int32_t>{16});
    ASSERT_EQ(screen->slots()[0]->slotIndex(), -1);
    wanted = BagTutorialButtons::BUTTON_INVENTORY_ITEM;
    tap(screen->closeButton());  // the tutorial wants an item: the close mark does nothing
    EXPECT_EQ(closes, 0);
    tap(screen->slots()[0]->node());  // nor does the store
    EXPECT_EQ(storeUse, -1);
    tap(slotOf(APPLE)->node());
    EXPECT_NE(screen->detailsName(), nullptr);
    EXPECT_EQ(wanted, 0);

    tap(screen->slots()[0]->node());
    EXPECT_EQ(storeUse, 16);
    EXPECT_EQ(screen->worldStore(), store);
    EXPECT_TRUE(screen->slots().empty());
    EXPECT_EQ(screen->detailsName(), nullptr);
    // A purchase while the store is open redraws the page behind it; closing the store redraws too.
    record.bag.addItem(CHILI);
    EXPECT_FALSE(screen->slots().empty());
    EXPECT_EQ(closes, 0);
    storeClose();
    EXPECT_EQ(store->cleaned, 1);
    EXPECT_EQ(screen->worldStore(), nullptr);
    EXPECT_EQ(screen->slots()[0]->slotIndex(), -1);
    screen->onInventoryClose();
    EXPECT_EQ(closes, 1);
}

TEST_F(BagScreen, LevelItemEndsInTheLevelUpView) {
    int learnOpened = 0;
    std::function<void(int)> learnDone;
    BagScreenServices::hooks().openLearnMoveWindow = [&](const std::shared_ptr<SideviewCreature>&,
                                                         std::function<void(int)> aDone, int aIndex) {
        EXPECT_EQ(aIndex, 1);
        ++learnOpened;
        learnDone = std::move(aDone);
        return std::make_shared<FakeWindow>();
    };
    auto dandy = record.team[0];
    const int level = dandy->level();
    open();
    tap(slotOf(LEVEL_UP)->node());
    EXPECT_TRUE(screen->levelIncrease());  // merely selecting it keeps the screen open on bag changes
    tap(screen->creatureIcons()[0]->frame());
    EXPECT_EQ(record.bag.hasItem(LEVEL_UP), 0);
    EXPECT_EQ(closes, 0);
    ASSERT_NE(screen->levelText(), nullptr);
    EXPECT_EQ(screen->background(), nullptr);
    EXPECT_TRUE(screen->slots().empty());
    EXPECT_TRUE(DisplayableInventory::OPEN);
    EXPECT_FALSE(MapGate::ALLOW_INPUT);
    frames(30);  // the experience animation (1 s) ends
    EXPECT_EQ(dandy->level(), level + 1);
    EXPECT_EQ(screen->levelText()->text(), "LEVEL " + std::to_string(level + 1));
    ASSERT_NE(screen->followUpCloseButton(), nullptr);
    if (dandy->learnThisMove != 0) {
        EXPECT_EQ(learnOpened, 1);
        EXPECT_EQ(screen->followUpCloseButton()->alpha(), 0);
        learnDone(1);
    }
    EXPECT_EQ(screen->talentButton() != nullptr, dandy->learnThisMove == 0 && dandy->getAvailableTalentPoints() > 0);
    EXPECT_EQ(screen->followUpCloseButton()->alpha(), 1);
    frames(1);
    shot("bag_levelup");
    tapButton(screen->followUpCloseButton());
    EXPECT_EQ(closes, 1);
    expectGatesOpen();
    EXPECT_EQ(record.saves, 1);
}

TEST_F(BagScreen, PlayerItemsWithTheirData) {
    struct Case {
        int item;
        std::vector<std::pair<int, int>> boosts, repels;
        std::vector<int> shares;
    };
    const std::vector<Case> cases = {
        {XP_SHARE, {}, {}, {1800}},
        {REPEL, {}, {{25, 3600}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        record.xpBoosts.clear();
        record.repels.clear();
        record.shares.clear();
        open();
        const int before = record.bag.hasItem(c.item);
        tap(slotOf(c.item)->node());
        tapButton(screen->useItemButton());
        EXPECT_EQ(record.xpBoosts, c.boosts);
        EXPECT_EQ(record.repels, c.repels);
        EXPECT_EQ(record.shares, c.shares);
        EXPECT_EQ(record.bag.hasItem(c.item), before - 1);
        EXPECT_EQ(screen, nullptr);
        expectGatesOpen();
    }
}

TEST(BarDisplay, FillIsCutToThousandths) {
    eng::Engine engine;
    BarDisplay bar(0.8, 1, 5);
    bar.setScale(1, 1);
    bar.setFillSize(0.5);
    // Cut, not squeezed: the picture keeps its size and place and shows its left half.
    EXPECT_DOUBLE_EQ(bar.bar()->scaleX, 1);
    EXPECT_DOUBLE_EQ(bar.bar()->x, 0);
    EXPECT_DOUBLE_EQ(bar.bar()->showLeft, 0.5);
    bar.setFillSize(0.5004);
    EXPECT_DOUBLE_EQ(bar.lastFill(), 0.5);
    bar.setFillSize(0.5014);
    EXPECT_DOUBLE_EQ(bar.lastFill(), 0.501);
    bar.setFillSize(3);  // more than full shows the whole bar
    EXPECT_DOUBLE_EQ(bar.bar()->showLeft, 1);
    bar.setScale(0, 2);
    EXPECT_DOUBLE_EQ(bar.scaleX(), 1);
    EXPECT_DOUBLE_EQ(bar.scaleY(), 2);
    bar.setScale(0.8, 0);
    EXPECT_DOUBLE_EQ(bar.scaleX(), 0.8);
    EXPECT_DOUBLE_EQ(bar.scaleY(), 2);
    bar.cleanUp();
    bar.setFillSize(0.2);  // nothing left to fill
    bar.cleanUp();
    EXPECT_EQ(bar.bar(), nullptr);
}

TEST_F(BagScreen, HealthBarKindsAndCompactLayout) {
    auto own = record.team[0];
    auto wild = creature(4, 5);
    wild->isWild = true;
    wild->setOwnerID(2);
    auto trainer = creature(4, 5);
    trainer->setOwnerID(2);

    BattleHealthBar bar(0.4);
    bar.setCreature(trainer);
    EXPECT_EQ(bar.energyBar(), nullptr);
    EXPECT_EQ(bar.resistanceBar(), nullptr);
    bar.setCreature(wild);
    EXPECT_NE(bar.resistanceBar(), nullptr);
    EXPECT_EQ(bar.energyBar(), nullptr);
    bar.setCreature(own);
    ASSERT_NE(bar.energyBar(), nullptr);
    own->setHp(own->maxHP() / 2.0);
    EXPECT_NEAR(bar.healthBar()->lastFill(), 0.5, 0.001);
    wild->setHp(1);  // no longer bound: nothing follows it
    EXPECT_NEAR(bar.healthBar()->lastFill(), 0.5, 0.001);
    bar.smallDisplay();
    EXPECT_DOUBLE_EQ(bar.healthBar()->y(), 20);
    EXPECT_DOUBLE_EQ(bar.energyBar()->y(), 32);
    EXPECT_DOUBLE_EQ(bar.energyBar()->scaleY(), bar.healthBar()->scaleY());
    bar.cleanUp();
    bar.cleanUp();
    EXPECT_FALSE(own->hasEventListener(CreatureEvent::CREATURE_HEALTH_CHANGE));
    wild->cleanUp();
    trainer->cleanUp();

    EXPECT_DOUBLE_EQ(CreatureIconDisplay::fitFactor(80, 20), 0.5);
    EXPECT_DOUBLE_EQ(CreatureIconDisplay::fitFactor(30, 30), 1);
}

// Every species' icon: the whole picture inside the frame's rim and above the small health bar, its
// feet (the species' pivot) at the frame's middle; the team's icons clear of each other.
TEST_F(BagScreen, EverySpeciesStandsWholeInItsIconAboveTheHealthBar) {
    int checked = 0;
    for (const auto& s : species->allCreatures()) {
        if (!s || s->id <= 0) continue;
        SCOPED_TRACE(s->name);
        auto c = creature(s->id, 5);
        CreatureIconDisplay icon(c);
        icon.parent(engine->root());
        ASSERT_GT(icon.picture()->textureWidth(), 0);
        const layout::Box frame = layout::picture(icon.frame()), pic = layout::picture(icon.picture());
        const layout::Box bar = layout::picture(icon.healthBar()->healthBar()->background());
        EXPECT_TRUE(layout::inside(pic, frame)) << pic << " " << frame;
        EXPECT_LE(pic.b, bar.t) << pic << " " << bar;
        const eng::Point feet = icon.picture()->localToWorld(icon.picture()->pivotX, icon.picture()->pivotY);
        EXPECT_NEAR(feet.x, (frame.l + frame.r) / 2, 1);
        // Not shrunk past what the room above the bar allows.
        EXPECT_GT(pic.b - pic.t, 0.8 * (bar.t - frame.t) - 1) << pic << " " << frame;
        icon.cleanUp();
        c->cleanUp();
        ++checked;
    }
    EXPECT_GT(checked, 100);

    open();
    tap(slotOf(APPLE)->node());
    ASSERT_EQ(screen->creatureIcons().size(), 2u);
    const layout::Box first = layout::whole(screen->creatureIcons()[0]->frame()),
                      second = layout::whole(screen->creatureIcons()[1]->frame());
    EXPECT_FALSE(layout::overlap(first, second)) << first << " " << second;
    EXPECT_TRUE(layout::inside(first, layout::screen())) << first;
}

// Every item of the catalogue, held 99 times: its name (on two lines when long) inside its field,
// the close-up under the name and the description under the close-up, none touching another, at
// the game's device sizes.
TEST_F(BagScreen, EveryItemsDetailsStandClearOfEachOther) {
    layout::DeviceSize device;
    int checked = 0;
    for (const auto& [w, h] : layout::kDeviceSizes) {
        device.set(w, h);
        for (const auto& item : ItemsManager::ref->getAllItems()) {
            if (!item) continue;
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " " + item->name);
            record.bag.loadFromString(Compressor::Compress(std::to_string(item->id) + ",99|"));
            open();
            if (!slotOf(item->id)) {  // a bundle opens into other items: not held as itself
                screen->onInventoryClose();
                continue;
            }
            tap(slotOf(item->id)->node());
            ASSERT_TRUE(screen->detailsName());
            const auto name = screen->detailsName();
            EXPECT_TRUE(layout::fitsField(name));
            EXPECT_LE(name->textHeight(), name->fieldHeight());
            const layout::Box words = layout::ink(name), pic = layout::picture(screen->detailsPicture()),
                              about = layout::ink(screen->detailsDescription());
            EXPECT_LT(words.b, pic.t) << words << " " << pic;
            EXPECT_LT(pic.b, about.t) << pic << " " << about;
            EXPECT_TRUE(layout::inside(pic, layout::screen())) << pic;
            screen->onInventoryClose();
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
}
