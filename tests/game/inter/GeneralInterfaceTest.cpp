// The HUD bar over a real player record on a headless engine, driven by taps through the engine's
// touch input: the icons and what they open, the close mark's rules, the bar's own windows and the
// currency boxes during a battle. A fake controller answers the six callbacks the way the
// exploring controller does (toggling a window and hanging the mark on its icon).
#include <SDL.h>

#include <cmath>

#include "battles/BattleEngineBase.h"
#include "engine/core/MainQueue.h"
#include "game/ScreenLayout.h"
#include "game/screens/ScreensFixture.h"
#include "events/PlayerEvent.h"
#include "inter/kit/CurrencyHolder.h"
#include "inter/GeneralInterface.h"
#include "utils/base/MapGate.h"
#include "utils/startup/HudWiring.h"
#include "inter/kit/PlainButton.h"
#include "inter/SettingsScreen.h"
#include "inter/dialogs/NPCDialog.h"
#include "inter/questlog/QuestLog.h"
#include "inter/varadidaver/VaradidaverBase.h"
#include "inventory/bag/DisplayableInventory.h"
#include "ranchview/Ranchview.h"
#include "utils/media/Assets.h"

using namespace screenstest;

namespace {

using GI = GeneralInterface;

// Holds the bar under test, a log of the controller calls in their order, and one flag for each
// full-screen window that exists here only as a boolean. The OPEN flags of the real windows are
// static and outlive a test, so they are cleared both before and after it.
class HudBar : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        HudWiring::install();
        Assets::init();  // the texture font of the currency counts
        NPCDialog::DIALOG_OPEN = false;
        BattleEngineBase::BATTLE_ACTIVE = false;
        Ranchview::OPEN = VaradidaverBase::OPEN = DisplayableInventory::OPEN = false;
        // The boxes read and follow the record as the start-up wiring links them.
        auto& kit = KitServices::hooks();
        kit.softCurrency = [] { return PlayerData::ref ? static_cast<int>(PlayerData::ref->softCurrency()) : 0; };
        kit.hardCurrency = [] { return PlayerData::ref ? static_cast<int>(PlayerData::ref->hardCurrency()) : 0; };
        // The owner pointer is the key under which unlistenCurrency later removes the listener.
        // The callback is given the old balance from the event; the new one can be read through
        // the two hooks above.
        kit.listenCurrency = [](const void* aOwner, bool aPremium, std::function<void(double)> aFn) {
            const char* type = aPremium ? PlayerEvent::PREMIUM_CURRENCY_CHANGE : PlayerEvent::SOFT_CURRENCY_CHANGE;
            if (PlayerData::ref)
                PlayerData::ref->addEventListener(type, aOwner, "CurrencyHolder",
                                                  [aFn](const eng::Event& e) { aFn(e.param("old").asNumber()); });
        };
        kit.unlistenCurrency = [](const void* aOwner) {
            if (PlayerData::ref) PlayerData::ref->removeListenersOf(aOwner);
        };
        // The record and its balances must be in place before the bar is built, as the boxes are
        // expected to show 120 and 7 from the start.
        GameStateUtility::loadGameState(0);
        ASSERT_TRUE(PlayerData::ref);
        PlayerData::ref->setSoftCurrency(120);
        PlayerData::ref->setHardCurrency(7);
        bar = std::make_unique<GI>();
        // The controller's answers: each full-screen window toggles and carries the mark.
        bar->onOpenRanch = [this] { toggle("ranch", GI::RANCH, ranchOpen); };
        bar->onOpenStore = [this] { toggle("store", GI::STORE, storeOpen); };
        bar->onMapOpen = [this] { toggle("map", GI::WORLD_MAP, mapOpen); };
        // With aCloseOnly the encyclopedia ends up closed whatever its state was, and the mark is
        // touched only if it was open. Without it the call toggles. Opening does not hang the mark
        // here, so a mark found on the encyclopedia's icon was not put there by this callback.
        bar->onOpenVaradidaver = [this](bool aCloseOnly) {
            calls.push_back(aCloseOnly ? "encyclopedia-close" : "encyclopedia");
            if (aCloseOnly) {
                if (VaradidaverBase::OPEN) bar->hideCloseFrom(GI::ENCYCLOPEDIA);
                VaradidaverBase::OPEN = false;
            } else {
                VaradidaverBase::OPEN = !VaradidaverBase::OPEN;
                if (!VaradidaverBase::OPEN) bar->hideCloseFrom(GI::ENCYCLOPEDIA);
            }
        };
        // The answer says whether the lineup may open. The world map is left out of the condition
        // on purpose of the cases below: the lineup can open over it, but not over the store, the
        // encyclopedia or the ranch.
        bar->onLineupChange = [this] {
            calls.push_back("lineup?");
            return !storeOpen && !VaradidaverBase::OPEN && !Ranchview::OPEN;
        };
        // This function is stored in the bar that it destroys, so the reset has to stay its last
        // statement: the captured pointer must not be used afterwards.
        bar->onCleanAll = [this] {
            calls.push_back("cleanAll");
            bar.reset();
        };
    }
    void TearDown() override {
        // The bar goes first, while the wiring, the font atlas, the player record and the engine
        // still exist. The queue is drained next, so that no call left in it runs after they are
        // gone.
        bar.reset();
        eng::MainQueue::instance().drain();
        HudWiring::reset();
        Assets::fontTextureAtlas.reset();
        NPCDialog::DIALOG_OPEN = false;
        BattleEngineBase::BATTLE_ACTIVE = false;
        Ranchview::OPEN = VaradidaverBase::OPEN = DisplayableInventory::OPEN = false;
        ScreensTest::TearDown();
    }
    // Flips the flag and moves the mark with it. Closing uses hideCloseFrom, which leaves a mark
    // that has meanwhile moved to another icon alone.
    void toggle(const std::string& aName, int aIndex, bool& aOpen) {
        calls.push_back(aName);
        aOpen = !aOpen;
        if (aOpen)
            bar->showCloseBtn(aIndex);
        else
            bar->hideCloseFrom(aIndex);
    }
    // Tweens advance only by the time given here, so the tests do not depend on the clock.
    void step(double aSeconds) { engine->tweens().step(aSeconds); }
    // A tap on the ranch icon is ignored while the player has no creature, so the tests that open
    // the ranch call this first.
    void ownACreature() { PlayerData::ref->addCreature(creature(1, 5)); }
    // A tap on the centre of an icon, where a player would tap it.
    void tapIcon(int aIndex) {
        // Icon places are relative to the bar and shrink with it, so the offset is scaled before
        // the bar's place is added. At scale 1, index 3 is tapped at x -100 + 80 * 3 = 140 and y
        // -264 - 10 = -274.
        const double s = GI::fitScale();
        tap(GI::BAR_X + (GI::ICON_X0 + GI::ICON_STEP * aIndex) * s, GI::BAR_Y + GI::ICON_Y * s);
    }
    // The mark is a child of the icon it belongs to, so its parent tells where it hangs. A missing
    // icon or mark counts as no.
    bool markOn(int aIndex) const {
        auto icon = bar->icon(aIndex);
        return icon && bar->closeMark() && bar->closeMark()->parent() == icon.get();
    }
    bool barOnStage() const { return bar->bar() && bar->bar()->onStage(); }
    bool unavailableShown() const {
        for (auto& t : bar->floatingTexts())
            if (t->text() == GI::UNAVAILABLE) return true;
        return false;
    }

    // This becomes null in the middle of a test once onCleanAll has run, so code after that point
    // must not go through it.
    std::unique_ptr<GI> bar;
    std::vector<std::string> calls;
    bool ranchOpen = false, storeOpen = false, mapOpen = false;
};

