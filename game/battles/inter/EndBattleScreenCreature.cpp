/*
 * Brings one creature into its column, pays out its experience and follows up with an evolve or
 * learn-move window, a talents badge or a revive badge. The experience step needs both the end of
 * the intro tween and the owner's doStartXP call, which may come in either order. From there the
 * record's change events lead to onXPStepEnd, and either directly or through a window to complete,
 * which notifies the owner once. Listeners and tweens are keyed by the panel's own address and
 * capture it, so cleanUp has to run before the object goes; the destructor sees to that.
 */
#include "battles/inter/EndBattleScreenCreature.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "battles/BattleEngineBase.h"
#include "inter/kit/BarDisplay.h"
#include "battles/inter/CreatureEvolveWindow.h"
#include "battles/inter/HudTweens.h"
#include "battles/inter/LearnMoveWindow.h"
#include "creatureinfo/CreatureData.h"
#include "creatureinfo/sideview/SideviewCreature.h"
#include "engine/core/Log.h"
#include "events/CreatureEvent.h"
#include "inventory/Item.h"
#include "inventory/ItemsManager.h"
#include "inventory/PlayerInventory.h"
#include "player/PlayerData.h"

namespace {
// Given together with this when a listener is added and when it is removed, so both calls have to
// use the same tag.
constexpr const char* kTag = "EndBattleScreenCreature";
constexpr int REVIVE = 12;
constexpr double kCreatureY = 150;
// The health bar, and under it the experience bar, stand above the creature; the REVIVE badge hangs
// below both (the bar picture is 32 units tall before its scale).
constexpr double kHealthY = -60, kXPY = -30, kXPScaleY = 0.6, kBarHeight = 32, kReviveGap = 6;
constexpr double kTalentsY = -105;
constexpr double kBadgeGap = 6;
// The experience labels rise to just under the creature's feet (its picture stands on y 150), side
// by side when a boost adds the second, so that neither hides the creature.
constexpr double kLabelRise = 60;
// 150 + 50 = 200 is where the labels come to rest; they are created kLabelRise lower, at 260, and
// tween up from there.
constexpr double kLabelY = kCreatureY + 50;
constexpr double kLabelGap = 10;
}  // namespace

int EndBattleScreenCreature::recordedXP(int aCreatureId) {
    auto it = BattleEngineBase::XP_CHANGES.find(std::to_string(aCreatureId));
    if (it == BattleEngineBase::XP_CHANGES.end()) return 0;
    return static_cast<int>(std::trunc(it->second));
}

