/*
 * Puts one creature at a time on the ranch's frame and answers the taps, swipes and ticks around
 * it. showCreature() is the centre: swapping, swiping, releasing and closing a screen all end
 * there, and it clears the old creature before it builds the new view. From then on the creature's
 * health and rest events keep the bars and the countdown up to date. The stats, talent and potion
 * screens first take the bottom bar and buttons down; their closers rebuild these and show the
 * creature again to fill them. cleanUp() cuts the outside callbacks, since they capture this
 * object.
 */
#include "ranchview/RanchviewWithCreatures.h"

#include <cctype>

#include "inter/kit/BarDisplay.h"
#include "creatureinfo/CreatureData.h"
#include "creatureinfo/sideview/SideviewCreature.h"
#include "effects/PivotSprite.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "events/CreatureEvent.h"
#include "inter/kit/KitNodes.h"
#include "inventory/bag/DisplayableInventory.h"
#include "inventory/ItemsManager.h"
#include "library/CreatureLibraryData.h"
#include "player/PlayerData.h"
#include "ranchview/ChangeLineup.h"
#include "ranchview/CreatureStats.h"
#include "ranchview/RanchPictures.h"
#include "ranchview/TalentScreen.h"
#include "utils/media/AssetCreator.h"
#include "utils/media/CleaningUtils.h"
#include "utils/base/InitGame.h"
#include "utils/base/LastMouseAction.h"
#include "utils/base/TickTimer.h"

// The side view on display, shared with code outside this object. showCreature() sets it and
// cleanCreatureOnDisplay() empties it, so it is null while no creature is shown.
std::shared_ptr<SideviewCreature> RanchviewWithCreatures::SIDEVIEWREF;

namespace {
const char* kTag = "ranchCreatures";
const char* kTickTag = "ranchview.onTick";
// The swipe band: presses this far from the top and bottom edges (design units) start no swipe.
constexpr double kSwipeTop = 100, kSwipeBottom = 540;
// In design units, and to be exceeded: a drag of exactly 200 goes back to the middle.
constexpr int kSwipeDistance = 200;

// Keeps an object alive until the next frame: a screen closed from inside its own callback.
template <class T>
void releaseLater(std::shared_ptr<T> aObject) {
    if (!aObject) return;
    // The copy in the lambda is the last owner. With no engine running nothing is scheduled, and
    // the object goes with the caller's pointer.
    if (auto* e = eng::Engine::current()) e->tweens().delayedCallFrames(1, [aObject] {});
}
}  // namespace

RanchviewWithCreatures::~RanchviewWithCreatures() = default;

void RanchviewWithCreatures::openMiddle() {
    // The ticker and the stage touch handler live outside this object and capture it, so cleanUp()
    // has to remove both.
    TickTimer::addSecondTicker(this, kTickTag, [this](std::optional<int>) { onTick(); });
    _creatureChanged = [this](const CreaturePtr& aCreature) { showCreature(aCreature); };
    if (PlayerData::ref) PlayerData::ref->cleanActiveQuestSprite();
    if (auto* e = eng::Engine::current())
        e->onStageTouch().add(this, kTag, [this](const eng::TouchEvent& aEvent) { onStageTouch(aEvent); });
}

bool RanchviewWithCreatures::panelOpen() const {
    // While this is true no swipe starts, the lineup does not open and the resting bar stays down.
    return RanchviewBase::panelOpen() || _talentScreen || _inventory;
}

// ---- the creature on display ----

