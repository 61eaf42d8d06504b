/*
 * Assigns lambdas to the static hooks of the bag screen, the side view and the battle screens,
 * which open their windows through them. An open hook builds the window and returns a shared
 * pointer for the caller to hold, except the revive store's, which returns nothing and keeps its
 * store in a static here. A window may be closed from inside its own callback, so the wheel and
 * creature stats handles pass their reference to a zero-delay call instead of freeing the window
 * at once. reset() empties the bag and side-view hooks and drops the revive store.
 */
#include "utils/startup/BattleWiring.h"

#include "utils/startup/SideviewBagHooks.h"
#include "battles/BattleEngineWithMoveQueue.h"
#include "creatureinfo/CreatureServices.h"

#include "battles/BattleEngineBase.h"
#include "battles/inter/BattleBottom.h"
#include "battles/inter/BattleScreenServices.h"
#include "battles/inter/CreatureEvolveWindow.h"
#include "battles/inter/CrystalWheel.h"
#include "battles/inter/LearnMoveWindow.h"
#include "battles/inter/PowerWheel.h"
#include "creatureinfo/CreatureData.h"
#include "creatureinfo/CreatureTweens.h"
#include "creatureinfo/sideview/SideviewCreature.h"
#include "inventory/bag/BagScreenServices.h"
#include "ranchview/CreatureStats.h"
#include "ranchview/TalentScreen.h"
#include "utils/save/GameStateUtility.h"
#include "utils/base/TickTimer.h"
#include "utils/base/TutorialManager.h"
#include "worldstore/WorldStore.h"

namespace {
// An open crystal wheel as the side view holds it.
class WheelHandle : public SideviewCreatureBattle::CrystalWheelHandle {
public:
    explicit WheelHandle(std::shared_ptr<CrystalWheel> aWheel) : _wheel(std::move(aWheel)) {}
    // The side view closes the wheel from inside the wheel's own callback: the wheel is let go on
    // the next step, not while it is still running.
    void cleanUp() override {
        // A second cleanUp() finds the pointer already moved out and does nothing.
        if (!_wheel) return;
        // The member is emptied before the wheel's own cleanUp() runs, so a call that comes back
        // into this handle stops at the check above.
        auto wheel = std::move(_wheel);
        _wheel = nullptr;
        wheel->cleanUp();
        // The empty lambda is there for its capture: its copy of the pointer keeps the wheel alive
        // after this function returns. Without it the local could be the last reference, and the
        // wheel would be destroyed with its callback still on the stack.
        CreatureTweens::manager().delayedCall(0, [wheel] {});
    }
    std::shared_ptr<CrystalWheel> _wheel;
};

// Unlike WheelHandle, cleanUp() leaves the pointer set, so the talent screen lives at least as
// long as this handle and a repeated call reaches it again.
class TalentScreenHandle : public BattleScreenServices::Screen {
public:
    std::shared_ptr<TalentScreen> screen;
    void cleanUp() override {
        if (screen) screen->cleanUp();
    }
};

// Returned by reference so that callers can replace or clear the one stored store; it is null
// until the first openReviveStore.
std::shared_ptr<WorldStore>& reviveStore() {
    static std::shared_ptr<WorldStore> s;
    return s;
}
}  // namespace