TEST_F(HudBar, BuildsEightIconsAndTwoBoxesAcrossTheTop) {
    ASSERT_TRUE(barOnStage());
    EXPECT_EQ(GI::REF, bar.get());
    EXPECT_DOUBLE_EQ(bar->bar()->x, 0);
    EXPECT_DOUBLE_EQ(bar->bar()->y, -264);
    EXPECT_EQ(bar->bar()->cameraGroup, 2u);
    const char* ids[] = {"icon_ranch",   "icon_swapcreatures",  "icon_varadidaver", "icon_worldmap",
                         "icon_questlog", "interface_inventory", "icon_worldstore", "icon_gears"};
    // The order of the ids is the order of the icon indices, and the place follows from the index
    // alone: -100 for the first, -100 + 80 * 7 = 460 for the last.
    for (int i = 0; i < GI::ICON_COUNT; ++i) {
        auto icon = bar->icon(i);
        ASSERT_TRUE(icon) << i;
        ASSERT_TRUE(icon->texture()) << i;
        EXPECT_EQ(icon->texture()->id(), ids[i]);
        EXPECT_DOUBLE_EQ(icon->x, -100 + 80 * i);
        EXPECT_DOUBLE_EQ(icon->y, -10);
        EXPECT_TRUE(icon->touchable);
    }
    ASSERT_TRUE(bar->softBox() && bar->premiumBox());
    EXPECT_DOUBLE_EQ(bar->softBox()->node()->x, -400);
    EXPECT_DOUBLE_EQ(bar->premiumBox()->node()->x, -235);
    EXPECT_EQ(bar->softBox()->node()->parent(), bar->bar().get());
    EXPECT_FALSE(bar->softBox()->isPremium());
    EXPECT_TRUE(bar->premiumBox()->isPremium());
    EXPECT_EQ(bar->softBox()->countText()->text(), "120");
    EXPECT_EQ(bar->premiumBox()->countText()->text(), "7");
    // A new balance counts up on the bar.
    PlayerData::ref->setSoftCurrency(150);
    // The shown count runs up as a tween after the change event, so it reaches 150 only when the
    // tweens are stepped past its end.
    step(1.1);
    EXPECT_EQ(bar->softBox()->countText()->text(), "150");
    shot("hud-bar");
}