EndBattleScreenCreature::EndBattleScreenCreature(std::shared_ptr<SideviewCreature> aCreature, const eng::NodePtr& aParent,
                                                 int aX, int, Notice aOnCompleted, Notice aOnHideAll, Notice aOnShowAll,
                                                 bool aBattleWon)
    : _creature(std::move(aCreature)),
      _parent(aParent),
      _x(aX),
      _onCompleted(std::move(aOnCompleted)),
      _onHideAll(std::move(aOnHideAll)),
      _onShowAll(std::move(aOnShowAll)) {
    if (!_creature || !_creature->creatureData()) return;
    auto record = _creature->creatureData();
    if (aParent) _creature->parent(aParent);
    _health = std::make_unique<BarDisplay>();
    _health->parent(aParent);
    _health->setPosition(aX, kHealthY);
    _health->setScale(0.8, 1);
    _health->setFillSize(record->getHPAsPercentage());
    if (auto d = _creature->display()) {
        // The width is measured as drawn; fabs is needed because a mirrored display has a negative
        // scaleX. A picture 400 wide gets k = 0.75, and multiplying both scales by it keeps the
        // proportions and the mirroring.
        const double w = d->localBounds().w * std::fabs(d->scaleX);
        if (w > 300) {
            const double k = 300 / w;
            d->scaleX *= k;
            d->scaleY *= k;
        }
        // The callback captures this, which is why cleanUp kills a tween that is still running.
        _intro = hud::tween(d, 2,
                            {eng::nodeProp(d, eng::NodeProp::X, aX), eng::nodeProp(d, eng::NodeProp::Y, kCreatureY),
                             eng::nodeProp(d, eng::NodeProp::Alpha, 1)},
                            eng::Ease::QuartOut, [this] { onReadyToStart(); });
        if (_intro) _intro->delay(0.1);
    } else {
        // With no display there is no tween to call onReadyToStart, and doStartXP would wait for
        // ever if the intro did not count as done here.
        _introDone = true;
    }
    // Only a creature at exactly 0 hp after a win gets the badge. It is drawn at half alpha until
    // allowTalentsAndRevive makes it tappable.
    if (aBattleWon && record->hp() == 0) {
        auto item = ItemsManager::ref ? ItemsManager::ref->getItem(REVIVE) : nullptr;
        _reviveIcon = item ? item->makeSprite() : nullptr;
        // An item that is missing, or whose sprite has no texture, falls back to a stock picture,
        // so the lines below have an icon to work on.
        if (!_reviveIcon || !_reviveIcon->texture()) _reviveIcon = hud::picture("icon_coin");
        _reviveIcon->cameraGroup = 2;
        _reviveIcon->alpha = 0.5;
        if (aParent) aParent->addChild(_reviveIcon);
        _reviveText = hud::centred(AssetCreator::CreateCenteredFlashTextWhiteGlowLight(
            0, 0, 2, _reviveIcon, static_cast<int>(160 * InitGame::RESCALE), "REVIVE", 32, 4, 6));
        if (_reviveText) _reviveText->setScale(InitGame::RESCALE_REVERSE);
        // The badge's top, or its word's when that stands taller, just under the experience bar.
        double half = _reviveIcon->localBounds().h * _reviveIcon->scaleY / 2;
        if (_reviveText) half = std::max(half, _reviveText->fieldHeight() * InitGame::RESCALE_REVERSE / 2);
        // The fixed part is -30 + 32 * 0.6 / 2 + 6 = -14.4, the line the badge's top should touch.
        // With half = 20 the centre lands on 5.6, and a taller badge grows downwards instead of
        // into the bar.
        _reviveIcon->setPosition(aX, kXPY + kBarHeight * kXPScaleY / 2 + kReviveGap + half);
        // The badge follows the record and not the tap: each health change refills the bar, and
        // once resting() is 0 the listener takes itself off and the badge goes. A revive that does
        // not come through onReviveClick is therefore handled too, provided it raises this event.
        record->addEventlistener(CreatureEvent::CREATURE_HEALTH_CHANGE, this, kTag, [this](const eng::Event&) {
            auto r = _creature ? _creature->creatureData() : nullptr;
            if (!r) return;
            if (_health) _health->setFillSize(r->getHPAsPercentage());
            if (r->resting() == 0) {
                r->removeEventListener(CreatureEvent::CREATURE_HEALTH_CHANGE, this, kTag);
                removeRevive();
            }
        });
    }
}

EndBattleScreenCreature::~EndBattleScreenCreature() { cleanUp(); }

// _introDone has to be set before doStartXP is called, or that call would only put itself back
// into waiting.
void EndBattleScreenCreature::onReadyToStart() {
    _intro = nullptr;
    _introDone = true;
    if (_waiting) {
        _waiting = false;
        doStartXP();
    }
}