void BattleWiring::install() {
    // The flags are read at each call, so this one assignment covers wheels opened later.
    TickTimer::ticksHeld = [] { return PowerWheel::OPEN || CrystalWheel::OPEN; };
    auto& bag = BagScreenServices::hooks();
    bag.wantedClick = [] { return TutorialManager::WANTED_CLICK; };
    bag.allowClick = [](int aButton) { return TutorialManager::allowClick(aButton); };
    bag.closeTutorialDialog = [] { BattleBottom::closeTutorialDialog(); };
    bag.closeHighResistanceWarning = [] { BattleBottom::onCloseDialog(); };
    SideviewBagHooks::install();
    // Creatures ask whether a battle's move queue is running (their rest waits for it).
    CreatureServices::moveQueueActive = [] { return BattleEngineWithMoveQueue::MOVEQUEUEACTIVE; };
    bag.openEvolveWindow = [](const std::shared_ptr<SideviewCreature>& aView, std::function<void(int)> aCallback,
                              int aIndex) -> std::shared_ptr<BagWindow> {
        return CreatureEvolveWindow::open(aView, std::move(aCallback), aIndex);
    };
    bag.openLearnMoveWindow = [](const std::shared_ptr<SideviewCreature>& aView, std::function<void(int)> aCallback,
                                 int aIndex) -> std::shared_ptr<BagWindow> {
        return LearnMoveWindow::open(aView, std::move(aCallback), aIndex);
    };

    SideviewCreatureBattle::openCrystalWheel = [](const std::shared_ptr<CreatureData>& aCreature,
                                                  const std::shared_ptr<Item>& aCrystal, const eng::NodePtr& aParent,
                                                  SideviewCreatureBattle::CrystalUsed aUsed)
        -> std::shared_ptr<SideviewCreatureBattle::CrystalWheelHandle> {
        // With no parent given, the wheel goes on the battle's stage root.
        auto wheel = std::make_shared<CrystalWheel>(
            aCreature, aCrystal, aParent ? aParent : BattleEngineBase::stageRoot(),
            [aUsed](const std::shared_ptr<Item>& aItem, double aHealth, double aResistance, double aValue) {
                // Calling an empty std::function throws, so a caller that passes no callback is
                // caught here.
                if (aUsed) aUsed(aItem, aHealth, aResistance, aValue);
            });
        return std::make_shared<WheelHandle>(wheel);
    };

    auto& screens = BattleScreenServices::hooks();
    screens.openTalentScreen = [](const eng::NodePtr& aParent, const std::shared_ptr<CreatureData>& aCreature,
                                  std::function<void()> aOnClose) -> BattleScreenServices::ScreenPtr {
        auto handle = std::make_shared<TalentScreenHandle>();
        handle->screen = std::make_shared<TalentScreen>(aParent, aCreature, [aOnClose](const eng::TouchEvent&) {
            if (aOnClose) aOnClose();
        });
        return handle;
    };
    screens.openReviveStore = [] {
        // The previous store is cleaned up before the assignment below drops its reference, so two
        // revive stores are not left open together.
        if (reviveStore()) reviveStore()->cleanUp();
        reviveStore() = WorldStore::create(false, false);
        reviveStore()->showReviveOnly();
    };
    screens.openCreatureStats = [](const eng::NodePtr& aBackground, const std::shared_ptr<SideviewCreature>& aView,
                                   std::function<void()> aOnClosed, bool aFromBattle) -> BattleScreenServices::ScreenPtr {
        auto handle = std::make_shared<BattleWiring::CreatureStatsScreen>();
        handle->screen = std::make_shared<CreatureStats>(aBackground, aView, [aOnClosed](const eng::TouchEvent&) {
            if (aOnClosed) aOnClosed();
        }, aFromBattle);
        return handle;
    };
}

// Runs the screen's cleanUp() even if the handle's own was called before, since that one keeps the
// pointer; CreatureStats::cleanUp() can therefore run twice on one screen. The move into the
// capture then hands over the handle's reference until the delayed call is released.
BattleWiring::CreatureStatsScreen::~CreatureStatsScreen() {
    if (!screen) return;
    screen->cleanUp();
    CreatureTweens::manager().delayedCall(0, [keep = std::move(screen)] {});
}

void BattleWiring::CreatureStatsScreen::cleanUp() {
    if (screen) screen->cleanUp();
}

std::string BattleWiring::CreatureStatsScreen::creatureName() const {
    return screen ? screen->creatureName() : std::string();
}

void BattleWiring::reset() {
    auto& bag = BagScreenServices::hooks();
    bag.wantedClick = nullptr;
    bag.allowClick = nullptr;
    bag.closeTutorialDialog = nullptr;
    bag.closeHighResistanceWarning = nullptr;
    bag.openEvolveWindow = nullptr;
    bag.openLearnMoveWindow = nullptr;
    // These hooks are shared with RanchWiring, so the ranch's bag loses them too until either
    // wiring is installed again.
    SideviewBagHooks::reset();
    CreatureServices::moveQueueActive = nullptr;
    SideviewCreatureBattle::openCrystalWheel = nullptr;
    if (reviveStore()) reviveStore()->cleanUp();
    reviveStore() = nullptr;
    BattleScreenServices::resetForTests();
}