// Every icon and both boxes inside the screen at every size, the bar and the boxes alone of a
// battle; where the bar fits at its places (every size but 960 by 640) it keeps them at scale 1.
TEST_F(HudBar, TheBarAndTheBattleBoxesStayInsideTheScreenAtEverySize) {
    layout::DeviceSize device;
    for (const auto& [w, h] : layout::kAllDeviceSizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        device.set(w, h);
        const layout::Box screen = layout::screen();
        // The bar is rebuilt after each change of size, so that its scale and places are worked
        // out for the new screen.
        bar->reAdd();
        ASSERT_TRUE(barOnStage());
        // Cross-multiplying compares the proportions without a division, so a size with the same 3
        // to 2 shape as 960 by 640 is skipped too.
        if (w * 640 != h * 960) EXPECT_DOUBLE_EQ(bar->bar()->scaleX, 1);
        for (int i = 0; i < GI::ICON_COUNT; ++i) {
            const layout::Box icon = layout::picture(bar->icon(i));
            EXPECT_TRUE(layout::inside(icon, screen)) << i << " " << icon;
        }
        for (auto* box : {bar->softBox(), bar->premiumBox()}) {
            const layout::Box b = layout::picture(box->node());
            EXPECT_TRUE(layout::inside(b, screen)) << b;
        }
        // The full bar has to go before the battle boxes are built. Afterwards the boxes are
        // removed and the battle flag is cleared, since reAdd() in the next round would build
        // nothing while the flag is set.
        bar->cleanUp();
        BattleEngineBase::BATTLE_ACTIVE = true;
        bar->onBattleInterface();
        for (auto* box : {bar->softBox(), bar->premiumBox()}) {
            const layout::Box b = layout::picture(box->node());
            EXPECT_TRUE(layout::inside(b, screen)) << "in a battle " << b;
        }
        bar->cleanBattleInterfaceDisplay();
        BattleEngineBase::BATTLE_ACTIVE = false;
    }
}

TEST_F(HudBar, ATapOnTheCloseMarkActsAsATapOnItsIcon) {
    tapIcon(GI::WORLD_MAP);
    EXPECT_TRUE(mapOpen);
    ASSERT_TRUE(markOn(GI::WORLD_MAP));
    shot("hud-bar-close-mark");
    // A point of the mark that lies outside its icon.
    const double s = GI::fitScale();
    tap((GI::ICON_X0 + GI::ICON_STEP * GI::WORLD_MAP + GI::MARK_X + 16) * s, GI::BAR_Y + (GI::ICON_Y + GI::MARK_Y - 13) * s);
    EXPECT_FALSE(mapOpen);
    EXPECT_EQ(bar->closeMark(), nullptr);
    EXPECT_EQ(bar->closeButtonIndex(), -1);
    // Each tap on the world map icon first asks the controller to close the encyclopedia, even
    // when it is not open, so opening and closing the map leave two equal pairs.
    EXPECT_EQ(calls, (std::vector<std::string>{"encyclopedia-close", "map", "encyclopedia-close", "map"}));
}