// A call during the intro is merely remembered in _waiting and repeated by onReadyToStart. Once
// started, further calls do nothing, so the experience cannot be added twice.
void EndBattleScreenCreature::doStartXP() {
    if (_cleaned || _xpStarted) return;
    if (!_introDone) {
        _waiting = true;
        return;
    }
    _xpStarted = true;
    auto record = _creature ? _creature->creatureData() : nullptr;
    // A panel without a record still reports completion, because the owner waits for it.
    if (!record) return complete();
    const int xp = recordedXP(record->id());
    auto parent = _parent.lock();
    if (xp > 0) {
        // Kept to recognise an addXP that did nothing. An unchanged total alone is not enough:
        // with FLAG_XP_CHANGING set the gain is still under way, and the listeners below wait for
        // its end. Without the flag they might never be called, so the step has to end here.
        const int before = record->xp();
        record->addXP(xp);
        if (record->xp() == before && !(record->flags() & CreatureDataBase::FLAG_XP_CHANGING)) {
            // Nothing to add (the end of the table): the step ends at once.
            if (record->getAvailableTalentPoints() > 0) showTalentsIcon();
            return complete();
        }
        // The second label exists only for a boost other than zero. Both labels start transparent
        // and are faded in by their tweens.
        if (record->boostedAmount != 0) {
            _boostLabel = hud::centred(AssetCreator::CreateCenteredFlashTextSolidGlow(
                _x, static_cast<int>(kLabelY + kLabelRise), 2, parent, static_cast<int>(200 * InitGame::RESCALE),
                "+" + std::to_string(record->boostedAmount) + "xp", 32, 0x000000, 0xFF0000));
            if (_boostLabel) {
                _boostLabel->setScale(InitGame::RESCALE_REVERSE);
                _boostLabel->alpha = 0;
            }
        }
        _xpBar = std::make_unique<BarDisplay>(0.8, 1, 5);
        _xpBar->parent(parent);
        _xpBar->setPosition(_x, kXPY);
        _xpBar->setScale(0.8, kXPScaleY);
        _xpBar->setFillSize(record->percentageToNext());
        record->addEventlistener(CreatureEvent::CREATURE_XP_CHANGE, this, kTag, [this](const eng::Event&) {
            if (_xpBar && _creature && _creature->creatureData()) _xpBar->setFillSize(_creature->creatureData()->percentageToNext());
        });
        // Status changes that arrive while the experience is still being counted are ignored; the
        // first one with the flag cleared ends the step.
        record->addEventlistener(CreatureEvent::CREATURE_STATUS_CHANGE, this, kTag, [this](const eng::Event&) {
            auto r = _creature ? _creature->creatureData() : nullptr;
            if (!r || (r->flags() & CreatureDataBase::FLAG_XP_CHANGING)) return;
            onXPStepEnd();
        });
        _xpLabel = hud::centred(AssetCreator::CreateCenteredFlashTextSolidGlow(
            _x, static_cast<int>(kLabelY + kLabelRise), 2, parent, static_cast<int>(200 * InitGame::RESCALE),
            "+" + std::to_string(xp) + "xp"));
        if (_xpLabel) {
            _xpLabel->setScale(InitGame::RESCALE_REVERSE);
            _xpLabel->alpha = 0;
        }
        // Needs both labels in place, since the position of each depends on the width of the
        // other.
        placeXPLabels();
        if (_xpLabel)
            hud::tween(_xpLabel, 0.9,
                       {eng::nodeProp(_xpLabel, eng::NodeProp::Y, kLabelY), eng::nodeProp(_xpLabel, eng::NodeProp::Alpha, 1)},
                       eng::Ease::QuartOut);
        if (_boostLabel) {
            // This handle is kept, because hideAllAssets has to be able to stop the tween midway.
            _boostTween = hud::tween(_boostLabel, 1.2,
                                     {eng::nodeProp(_boostLabel, eng::NodeProp::Y, kLabelY),
                                      eng::nodeProp(_boostLabel, eng::NodeProp::Alpha, 1)},
                                     eng::Ease::BounceOut);
            if (parent) parent->addChild(_boostLabel);
        }
    } else {
        // With nothing won the panel completes at once, so the owner's callback runs inside this
        // very call.
        if (record->getAvailableTalentPoints() > 0) showTalentsIcon();
        complete();
    }
    if (_reviveIcon && parent) parent->addChild(_reviveIcon);
}