void RanchviewWithCreatures::showCreature(const CreaturePtr& aCreature) {
    if (!aCreature || _middleCleaned || !_holderSprite) return;
    // aCreature is a reference, and this call resets _creature. A caller passing _creature itself
    // would lose its argument here, so the callers pass a copy. Showing the same creature again is
    // allowed and rebuilds its view.
    if (_creature) cleanCreatureOnDisplay();
    setButtonsEnabled(true);
    _creature = aCreature;
    _sideView = std::make_shared<SideviewCreature>(_holderSprite);
    _sideView->setCreatureData(_creature);
    SIDEVIEWREF = _sideView;
    _sideView->x(0);
    _sideView->y(120);
    // Paired with cleanRanch() in cleanCreatureOnDisplay().
    _creature->initForRanch();
    _creature->addEventlistener(CreatureEvent::CREATURE_HEALTH_CHANGE, this, kTag,
                                [this](const eng::Event&) { onCreatureHealthChange(); });
    _creature->addEventlistener(CreatureEvent::CREATURE_REST_STATUS_CHANGE, this, kTag,
                                [this](const eng::Event&) { onCreatureRestChange(); });
    // This needs the creature's data and the view's texture, so it follows setCreatureData().
    RanchPictures::useRanchPivot(*_sideView);

    // No event announces the state a creature arrives with, so this handler and the rest handler
    // further down are run once by hand.
    onCreatureHealthChange();
    if (_xpBar) _xpBar->setFillSize(_creature->percentageToNext());
    if (_healthBar) _healthBar->setFillSize(_creature->getHPAsPercentage());
    if (_energyBar) _energyBar->setFillSize(_creature->getEnergyAsPercentage());
    if (_levelText) {
        _levelText->setText("Lvl " + std::to_string(_creature->level()));
        KitNodes::centre(_levelText);
    }
    onCreatureRestChange();
    setName(_creature->name());
    // Behind the background's other children: the lineup screen hangs there and stays in front.
    if (_background) _background->setChildIndex(_holderSprite.get(), 0);
}

void RanchviewWithCreatures::cleanCreatureOnDisplay() {
    cleanInstaHealThings();
    SIDEVIEWREF.reset();
    // The tween moves the display of the side view, so it is stopped before that view is cleaned
    // up.
    if (_swipeTween) {
        _swipeTween->kill();
        _swipeTween.reset();
    }
    if (_sideView) {
        _sideView->cleanUp(true);
        _sideView.reset();
    }
    // A drag under way ends with its creature; otherwise the next move would pull the new view
    // along.
    _swiping = false;
    if (_creature) _creature->cleanRanch();
    removeRestingBar();
    if (_creature) {
        _creature->removeEventListener(CreatureEvent::CREATURE_HEALTH_CHANGE, this, kTag);
        _creature->removeEventListener(CreatureEvent::CREATURE_REST_STATUS_CHANGE, this, kTag);
    }
    // Reset last, since the steps above still need the creature to end its ranch state and remove
    // its listeners.
    _creature.reset();
}

void RanchviewWithCreatures::onCreatureRestChange() {
    if (!_creature) return;
    if (_creature->resting() == CreatureData::RESTING_NONE) {
        removeRestingBar();
        return;
    }
    // Nothing is lost by leaving here: the closers of the screens call showCreature(), which runs
    // this check again.
    if (panelOpen()) return;
    showRestingBar();
    if (_countdownText) _countdownText->setText("");
}

void RanchviewWithCreatures::onCreatureHealthChange() {
    if (!_creature) return;
    // The bottom bar may be down and the resting bar would lie under the open screen. The values
    // are read afresh when the creature is shown again.
    if (panelOpen()) {
        removeRestingBar();
        return;
    }
    if (_healthBar) _healthBar->setFillSize(_creature->getHPAsPercentage());
    if (_energyBar) _energyBar->setFillSize(_creature->getEnergyAsPercentage());
    CreaturePtr shown = _creature;
    if (PlayerData::ref) PlayerData::ref->unrestRestedCreatures();
    // Waking may have taken the creature off the display (a rest change in between).
    if (_creature != shown || !_creature) return;
    if (_creature->resting() == CreatureData::RESTING_NONE) {
        removeRestingBar();
        return;
    }
    const double f = _creature->getHPAsPercentage();
    // The bar is refilled only when health has not dropped since the last reading. After 0.6, a
    // reading of 0.4 is just remembered, and the next one of 0.4 or more fills the bar.
    if (f >= _lastHpFraction) {
        if (!_restBar) showRestingBar();
        if (_restBar) _restBar->setFillSize(f);
    }
    _lastHpFraction = f;
    if (_countdownText) {
        const int t = _creature->getTimeTillRested();
        _countdownText->setText(countdownFor(t));
        KitNodes::centre(_countdownText);
        // The insta-heal button stands only while there is waiting time left to skip.
        if (t > 0)
            showInstaHealButton();
        else
            removeInstaHealButton();
    }
}