TEST_F(HudBar, TheCloseMarkComesBackAfterARebuildAndOnlyItsOwnIndexTakesItOff) {
    ownACreature();
    tapIcon(GI::RANCH);
    ASSERT_TRUE(ranchOpen);
    ASSERT_TRUE(markOn(GI::RANCH));
    bar->cleanUp();
    bar->cleanUp();
    EXPECT_EQ(bar->bar(), nullptr);
    // cleanUp() removes the picture of the mark but keeps its index, which is how reAdd() knows
    // where to hang it again. A second cleanUp() does not lose the index either.
    EXPECT_EQ(bar->closeButtonIndex(), GI::RANCH);
    bar->reAdd();
    EXPECT_TRUE(markOn(GI::RANCH));

    bar->hideCloseFrom(GI::WORLD_MAP);
    EXPECT_TRUE(markOn(GI::RANCH));
    bar->hideCloseFrom(GI::RANCH);
    EXPECT_EQ(bar->closeMark(), nullptr);
    bar->reAdd();
    EXPECT_EQ(bar->closeMark(), nullptr);

    // The mark moves from icon to icon.
    bar->showCloseBtn(GI::STORE);
    bar->showCloseBtn(GI::ENCYCLOPEDIA);
    EXPECT_TRUE(markOn(GI::ENCYCLOPEDIA));
    // The mark leaves the old icon completely: a child left on the store's icon would show as a
    // second close mark.
    EXPECT_EQ(bar->icon(GI::STORE)->numChildren(), 0u);
}

TEST_F(HudBar, TheLineupIconOpensTheLineupOnlyWhereItCan) {
    ownACreature();
    // Whether the lineup opens and whether the floating text appears are checked apart, because
    // over the ranch neither happens. The quest log case is refused although onLineupChange does
    // not look at the log.
    struct Case {
        const char* name;
        int openFirst;  // the icon tapped before, -1 for none
        bool opens, text;
    };
    const std::vector<Case> cases = {
        {"over the map", -1, true, false},
        {"over the world map", GI::WORLD_MAP, true, false},
        {"over the quest log", GI::QUEST_LOG, false, true},
        {"over the store", GI::STORE, false, true},
        {"over the encyclopedia", GI::ENCYCLOPEDIA, false, true},
        {"over the ranch", GI::RANCH, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.openFirst >= 0) tapIcon(c.openFirst);
        // The fake ranch callback only flips ranchOpen, so the static flag that the lineup rule
        // reads is copied from it by hand.
        Ranchview::OPEN = ranchOpen;
        // A refused tap must also leave an open quest log as it was, so its state is noted before
        // the tap.
        const bool questLogBefore = bar->questLog() != nullptr;
        tapIcon(GI::LINEUP);
        EXPECT_EQ(bar->changeLineup() != nullptr, c.opens);
        EXPECT_EQ(unavailableShown(), c.text);
        EXPECT_EQ(bar->questLog() != nullptr, questLogBefore);
        if (c.opens) {
            EXPECT_TRUE(markOn(GI::LINEUP));
            EXPECT_FALSE(MapGate::ALLOW_INPUT);
            if (std::string(c.name) == "over the map") shot("hud-bar-lineup");
            // The second tap, on the mark the lineup carries, closes it.
            auto [x, y] = designPos(bar->closeMark());
            tap(x, y);
            EXPECT_EQ(bar->changeLineup(), nullptr);
            EXPECT_EQ(bar->closeMark(), nullptr);
            EXPECT_TRUE(MapGate::ALLOW_INPUT);
        }
        // The floating text stands whole on the screen, rises to y -150 and goes.
        if (c.text) {
            ASSERT_FALSE(bar->floatingTexts().empty());
            EXPECT_TRUE(layout::fitsField(bar->floatingTexts().back()));
            EXPECT_TRUE(layout::inside(layout::ink(bar->floatingTexts().back()), layout::screen()))
                << layout::ink(bar->floatingTexts().back());
            // Half the time finds the text still there and already above its start. The full time
            // on top makes one and a half, past the end of its flight, so it must be gone.
            step(GI::FLOAT_SECONDS / 2);
            ASSERT_FALSE(bar->floatingTexts().empty());
            EXPECT_LT(bar->floatingTexts().back()->y, 0);
            step(GI::FLOAT_SECONDS);
            EXPECT_TRUE(bar->floatingTexts().empty());
        }
        // Back to the bare map.
        if (bar->questLog()) tapIcon(GI::QUEST_LOG);
        // Store, map and ranch are only flags here, so they are put back by hand. hideCloseBtn()
        // takes no index and so clears the mark whichever icon the case left it on; without this
        // the next case would start with a window open.
        Ranchview::OPEN = false;
        for (bool* open : {&ranchOpen, &storeOpen, &mapOpen}) *open = false;
        VaradidaverBase::OPEN = false;
        bar->hideCloseBtn();
    }
}