// Centres the pair as one block on the column. With _x = 100, widths 60 and 40 and the gap of 10,
// the block is 110 wide and starts at 45; the label centres fall on 75 and 135. A single label
// gets no gap and ends up exactly on _x. Text widths are multiplied by RESCALE_REVERSE because the
// labels are drawn at that scale.
void EndBattleScreenCreature::placeXPLabels() {
    const double rr = InitGame::RESCALE_REVERSE;
    const double xpW = _xpLabel ? _xpLabel->textWidth() * rr : 0;
    const double boostW = _boostLabel ? _boostLabel->textWidth() * rr : 0;
    const double gap = _xpLabel && _boostLabel ? kLabelGap : 0;
    const double left = _x - (xpW + gap + boostW) / 2;
    if (_xpLabel) _xpLabel->x = left + xpW / 2;
    if (_boostLabel) _boostLabel->x = left + xpW + gap + boostW / 2;
}

// Both listeners come off first, so a status change raised while a window is open cannot start
// this step again. Evolving takes precedence over a new move: when both are pending, only the
// evolve window is opened here. With a window open, complete waits for onWindowClosed.
void EndBattleScreenCreature::onXPStepEnd() {
    auto record = _creature ? _creature->creatureData() : nullptr;
    if (!record) return;
    record->removeEventListener(CreatureEvent::CREATURE_XP_CHANGE, this, kTag);
    record->removeEventListener(CreatureEvent::CREATURE_STATUS_CHANGE, this, kTag);
    try {
        if (record->doEvolveCreature && !_window) {
            hideAllAssets();
            if (_onHideAll) _onHideAll();
            // The hiding above includes the creature itself, which has to stay visible with the
            // window.
            _creature->alpha(1);
            _window = CreatureEvolveWindow::open(_creature, [this](int) { onWindowClosed(); }, 1);
        } else if (record->learnThisMove != 0 && !_window) {
            hideAllAssets();
            if (_onHideAll) _onHideAll();
            _creature->alpha(1);
            _window = LearnMoveWindow::open(_creature, [this](int) { onWindowClosed(); }, 1);
        } else {
            if (record->getAvailableTalentPoints() > 0) showTalentsIcon();
            complete();
        }
    } catch (const std::exception& e) {
        eng::trace(std::string("End of experience step failed: ") + e.what());
    }
}

// Serves both windows. Their int result is ignored, so the step ends the same way whatever the
// player chose, and the hidden panels are back before the owner hears of completion.
void EndBattleScreenCreature::onWindowClosed() {
    // The window is still inside its own call: it is dropped by the clean-up, not here.
    if (_onShowAll) _onShowAll();
    complete();
}

// _finished guarantees a single notice however many paths lead here. The callback is copied
// because it may lead to cleanUp, which empties _onCompleted; without the copy the function would
// be destroyed while running.
void EndBattleScreenCreature::complete() {
    if (_finished) return;
    _finished = true;
    auto fn = _onCompleted;
    if (fn) fn();
}

// Does nothing when the icon already exists or the parent is gone, so callers need only check for
// free points. The icon stays half transparent until allowTalentsAndRevive.
void EndBattleScreenCreature::showTalentsIcon() {
    auto parent = _parent.lock();
    if (_talentsIcon || !parent) return;
    _talentsIcon = hud::picture("icon_talents");
    _talentsIcon->alpha = 0.5;
    parent->addChild(_talentsIcon);
    // 240 wide rather than 200: the words at size 22 fill 200 to its edges and lose their last
    // letter to the field's edge; longer still they would be set smaller.
    _talentsText = AssetCreator::CreateCenteredFlashTextWhiteGlowLight(0, 0, 2, _talentsIcon,
                                                                       static_cast<int>(240 * InitGame::RESCALE),
                                                                       "UNSPENT TALENTS", 22);
    if (_talentsText) {
        // Shrinking comes before the centring and before the width is measured below, since a
        // smaller size changes both.
        double room = AssetCreator::fieldRoom(_talentsText);
        AssetCreator::shrinkToFit(_talentsText, 22 * InitGame::RESCALE, room);
        hud::centred(_talentsText);
    }
    // The star and its words make one badge centred on the column, the words right of the star
    // (the words are wider than the star and would hide it).
    const double iconW = _talentsIcon->localBounds().w;
    double textW = 0;
    if (_talentsText) {
        _talentsText->setScale(InitGame::RESCALE_REVERSE);
        textW = _talentsText->textWidth() * InitGame::RESCALE_REVERSE;
        // The words are a child of the icon, so this x counts from the icon's centre.
        _talentsText->x = iconW / 2 + kBadgeGap + textW / 2;
    }
    // Example with _x = 100, an icon 40 wide and words 120 wide: the badge is 40 + 6 + 120 = 166
    // wide and starts at 17. The icon's centre is then 37, and the words, 86 further right, end at
    // 183, as far from 100 as the left edge.
    _talentsIcon->setPosition(_x - (iconW + kBadgeGap + textW) / 2 + iconW / 2, kTalentsY);
}