// ---- browsing ----

void RanchviewWithCreatures::onCreatureSwap() {
    if (!_creature || !PlayerData::ref) return;
    // Both are closed before the next creature is shown, so that panelOpen() does not hold back
    // its resting bar. With no next creature the present one stays.
    closeTalentScreen();
    closeLineup();
    if (auto next = PlayerData::ref->getNextCreature(_creature)) showCreature(next);
}

void RanchviewWithCreatures::onStageTouch(const eng::TouchEvent& aEvent) {
    // Touches come in device pixels. With a RESCALE_REVERSE of 0.5, a touch at 500 is at 250 in
    // design units, the scale of the swipe band and of the side view.
    const double x = aEvent.deviceX * InitGame::RESCALE_REVERSE;
    const double y = aEvent.deviceY * InitGame::RESCALE_REVERSE;
    switch (aEvent.phase) {
        case eng::TouchPhase::Began: onMouseDownAnywhere(x, y); break;
        case eng::TouchPhase::Moved:
            if (_swiping) onMouseMove(x);
            break;
        // Any phase other than a press or a move ends the swipe, so the view cannot stay where it
        // was dragged.
        default:
            if (_swiping) onMouseUp();
            break;
    }
}

void RanchviewWithCreatures::onMouseDownAnywhere(double aDesignX, double aDesignY) {
    if (panelOpen()) return;
    if (aDesignY > kSwipeTop && aDesignY < kSwipeBottom) {
        _swipeStartX = static_cast<int>(aDesignX);
        _swiping = true;
    }
}

void RanchviewWithCreatures::onMouseMove(double aDesignX) {
    if (!_creature || !_sideView) {
        _swiping = false;
        return;
    }
    // The view stands at 0 when at rest, so its x is just the way the finger has gone: pressed at
    // 300 and now at 450 gives 150.
    _sideView->x(static_cast<int>(aDesignX - _swipeStartX));
}

void RanchviewWithCreatures::onMouseUp() {
    _swiping = false;
    if (!_creature || !_sideView || !PlayerData::ref) return;
    const int x = _sideView->x();
    CreaturePtr other;
    int from = 0;
    // A drag to the right brings the next creature in from the left, at -600; a drag to the left
    // brings the previous one in from the right, at 600. Both travel the way the finger went.
    if (x > kSwipeDistance) {
        other = PlayerData::ref->getNextCreature(_creature);
        from = -600;
    } else if (x < -kSwipeDistance) {
        other = PlayerData::ref->getPreviousCreature(_creature);
        from = 600;
    }
    // Too short a drag and a roster with no other creature to offer end alike: the view returns to
    // the middle.
    if (!other) {
        _sideView->x(0);
        return;
    }
    LastMouseAction::update();
    showCreature(other);
    if (!_sideView) return;
    // showCreature() has replaced the side view and placed it at 0, so the starting place is set
    // only now. The tween is kept so that a quick change of creature can stop it.
    _sideView->x(from);
    _swipeTween = KitNodes::tweens().to(_sideView->display().get(), 0.5, {_sideView->tweenProperty("x", 0)});
}

// ---- rest, insta heal, release ----