TEST_F(HudBar, TheQuestLogTogglesAndTakesThePlaceOfTheLineup) {
    ownACreature();
    tapIcon(GI::LINEUP);
    ASSERT_NE(bar->changeLineup(), nullptr);
    tapIcon(GI::QUEST_LOG);
    EXPECT_EQ(bar->changeLineup(), nullptr);
    ASSERT_NE(bar->questLog(), nullptr);
    EXPECT_TRUE(QuestLog::QUESTLOGOPEN);
    EXPECT_FALSE(markOn(GI::LINEUP));
    tapIcon(GI::QUEST_LOG);
    EXPECT_EQ(bar->questLog(), nullptr);
    EXPECT_FALSE(QuestLog::QUESTLOGOPEN);
    EXPECT_TRUE(MapGate::ALLOW_INPUT);

    // The log's own close sign.
    tapIcon(GI::QUEST_LOG);
    // The sign's place is given relative to the log's right-hand part, so the two offsets are
    // added to get the point on the screen.
    tap(QuestLog::RIGHT_X + QuestLog::CLOSE_X, QuestLog::RIGHT_Y + QuestLog::CLOSE_Y);
    EXPECT_EQ(bar->questLog(), nullptr);
    EXPECT_FALSE(QuestLog::QUESTLOGOPEN);
    // The encyclopedia is not closed by the small windows.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "encyclopedia-close"), 0);
}

TEST_F(HudBar, TheWorldMapIconClosesTheEncyclopediaFirstWithoutReloading) {
    tapIcon(GI::ENCYCLOPEDIA);
    ASSERT_TRUE(VaradidaverBase::OPEN);
    EXPECT_TRUE(markOn(GI::ENCYCLOPEDIA));
    tapIcon(GI::WORLD_MAP);
    EXPECT_FALSE(VaradidaverBase::OPEN);
    // The close-only call comes before the map call, so the encyclopedia is already shut when the
    // map opens and the mark is free to move to the map's icon.
    EXPECT_EQ(calls, (std::vector<std::string>{"encyclopedia", "encyclopedia-close", "map"}));
    EXPECT_TRUE(markOn(GI::WORLD_MAP));
}

TEST_F(HudBar, WithoutACreatureTheRanchIconDoesNothingAtAll) {
    tapIcon(GI::QUEST_LOG);
    ASSERT_NE(bar->questLog(), nullptr);
    calls.clear();
    tapIcon(GI::RANCH);
    // The tap is dropped before any other window is touched: no close-only call goes out and the
    // quest log stays open. With a creature the same tap closes the log and then opens the ranch.
    EXPECT_TRUE(calls.empty());
    EXPECT_NE(bar->questLog(), nullptr);
    EXPECT_FALSE(ranchOpen);

    ownACreature();
    tapIcon(GI::RANCH);
    EXPECT_EQ(bar->questLog(), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"encyclopedia-close", "ranch"}));
}

TEST_F(HudBar, AnOpenNPCDialogHoldsEveryIconButTheSettings) {
    ownACreature();
    NPCDialog::DIALOG_OPEN = true;
    // A creature is owned, so the ranch icon cannot be silent merely for want of one. The loop
    // stops before the settings icon and relies on its index being the highest.
    for (int i = 0; i < GI::SETTINGS; ++i) tapIcon(i);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(bar->questLog(), nullptr);
    EXPECT_EQ(bar->inventory(), nullptr);
    EXPECT_EQ(bar->changeLineup(), nullptr);
    tapIcon(GI::SETTINGS);
    EXPECT_TRUE(SettingsScreen::OPEN);
}