// Handles whichever of the two badges exists at the time of the call; one created later stays dim
// and untappable until this is called again.
void EndBattleScreenCreature::allowTalentsAndRevive() {
    for (auto* icon : {&_talentsIcon, &_reviveIcon}) {
        auto& n = *icon;
        if (!n) continue;
        n->alpha = 1;
        n->touchable = true;
        if (icon == &_talentsIcon && _talentsText) _talentsText->touchable = true;  // the words are part of it
        // Drops the handler of an earlier call, as otherwise one tap would run the click twice.
        n->removeTouchListeners();
        const bool talents = icon == &_talentsIcon;
        n->onTap().add(this, kTag, [this, talents](const eng::TouchEvent&) {
            if (talents)
                onTalentsClick();
            else
                onReviveClick();
        });
    }
}

// Hides everything but this creature, slides it to x 0 and opens the talent screen through the
// hook after 0.2 seconds. showAllAssets later puts the creature back on its column.
void EndBattleScreenCreature::onTalentsClick() {
    if (_talentScreen || !_creature) return;
    if (_onHideAll) _onHideAll();
    _creature->alpha(1);
    if (auto d = _creature->display()) {
        auto t = hud::tween(d, 0.2, {eng::nodeProp(d, eng::NodeProp::X, 0)});
        if (t) t->delay(0.1);
    }
    hud::later(this, 0.2, [this] {
        auto& open = BattleScreenServices::hooks().openTalentScreen;
        auto record = _creature ? _creature->creatureData() : nullptr;
        // With no screen to open, the hidden panels must be brought back here, since no closing
        // callback will do it.
        if (!open || !record) {
            if (_onShowAll) _onShowAll();
            return;
        }
        _talentScreen = open(_parent.lock(), record, [this] {
            if (_onShowAll) _onShowAll();
            // Moving the pointer into a local keeps the screen alive during its cleanUp, while the
            // member is already empty.
            if (auto s = std::move(_talentScreen)) s->cleanUp();
            _talentScreen = nullptr;
            auto r = _creature ? _creature->creatureData() : nullptr;
            // The badge stays for as long as points are left, so the player can come back to spend
            // them.
            if (r && r->getAvailableTalentPoints() <= 0) {
                _talentsText = CleaningUtils::removeNodeAndDisposeFlashText(_talentsText);
                _talentsIcon = CleaningUtils::removeNodeAndDispose(_talentsIcon, false);
            }
        });
    });
}

// With the item in the bag it is used on the creature at once; with none, the store hook is called
// if one is set. The return inside the branch keeps a refused item from opening the store.
void EndBattleScreenCreature::onReviveClick() {
    auto player = PlayerData::ref;
    if (!player || !_creature || !_reviveIcon) return;
    if (player->hasItem(REVIVE) > 0) {
        auto item = ItemsManager::ref ? ItemsManager::ref->getItem(REVIVE) : nullptr;
        auto bag = player->myInventory();
        // The battle is over: a move chosen in its last turn no longer holds the creature back
        // from an item, as on the ranch or in the bag.
        _creature->initForNextTurn();
        if (auto record = _creature->creatureData()) record->setMove(-1, false, 1, 1);
        if (item && _creature->consumeItem(item, bag.get())) {
            // The item is taken from the bag only after the creature has accepted it, so a refusal
            // costs nothing.
            if (bag) bag->consumeItem(REVIVE, 1);
            auto name = _creature->creatureData() ? _creature->creatureData()->name() : "";
            removeRevive();
            CreatureDataRestable::PostMessage(name + " has been Revived!");
        }
        return;
    }
    if (auto& store = BattleScreenServices::hooks().openReviveStore) store();
}

