/*
 * Opens the ranch on construction and takes it down again in cleanUp(). The constructor builds the
 * frame, then the creature layer, and shows the first owned creature last, because showCreature()
 * needs the holder node made by openBase(). While the lesson has not been seen, a delayed call
 * brings it up 0.8 seconds later. Closing runs from this layer down to the base, and the onClosed
 * hook comes after all of it.
 */
#include "ranchview/Ranchview.h"

#include "inter/kit/BarDisplay.h"
#include "engine/app/Engine.h"
#include "inter/kit/PlainButton.h"
#include "inventory/bag/DisplayableInventory.h"
#include "ranchview/ChangeLineup.h"
#include "ranchview/CreatureStats.h"
#include "ranchview/TalentScreen.h"
#include "inter/GeneralInterface.h"
#include "inter/kit/KitNodes.h"
#include "inter/dialogs/BattleTutorialDialog.h"
#include "player/PlayerData.h"
#include "utils/save/GameStateUtility.h"
#include "utils/media/MusicManager.h"

bool Ranchview::OPEN = false;
std::function<void()> Ranchview::onClosed;

namespace {
constexpr int kRanchLesson = 6;
constexpr int kRanchIcon = 0;
}  // namespace

Ranchview::Ranchview() {
    OPEN = true;
    openBase();
    openMiddle();
    if (GeneralInterface::REF) GeneralInterface::REF->showCloseBtn(kRanchIcon);
    auto& p = PlayerData::ref;
    if (p) {
        p->clearRepeatableNPCBattles();
        p->cleanAllBoosts();
        auto owned = p->creatures();
        if (!owned.empty()) showCreature(owned.front());
    }
    if (GameStateUtility::seenRanch() == 0)
        _tutorialCall = KitNodes::tweens().delayedCall(0.8, [this] { onRanchTutorial(); });
    MusicManager::mapChanged("Ranch");
}

Ranchview::~Ranchview() {
    // Dropped without a close (the game shutting down): no map to reload.
    _notifyClosed = false;
    // After an earlier cleanUp() the flags of the three layers are set, so this second run takes
    // nothing down twice.
    cleanUp();
}

void Ranchview::onRanchTutorial() {
    _tutorialCall.reset();
    if (_topCleaned) return;
    if (!_tutorial) {
        _tutorial = std::make_shared<BattleTutorialDialog>(kRanchLesson,
                                                           [this](int aResult) { onCloseRanchTutorial1(aResult); });
        // The lesson is drawn for the map camera; the ranch shows only the interface camera.
        const eng::NodePtr nodes[] = {_tutorial->box(), _tutorial->titleText(), _tutorial->bodyText()};
        for (const auto& n : nodes)
            if (n) n->cameraGroup = 2;
        for (auto& a : {_tutorial->leftArrow(), _tutorial->rightArrow()})
            if (a) a->cameraGroup = 2;
        if (_tutorial->button() && _tutorial->button()->node()) _tutorial->button()->node()->cameraGroup = 2;
    }
    // The lesson counts as seen once it is shown, even if the player leaves before its end.
    GameStateUtility::seenRanch(1);
    if (_background && _holderSprite) _background->setChildIndex(_holderSprite.get(), 0);
}

void Ranchview::onCloseRanchTutorial1(int) {
    if (!_tutorial) return;
    // The dialog's own callback leads here, so the local pointer and the empty call one frame
    // later keep the dialog alive until that callback has returned.
    std::shared_ptr<BattleTutorialDialog> dialog = std::move(_tutorial);
    dialog->cleanUp();
    KitNodes::tweens().delayedCallFrames(1, [dialog] {});
}

void Ranchview::cleanUp() {
    const bool first = !_topCleaned;
    if (first) {
        _topCleaned = true;
        OPEN = false;
        // The waiting call captures this ranch and must not fire once it is gone.
        if (_tutorialCall) {
            _tutorialCall->kill();
            _tutorialCall.reset();
        }
        if (_tutorial) {
            _tutorial->cleanUp();
            _tutorial.reset();
        }
        if (GeneralInterface::REF) GeneralInterface::REF->hideCloseBtn();
    }
    RanchviewWithCreatures::cleanUp();
    if (first) {
        if (GeneralInterface::REF) GeneralInterface::REF->hideCloseFrom(kRanchIcon);
        // The hook is copied first, so it may replace or empty onClosed while it runs.
        if (auto hook = onClosed; hook && _notifyClosed) hook();
    }
}