TEST_F(HudBar, TheSettingsLeadBackToTheTitleMenuThroughTheController) {
    tapIcon(GI::SETTINGS);
    ASSERT_TRUE(SettingsScreen::OPEN);
    tap(0, 80);  // "Main Menu"
    EXPECT_FALSE(SettingsScreen::OPEN);
    EXPECT_EQ(bar, nullptr);  // the controller dropped the bar from inside the window's callback
    // The static reference must be cleared along with the bar, or later code would reach a
    // destroyed object through it.
    EXPECT_EQ(GI::REF, nullptr);
    eng::MainQueue::instance().drain();
}

TEST_F(HudBar, TheBagOpensFromItsIconAndClosesBackToTheBar) {
    PlayerData::ref->myInventory()->addItem(playertest::POTION, 3);
    tapIcon(GI::BAG);
    ASSERT_NE(bar->inventory(), nullptr);
    EXPECT_TRUE(DisplayableInventory::OPEN);
    EXPECT_EQ(bar->bar(), nullptr);  // the bag takes the bar off the screen
    // Three pieces of one item are expected to fill a single slot.
    EXPECT_EQ(bar->inventory()->slots().size(), 1u);
    shot("hud-bag");
    tapNode(bar->inventory()->closeButton());
    EXPECT_EQ(bar->inventory(), nullptr);
    EXPECT_FALSE(DisplayableInventory::OPEN);
    EXPECT_TRUE(barOnStage());
    EXPECT_TRUE(MapGate::ALLOW_INPUT);
    eng::MainQueue::instance().drain();
    // And again, now closed by another window.
    tapIcon(GI::BAG);
    ASSERT_NE(bar->inventory(), nullptr);
    bar->reAdd();  // the bar is not normally tappable over the bag
    tapIcon(GI::QUEST_LOG);
    // Opening the quest log has to close the bag as well, though here the bag's own close button
    // is not used.
    EXPECT_EQ(bar->inventory(), nullptr);
    EXPECT_NE(bar->questLog(), nullptr);
}

TEST_F(HudBar, DuringABattleNothingIsBuiltAndTheBoxesStandAloneAtTheTop) {
    bar->cleanUp();
    BattleEngineBase::BATTLE_ACTIVE = true;
    // With the battle flag set, reAdd() builds neither icons nor boxes; the boxes come only from
    // onBattleInterface().
    bar->reAdd();
    EXPECT_EQ(bar->bar(), nullptr);
    for (int i = 0; i < GI::ICON_COUNT; ++i) EXPECT_EQ(bar->icon(i), nullptr);
    EXPECT_EQ(bar->softBox(), nullptr);

    bar->onBattleInterface();
    ASSERT_TRUE(bar->softBox() && bar->premiumBox());
    for (auto* box : {bar->softBox(), bar->premiumBox()}) {
        // The boxes hang on the root instead of the bar, so each carries the fitting scale itself,
        // multiplied by 0.8.
        EXPECT_EQ(box->node()->parent(), engine->root().get());
        EXPECT_DOUBLE_EQ(box->node()->y, -269);
        EXPECT_DOUBLE_EQ(box->node()->scaleX, 0.8 * GI::fitScale());
        EXPECT_EQ(box->node()->cameraGroup, 2u);
    }
    // The places are rounded to whole units after scaling: a scale of 0.75 would give -300 and,
    // from -176.25, -176.
    EXPECT_DOUBLE_EQ(bar->softBox()->node()->x, std::lround(-400 * GI::fitScale()));
    EXPECT_DOUBLE_EQ(bar->premiumBox()->node()->x, std::lround(-235 * GI::fitScale()));
    EXPECT_EQ(bar->bar(), nullptr);
    shot("hud-battle-boxes");
    bar->cleanBattleInterfaceDisplay();
    EXPECT_EQ(bar->softBox(), nullptr);
    EXPECT_EQ(bar->premiumBox(), nullptr);

    BattleEngineBase::BATTLE_ACTIVE = false;
    bar->reAdd();
    EXPECT_TRUE(barOnStage());
}

}  // namespace