// The word is a child of the icon and is disposed of first. Also called from cleanUp when there
// never was a badge.
void EndBattleScreenCreature::removeRevive() {
    _reviveText = CleaningUtils::removeNodeAndDisposeFlashText(_reviveText);
    if (_reviveIcon) _reviveIcon->removeTouchListeners();
    _reviveIcon = CleaningUtils::removeNodeAndDispose(_reviveIcon, false);
}

void EndBattleScreenCreature::showAllAssets() {
    for (const eng::NodePtr& n : std::vector<eng::NodePtr>{_xpLabel, _boostLabel, _talentsIcon, _reviveIcon})
        if (n) n->alpha = 1;
    if (_health) _health->alpha(1);
    if (_xpBar) _xpBar->alpha(1);
    if (_creature) {
        _creature->alpha(1);
        // Undoes the slide to x 0 made for the talent screen.
        _creature->x(_x);
    }
}

void EndBattleScreenCreature::hideAllAssets() {
    // A running tween would go on raising the label's alpha and make it visible again. Once killed
    // it cannot finish the rise either, so the label is set to its final height for the next
    // showAllAssets.
    if (_boostTween && _boostLabel) {
        hud::kill(_boostTween);
        _boostLabel->y = kLabelY;
    }
    for (const eng::NodePtr& n : std::vector<eng::NodePtr>{_xpLabel, _boostLabel, _talentsIcon, _reviveIcon})
        if (n) n->alpha = 0;
    if (_health) _health->alpha(0);
    if (_xpBar) _xpBar->alpha(0);
    if (_creature) _creature->alpha(0);
}

// Shares _xpStarted with doStartXP, so whichever comes first pays and the other does nothing.
// cleanUp does not pay outstanding experience, so the owner has to call this before it.
void EndBattleScreenCreature::applyPendingXP() {
    if (_xpStarted || !_creature || !_creature->creatureData()) return;
    _xpStarted = true;
    const int xp = recordedXP(_creature->creatureData()->id());
    if (xp > 0) _creature->creatureData()->addXP(xp);
}

// Runs once; later calls, including the destructor's, return at once. Events and windows are shut
// down first, then tweens, then the nodes those tweens write to, and the record and creature come
// last.
void EndBattleScreenCreature::cleanUp() {
    if (_cleaned) return;
    _cleaned = true;
    auto record = _creature ? _creature->creatureData() : nullptr;
    try {
        if (record) record->removeEventListener(CreatureEvent::CREATURE_HEALTH_CHANGE, this, kTag);
        removeRevive();
    } catch (const std::exception&) {
    }
    if (_talentScreen) _talentScreen->cleanUp();
    _talentScreen = nullptr;
    if (_window) _window->cleanUp();
    _window = nullptr;
    CreatureTweens::manager().killTweensOf(this);
    hud::kill(_intro);
    hud::kill(_boostTween);
    _xpLabel = CleaningUtils::removeNodeAndDisposeFlashText(_xpLabel);
    _boostLabel = CleaningUtils::removeNodeAndDisposeFlashText(_boostLabel);
    if (_xpBar) _xpBar->cleanUp();
    if (_health) _health->cleanUp();
    _talentsText = CleaningUtils::removeNodeAndDisposeFlashText(_talentsText);
    _talentsIcon = CleaningUtils::removeNodeAndDispose(_talentsIcon, false);
    if (record) {
        // All remaining listeners go before battleComplete, so that no event it may raise reaches
        // a panel already taken apart.
        record->removeListenersOf(this);
        record->battleComplete();
    }
    if (_creature) _creature->cleanUp(true);
    // Releases whatever the callbacks captured; a late call to complete then finds nothing to
    // notify.
    _onCompleted = _onHideAll = _onShowAll = nullptr;
}