void RanchviewWithCreatures::onRestCreature() {
    if (!_creature) return;
    // The button switches a voluntary rest on and off. Any other kind of rest cannot be ended by
    // hand and gives only a message. The resting bar is left to onCreatureRestChange().
    switch (_creature->resting()) {
        case CreatureData::RESTING_NONE: _creature->setResting(CreatureData::RESTING_VOLUNTARY); break;
        case CreatureData::RESTING_VOLUNTARY: _creature->setResting(CreatureData::RESTING_NONE); break;
        default: {
            std::string name = _creature->name();
            // toupper() is undefined for negative values, which a plain char can hold in a name
            // with letters outside ASCII, hence the cast.
            for (auto& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            floatText("CANNOT AWAKE: " + name);
            break;
        }
    }
}

void RanchviewWithCreatures::floatText(const std::string& aText) {
    auto text = AssetCreator::CreateCenteredFlashTextWhiteGlow(0, 0, 2, KitNodes::root(),
                                                               static_cast<int>(940 * InitGame::RESCALE), aText);
    text->setScale(InitGame::RESCALE_REVERSE);
    KitNodes::centre(text);
    KitNodes::tweens()
        .to(text.get(), 1.5, {eng::prop("y", text->y, -150)})
        ->ease(eng::Ease::QuartOut)
        .onComplete([text] { CleaningUtils::removeNodeAndDisposeFlashText(text); });
}

void RanchviewWithCreatures::onInstaHeal() {
    // One question at a time: a tap here does not push a release question aside.
    if (!_creature || questionUp()) return;
    LastMouseAction::update();
    putQuestion("Use Insta Heal?", 42, "4 Zenthi Dollars", "Cancel", true, [this] { onBuyHeal(); },
                [this] { removeQuestion(); });
}

void RanchviewWithCreatures::onBuyHeal() {
    auto& p = PlayerData::ref;
    // The balance is tested again when the purchase is confirmed. Exactly 4 is enough and leaves
    // 0; with 3 nothing is charged and nothing healed.
    if (!_creature || !p || p->hardCurrency() < 4) return;
    // Healing may send events that change the display, so the local pointer keeps this creature
    // for the message.
    CreaturePtr creature = _creature;
    p->setHardCurrency(p->hardCurrency() - 4);
    creature->makePerfect();
    CreatureData::PostMessage(creature->name() + " has been Insta Healed!");
}

void RanchviewWithCreatures::onReleaseMonster() {
    auto& p = PlayerData::ref;
    if (!_creature || !p) return;
    CreaturePtr creature = _creature;
    // The last creature is not released, because the ranch needs one to show. With two owned, one
    // goes and the other is put on display.
    if (p->creatureCount() > 1) {
        CreatureData::PostMessage(creature->name() + " has been released into the Wild!");
        p->removeCreature(creature);
        auto left = p->creatures();
        // This also takes the question down and lets the buttons take taps again.
        if (!left.empty()) onNewCreatureSelected(left.front());
    } else {
        CreatureData::PostMessage(creature->name() + " could not be released!");
    }
}

// ---- the screens over the ranch ----

void RanchviewWithCreatures::closeTalentScreen() {
    if (!_talentScreen) return;
    std::shared_ptr<TalentScreen> screen(std::move(_talentScreen));
    screen->cleanUp();
    // The screen's own close tap can lead here, so it must outlast this call.
    releaseLater(screen);
}

void RanchviewWithCreatures::closePanelsBeforeOpening() {
    // Run before a screen is created: with the buttons gone no second screen can be opened from
    // them, and with the bottom panel gone the lineup refuses to open.
    closeTalentScreen();
    closeLineup();
    hideButtons();
    hideBottomBar();
}

void RanchviewWithCreatures::restoreAfterPanel() {
    // A screen closing after the ranch was cleaned must not build bars again. Otherwise the new
    // bars are empty until the caller shows a creature.
    if (_middleCleaned) return;
    buildBottomBar();
    buildButtons();
}

void RanchviewWithCreatures::onUsePotions() {
    if (!_creature || !PlayerData::ref || _inventory) return;
    closePanelsBeforeOpening();
    // The list limits the bag to the kinds of item that are used on a creature.
    _inventory = std::make_shared<DisplayableInventory>(std::vector<std::int32_t>{
        ItemsManager::USAGE_RAISESTAT, ItemsManager::USAGE_RESTOREHEALTH, ItemsManager::USAGE_RESTOREPP,
        ItemsManager::USAGE_REVIVE, ItemsManager::USAGE_INCREASELEVEL});
    _inventory->addEventListener(DisplayableInventory::CLOSE, this, kTag,
                                 [this](const eng::Event&) { onInventoryClose(); });
    _inventory->playerInventory(PlayerData::ref->myInventory().get());
    _inventory->setClickTarget(_sideView);
}

void RanchviewWithCreatures::onInventoryClose() {
    // Emptying _inventory first makes panelOpen() false, so the creature shown at the end gets its
    // resting bar and can be swiped.
    std::shared_ptr<DisplayableInventory> bag = std::move(_inventory);
    // An exception while closing the bag is logged and goes no further, since the ranch would
    // otherwise be left without its bottom bar and buttons.
    try {
        if (bag) {
            bag->removeEventListener(DisplayableInventory::CLOSE, this, kTag);
            bag->cleanUp();
        }
    } catch (const std::exception& e) {
        eng::trace(std::string("ranch: closing the bag: ") + e.what());
    } catch (...) {
        eng::trace("ranch: closing the bag failed");
    }
    releaseLater(bag);
    restoreAfterPanel();
    // The view's own creature comes first, as the view was the bag's click target; _creature
    // serves when there is no view.
    CreaturePtr creature = SIDEVIEWREF ? SIDEVIEWREF->creatureData() : _creature;
    if (creature) showCreature(creature);
}

void RanchviewWithCreatures::onStatsClicked() {
    if (!_creature || !_sideView || statsOpen()) return;
    closePanelsBeforeOpening();
    _stats = std::make_unique<CreatureStats>(_holderSprite, _sideView,
                                             [this](const eng::TouchEvent&) { onCloseStatsScreen(); }, false);
}

void RanchviewWithCreatures::onCloseStatsScreen() {
    if (!_stats) return;
    CreaturePtr creature = _creature;
    // The name may have been edited on the stats screen. It is read before closeStats() empties
    // _stats, and showCreature() then writes it to the bottom bar.
    if (creature) creature->setName(_stats->creatureName());
    closeStats();
    restoreAfterPanel();
    if (creature) showCreature(creature);
}

void RanchviewWithCreatures::onTalentClicked() {
    if (!_creature || _talentScreen) return;
    closePanelsBeforeOpening();
    _talentScreen = std::make_unique<TalentScreen>(_holderSprite, _creature,
                                                   [this](const eng::TouchEvent&) { onCloseTalentScreen(); });
}

void RanchviewWithCreatures::onCloseTalentScreen() {
    // A local copy, because showCreature() resets _creature before it uses its argument.
    CreaturePtr creature = _creature;
    closeTalentScreen();
    restoreAfterPanel();
    if (creature) showCreature(creature);
}

void RanchviewWithCreatures::onTick() {
    // This looks at the player's whole roster, so creatures that are not on display wake on time
    // too, even with a screen open over the ranch.
    if (PlayerData::ref) PlayerData::ref->unrestRestedCreatures();
}

void RanchviewWithCreatures::cleanUp() {
    if (!_middleCleaned) {
        _middleCleaned = true;
        // Touches are cut off first, so that none reaches a half-removed view.
        if (auto* e = eng::Engine::current()) e->onStageTouch().removeOwner(this);
        _swiping = false;
        cleanInstaHealThings();
        SIDEVIEWREF.reset();
        cleanCreatureOnDisplay();
        closeTalentScreen();
        if (_inventory) {
            std::shared_ptr<DisplayableInventory> bag = std::move(_inventory);
            // The listener goes before the bag is cleaned up: a CLOSE event now would run
            // onInventoryClose() and show a creature on a closing ranch.
            bag->removeEventListener(DisplayableInventory::CLOSE, this, kTag);
            bag->cleanUp();
            releaseLater(bag);
        }
        TickTimer::removeSecondTicker(this, kTickTag);
    }
    RanchviewBase::cleanUp();
}
