/*
 * Drives the player's panel through a cycle of open and hidden phases. A tap on a move button
 * reaches onMoveSelected, which either opens a lesson or hides the bar through startMoveQueue, and
 * endMoveQueue opens it again. The action buttons work only between turns and while no wheel is
 * open, and to open the bag they also need the party and opponent given by
 * setPlayerEntityAndOpponent. Lessons form a chain in which each box or practice wheel calls back
 * to start the next step. The input flag, lesson box and warning are static, so they are shared
 * beyond one panel.
 */
#include "battles/inter/BattleBottom.h"

#include <algorithm>

#include "battles/BattleEngineBase.h"
#include "battles/BattleEngineWithEntities.h"
#include "battles/BattleEngineWithMoveQueue.h"
#include "battles/inter/BattleInterface.h"
#include "battles/inter/BattleMovesBar.h"
#include "battles/inter/CrystalTutorialWheel.h"
#include "battles/inter/CrystalWheel.h"
#include "battles/inter/HudTweens.h"
#include "battles/inter/PowerWheel.h"
#include "battles/teams/BattleEntity.h"
#include "battles/teams/BattleTeam.h"
#include "battles/teams/NPCBattleEntity.h"
#include "battles/teams/PlayerBattleEntity.h"
#include "creatureinfo/CreatureData.h"
#include "creatureinfo/sideview/SideviewCreature.h"
#include "engine/app/Engine.h"
#include "engine/tween/Easing.h"
#include "events/BattleEvent.h"
#include "inter/dialogs/BattleTutorialDialog.h"
#include "inter/kit/ForcedDialog.h"
#include "inventory/bag/DisplayableInventory.h"
#include "inventory/Item.h"
#include "inventory/ItemsManager.h"
#include "inventory/PlayerInventory.h"
#include "moves/MoveData.h"
#include "player/PlayerData.h"
#include "quests/QuestDB.h"
#include "utils/base/BattleState.h"
#include "utils/base/InitGame.h"
#include "utils/base/TickTimer.h"
#include "utils/base/TutorialManager.h"

bool BattleBottom::ALLOWINPUT = true;
std::shared_ptr<BattleTutorialDialog> BattleBottom::_tutorialDialog;
std::shared_ptr<ForcedDialog> BattleBottom::_fd;

namespace {
constexpr const char* kTag = "BattleBottom";
constexpr int PRACTICE_CRYSTAL = 34, TUTORIAL_BAIT = 58, CATCH_LESSON = 1014;
// The test in onCrystalClick is strictly greater: a player with 200 creatures may still try a
// catch, one with 201 is turned away.
constexpr int MAX_OWNED = 200;
// Room kept free at each side of the screen by a log line.
constexpr double LOG_MARGIN = 20;
// A log line wider than the screen is set smaller down to this scale, then on two lines this far apart.
constexpr double LOG_MIN_SCALE = 0.7;
constexpr double LOG_LINE_HEIGHT = 56;
// A log line shows fully for the hold, then fades out over the fade while it rises this far.
constexpr double LOG_HOLD_SECONDS = 0.2, LOG_FADE_SECONDS = 2, LOG_RISE = 50;

// Without a running engine the time is 0, so logEvent sees no time pass and its offset can only
// grow towards the cap.
double nowMs() {
    auto* e = eng::Engine::current();
    return e ? e->clock().frameTimeMs() : 0;
}
}  // namespace

void BattleBottom::onCloseDialog() {
    if (!_fd) return;
    // The static is emptied before cleanUp runs, so a call that comes back here meanwhile finds
    // nothing to close, and the local pointer keeps the dialog alive until cleanUp returns.
    auto d = std::move(_fd);
    _fd = nullptr;
    d->cleanUp();
}

void BattleBottom::closeTutorialDialog() {
    if (!_tutorialDialog) return;
    auto d = std::move(_tutorialDialog);
    _tutorialDialog = nullptr;
    d->cleanUp();
}

BattleBottom::BattleBottom(std::function<void()> aPowerWheelCallback, bool aWild)
    : _powerWheelCallback(std::move(aPowerWheelCallback)), _wild(aWild) {
    _bar = hud::picture("battlebottom");
    _bar->setPosition(0, BAR_Y);
    if (auto root = BattleEngineBase::stageRoot()) root->addChild(_bar);
    _movesBar = std::make_unique<BattleMovesBar>(
        _bar, [this](int aIndex, const std::shared_ptr<MoveData>&) { onMoveSelected(aIndex); }, 2);
    // The flag is static and cleanUp leaves it as it is, so a battle that ended during a turn
    // would otherwise hand a false value to the next panel.
    ALLOWINPUT = true;
    _crystal = addButton("interface_crystal", CRYSTAL_X, &BattleBottom::onCrystalClick);
    _bag = addButton("interface_inventory", BAG_X, &BattleBottom::onInventoryClick);
    _bait = addButton("interface_bait", BAIT_X, &BattleBottom::onBaitClick);
    _flee = addButton("interface_flee", FLEE_X, &BattleBottom::onEscapeClick);
    // Against a party that is not wild all three buttons are dimmed, but only flee loses its
    // listener. Crystal and bait still receive taps, and their handlers stop at the isWild check.
    if (!aWild) {
        for (auto& b : {_flee, _crystal, _bait}) b->alpha = 0.5;
        _flee->removeTouchListeners();
        _flee->touchable = false;
    }
    // The delayed endMoveQueue sets the bar's visibility from the party and starts the pulses if
    // they are due. The handle is dropped first because the call has already fired.
    _startCall = hud::later(this, 0.5, [this] {
        _startCall = nullptr;
        endMoveQueue();
    });
}

BattleBottom::~BattleBottom() { cleanUp(); }

// The buttons are children of the bar, so their places are relative to it: with the bar at 281, a
// y of -530 puts the row at -249 in the bar's parent.
eng::SpritePtr BattleBottom::addButton(const std::string& aPicture, double aX, void (BattleBottom::*aOnTap)()) {
    auto b = hud::picture(aPicture);
    b->setPosition(aX, ROW_Y);
    b->touchable = true;
    b->onTap().add(this, kTag, [this, aOnTap](const eng::TouchEvent&) { (this->*aOnTap)(); });
    _bar->addChild(b);
    return b;
}

void BattleBottom::setPlayerEntityAndOpponent(const std::shared_ptr<PlayerBattleEntity>& aPlayer,
                                              const std::shared_ptr<BattleTeam>& aOpponent, int aTutorial) {
    _opponent = aOpponent;
    _player = aPlayer;
    if (_player) {
        // Tutorial 5 is treated like an ordinary battle here: _tutorial stays 0, so the move
        // buttons start turns instead of opening lessons.
        if (aTutorial > 0 && aTutorial != 5) {
            if (_movesBar) _movesBar->doTutorial(aTutorial);
            _tutorial = aTutorial;
        }
        _player->addEventListener(BattleEvent::BATTLE_NEW_CREATURE, this, kTag,
                                  [this](const eng::Event& e) { onPlayerNewCreature(e); });
    } else {
        // With no party the panel uses the lesson menu of tutorial 1 whatever number came in, and
        // fleeing ends the battle without a roll.
        if (_movesBar) _movesBar->doTutorial(aTutorial);
        _tutorial = 1;
    }
}

void BattleBottom::onPlayerNewCreature(const eng::Event& aEvent) {
    auto view = aEvent.param("c").asObject<SideviewCreature>();
    // This must look at the outgoing creature before _currentCreature is replaced below: if it
    // fell to 0 hp, its replacement reopens the panel. It runs even when the event carries no
    // creature.
    if (_currentCreature && _currentCreature->hp() == 0) endMoveQueue();
    if (!view) return;
    if (_movesBar) _movesBar->setCreature(view->creatureData());
    _currentCreature = view->creatureData();
}

bool BattleBottom::wheelOpen() const { return PowerWheel::OPEN || CrystalWheel::OPEN; }

// ---- the move buttons and the tutorial menus ----

void BattleBottom::onMoveSelected(int aIndex) {
    closeTutorialDialog();
    // In the two lesson menus the buttons stand for topics, not moves, and the fourth one flees.
    // The return further down keeps a topic from starting a turn.
    if (_tutorial == 1 || _tutorial == 2) {
        if (aIndex == 3) return onEscapeClick();
        if (_tutorial == 1) {
            if (aIndex == 0) openLesson(1, &BattleBottom::onCloseTutorialDialog1);
            if (aIndex == 1) openLesson(3, &BattleBottom::onCloseTutorialDialog2);
            if (aIndex == 2) openLesson(4, &BattleBottom::onCloseTutorialDialog2);
        } else {
            if (aIndex == 0) {
                auto c = opponentCreature();
                // The opening lesson depends on the opponent: above half resistance it is 12, at
                // exactly half or below, or with no creature to read, it is 10.
                const bool high = c && c->creatureData() && c->creatureData()->getResistanceAsPercentage() > 0.5;
                openLesson(high ? 12 : 10, &BattleBottom::onCloseTutorialDialog1);
            }
            if (aIndex == 1) openLesson(15, &BattleBottom::onCloseTutorialDialog2);
            if (aIndex == 2) openLesson(20, &BattleBottom::onCloseTutorialDialog2);
        }
        return;
    }
    // The callback puts the status bars into their turn state; this panel then hides itself.
    if (_powerWheelCallback) _powerWheelCallback();
    startMoveQueue();
}

void BattleBottom::openLesson(int aLesson, void (BattleBottom::*aOnClose)(int)) {
    closeTutorialDialog();
    // The box holds a bare pointer to this panel, which is why cleanUp, also run by the
    // destructor, closes any open box.
    _tutorialDialog = std::make_shared<BattleTutorialDialog>(aLesson, [this, aOnClose](int aResult) {
        if (aOnClose) (this->*aOnClose)(aResult);
    });
}

// The box's result picks the next step: 10 leads to the practice catch, 32 goes straight to lesson
// 15, and any other value shows the power wheel.
void BattleBottom::onCloseTutorialDialog1(int aResult) {
    closeTutorialDialog();
    if (aResult == 10)
        startPracticeCatch();
    else if (aResult == 32)
        openLesson(15, &BattleBottom::onCloseTutorialDialog2);
    else
        startPowerDemonstration();
    if (_powerWheelCallback) _powerWheelCallback();
}

// Goes through the interface and not this panel's own endMoveQueue, so that the status bars leave
// their turn state too.
void BattleBottom::onCloseTutorialDialog2(int) {
    closeTutorialDialog();
    if (BattleInterface::REF) BattleInterface::REF->endMoveQueue();
}

void BattleBottom::onCatchResults(int) {
    closeTutorialDialog();
    endMoveQueue();
}

// Looks at the first party whether or not it is still alive, and gives its active creature.
std::shared_ptr<SideviewCreature> BattleBottom::opponentCreature() const {
    if (!_opponent || _opponent->entities.empty()) return nullptr;
    return _opponent->entities.front()->activeCreature();
}

// Skips beaten parties and gives the first creature in the list of the first living one, which
// need not be the active one. Bait and crystals are aimed at this creature.
std::shared_ptr<SideviewCreature> BattleBottom::firstOpponentOfLivingParty() const {
    if (!_opponent) return nullptr;
    auto alive = _opponent->aliveEntities();
    if (alive.empty() || alive.front()->creatures().empty()) return nullptr;
    return alive.front()->creatures().front();
}

void BattleBottom::startPowerDemonstration() {
    auto c = opponentCreature();
    if (!c || !c->creatureData() || c->creatureData()->getMoves().empty()) return;
    auto root = BattleEngineBase::stageRoot();
    _tutorialWheel = std::make_shared<PowerWheel>(
        c->creatureData(), c->creatureData()->getMoves().front(), 0, root,
        [this](const std::shared_ptr<MoveData>&, int, double, double) {
            // The wheel is calling from inside itself, so destroying it here would pull the object
            // out from under its own running code. It is cleaned up now but parked in _retired,
            // which endMoveQueue empties later.
            if (auto w = std::move(_tutorialWheel)) {
                _tutorialWheel = nullptr;
                w->cleanUp();
                _retired.push_back(w);
            }
            openLesson(2, &BattleBottom::onCloseTutorialDialog2);
        });
    _tutorialWheel->doTutorial();
}

// Hides the panel while the practice wheel is up. The wheel's three resulting figures go to lesson
// 11, and closing that lesson brings the panel back through onCatchResults.
void BattleBottom::startPracticeCatch() {
    auto c = opponentCreature();
    auto crystal = ItemsManager::ref ? ItemsManager::ref->getItem(PRACTICE_CRYSTAL) : nullptr;
    if (!c || !c->creatureData()) return;
    _practiceWheel = std::make_shared<CrystalTutorialWheel>(
        c->creatureData(), crystal, BattleEngineBase::stageRoot(),
        [this](const std::shared_ptr<Item>&, double aHealth, double aResistance, double aCrystal) {
            if (auto w = std::move(_practiceWheel)) {
                _practiceWheel = nullptr;
                w->cleanUp();
                _retired.push_back(w);
            }
            closeTutorialDialog();
            _tutorialDialog = std::make_shared<BattleTutorialDialog>(
                11, [this](int r) { onCatchResults(r); }, aHealth, aResistance, aCrystal);
        });
    startMoveQueue();
}

// ---- hiding and restoring ----

void BattleBottom::startMoveQueue() {
    TutorialManager::WANTED_CLICK = 0;
    onCloseDialog();
    // Closing the bag can switch the move buttons back on, so ALLOWINPUT is turned off after it,
    // not before.
    cleanCurrentInventory();
    removeFlashes();
    ALLOWINPUT = false;
    if (_bar) hud::fade(_bar, 0.1, 0);
}

void BattleBottom::endMoveQueue() {
    onCloseDialog();
    cleanCurrentInventory();
    // Wheels parked by their own callbacks are released here.
    _retired.clear();
    // After cleanUp the moves bar is gone, and a late call must end here without touching the
    // rest.
    if (!_movesBar) return;
    _movesBar->mouseEnabled(true);
    ALLOWINPUT = true;
    // Input is opened in either case, but the bar fades in only if the active creature can move;
    // otherwise it stays as it was. Without a party it is shown regardless.
    bool show = !_player;
    if (_player) {
        auto active = _player->activeCreature();
        show = active && active->creatureData() && active->creatureData()->canMove();
    }
    if (show && _bar) hud::fade(_bar, 0.3, 1);
    if (BattleEngineWithEntities::UNCAUGHTMONSTER) flashBait();
}

void BattleBottom::removeFlashes() {
    // The tween goes first, since its completion would start the other button's pulse and bring
    // the pictures back.
    hud::kill(_flashTween);
    _baitFlash = CleaningUtils::removeNodeAndDispose(_baitFlash, false);
    _crystalFlash = CleaningUtils::removeNodeAndDispose(_crystalFlash, false);
}

// Lays a copy of the button over it that grows to 1.5 times its size and fades out in one second.
// Its end starts flashCrystal, whose end starts this again, so the two alternate until
// removeFlashes kills the running tween.
void BattleBottom::flashBait() {
    if (!_bar || !_bait) return;
    removeFlashes();
    _baitFlash = hud::picture("interface_bait");
    _baitFlash->setPosition(_bait->x, _bait->y);
    _bar->addChild(_baitFlash);
    auto f = _baitFlash;
    _flashTween = hud::tween(f, 1,
                             {eng::nodeProp(f, eng::NodeProp::Alpha, 0), eng::nodeProp(f, eng::NodeProp::ScaleX, 1.5),
                              eng::nodeProp(f, eng::NodeProp::ScaleY, 1.5)},
                             eng::Ease::QuadOut, [this] { flashCrystal(); });
}

void BattleBottom::flashCrystal() {
    if (!_bar || !_crystal) return;
    removeFlashes();
    _crystalFlash = hud::picture("interface_crystal");
    _crystalFlash->setPosition(_crystal->x, _crystal->y);
    _bar->addChild(_crystalFlash);
    auto f = _crystalFlash;
    _flashTween = hud::tween(f, 1,
                             {eng::nodeProp(f, eng::NodeProp::Alpha, 0), eng::nodeProp(f, eng::NodeProp::ScaleX, 1.5),
                              eng::nodeProp(f, eng::NodeProp::ScaleY, 1.5)},
                             eng::Ease::QuadOut, [this] { flashBait(); });
}

// ---- the bag ----

void BattleBottom::cleanCurrentInventory() {
    if (!_inventory) return;
    auto bag = std::move(_inventory);
    _inventory = nullptr;
    // Listening stops before cleanUp so that a CLOSE event sent on the way out cannot re-enter
    // onInventoryClosed.
    bag->removeListenersOf(this);
    bag->cleanUp();
    // The move buttons were switched off when the bag opened. During a turn they stay off, and
    // endMoveQueue switches them on.
    if (!BattleEngineWithMoveQueue::MOVEQUEUEACTIVE && _movesBar) _movesBar->mouseEnabled(true);
}

void BattleBottom::onInventoryClosed() {
    TutorialManager::WANTED_CLICK = 0;
    onCloseDialog();
    cleanCurrentInventory();
}

// Callers close the previous bag first, because the field is simply overwritten here. Move buttons
// stay off until cleanCurrentInventory, so no move can be picked behind the bag.
void BattleBottom::openInventory(std::vector<std::int32_t> aUses, const std::shared_ptr<IItemConsumer>& aTarget) {
    if (_movesBar) _movesBar->mouseEnabled(false);
    _inventory = std::make_shared<DisplayableInventory>(std::move(aUses));
    _inventory->addEventListener(DisplayableInventory::CLOSE, this, kTag, [this](const eng::Event&) { onInventoryClosed(); });
    if (aTarget) _inventory->setClickTarget(aTarget);
    if (_player && _player->playerData() && _player->playerData()->myInventory())
        _inventory->playerInventory(_player->playerData()->myInventory().get());
}

void BattleBottom::onInventoryClick() {
    if (!TutorialManager::allowClick(TutorialManager::BUTTON_INVENTORY)) return;
    if (BattleEngineWithMoveQueue::MOVEQUEUEACTIVE || wheelOpen()) return;
    cleanCurrentInventory();
    // Items can be used only while exactly one opposing party is alive; with two or more, or none,
    // the tap merely closes an open bag.
    if (!_opponent || _opponent->playersAlive() != 1 || !_player) return;
    openInventory({1, 10, 11, 16}, _player->activeCreature());
}

void BattleBottom::onBaitClick() {
    if (wheelOpen()) return;
    // Taken before allowClick, so the steps below do not depend on what that call leaves in
    // WANTED_CLICK.
    const bool wanted = TutorialManager::WANTED_CLICK == TutorialManager::BUTTON_BAIT;
    if (!TutorialManager::allowClick(TutorialManager::BUTTON_BAIT)) return;
    if (BattleEngineWithMoveQueue::MOVEQUEUEACTIVE) return;
    cleanCurrentInventory();
    if (!_opponent || !_opponent->isWild() || _opponent->playersAlive() != 1 || !_player) return;
    auto bagOf = _player->playerData() ? _player->playerData()->myInventory() : nullptr;
    // A tutorial that waits for this tap would get stuck on an empty bag, so one bait is added
    // when there is none. This has to precede openInventory, which is handed the same inventory.
    if (wanted && bagOf && bagOf->getItemsWithUses({4}).empty()) bagOf->addItem(TUTORIAL_BAIT, 1, false, false);
    if (wanted) TutorialManager::WANTED_CLICK = TutorialManager::BUTTON_INVENTORY_ITEM;
    openInventory({4}, firstOpponentOfLivingParty());
    // An open lesson box is replaced by lesson 16, which has no close callback and so starts no
    // further step.
    if (_tutorialDialog) {
        closeTutorialDialog();
        _tutorialDialog = std::make_shared<BattleTutorialDialog>(16, nullptr);
    }
}

void BattleBottom::onCrystalClick() {
    if (!TutorialManager::allowClick(TutorialManager::BUTTON_CRYSTAL)) return;
    if (wheelOpen() || BattleEngineWithMoveQueue::MOVEQUEUEACTIVE) return;
    auto player = _player ? _player->playerData() : PlayerData::ref;
    if (player && player->creatureCount() > MAX_OWNED) {
        CreatureDataRestable::PostMessage("Release monsters before trying to catch more!");
        return;
    }
    cleanCurrentInventory();
    // A catch also needs free space at the home ranch, checked before the bag opens.
    if (!_opponent || !_opponent->isWild() || !_player || _opponent->playersAlive() != 1 || !player ||
        !player->findHomeRanchSpace())
        return;
    openInventory({13}, firstOpponentOfLivingParty());
    auto c = opponentCreature();
    if (!c || !c->creatureData() || _fd) return;
    // The warning comes on top of the bag and does not block the attempt. A resistance of exactly
    // 0.5 gives none, and the _fd check above keeps a second warning from opening.
    if (c->creatureData()->getResistanceAsPercentage() > 0.5) {
        _fd = std::make_shared<ForcedDialog>(
            "High Resistance Level",
            c->creatureData()->name() +
                "'s resistance is still very high and you will have a hard time catching this Zenthi Monster "
                "without a Mega Crystal. Weaken the Monster and use Baits to lower resistance",
            nullptr, [](const ForcedDialog::CloseValue&) { onCloseDialog(); }, 2);
    }
}

void BattleBottom::onEscapeClick() {
    if (wheelOpen()) return;
    if (!TutorialManager::allowClick(TutorialManager::BUTTON_ESCAPE)) return;
    if (_inventory || BattleEngineWithMoveQueue::MOVEQUEUEACTIVE) return;
    if (!_player) {
        BattleEvent out(BattleEvent::BATTLE_ESCAPE);
        dispatchEvent(out);
        return;
    }
    if (!_opponent || !_opponent->isWild()) return;
    auto mine = _player->activeCreature();
    if (!mine || !mine->creatureData()) return;
    auto record = mine->creatureData();
    // A creature that is resting or already has a future move set cannot flee.
    if (record->resting() != 0 || record->futureMove() != -1) return;
    int theirLevel = 0;
    for (auto& party : _opponent->aliveEntities())
        if (party->activeCreature() && party->activeCreature()->creatureData()) {
            theirLevel = party->activeCreature()->creatureData()->level();
            break;
        }
    // An equal or higher level gets away without a roll. Level 10 against 12 needs a roll above
    // 0.5, so 0.5 itself fails. If no living party has an active creature, theirLevel stays 0 and
    // any level from 0 up succeeds.
    const bool escaped = record->level() >= theirLevel || BattleState::getRandom("escape") > 0.5;
    if (!escaped) {
        logEvent("Couldn't Escape!");
        record->setMove(-2);
        return;
    }
    // In the second tutorial a successful escape also counts as finishing the lesson: the quest is
    // added first and then marked complete.
    if (_tutorial == 2 && QuestDB::REF && PlayerData::ref) {
        if (auto quest = QuestDB::REF->getQuestByID(CATCH_LESSON)) {
            PlayerData::ref->addQuest(quest, true, false);
            PlayerData::ref->setQuestComplete(quest, TickTimer::time(), true);
        }
    }
    BattleEvent out(BattleEvent::BATTLE_ESCAPE);
    dispatchEvent(out);
}

// ---- the log ----

void BattleBottom::logEvent(const std::string& aText) {
    // The text is kept even when there is no stage to draw it on, so lines() holds the whole log.
    _lines.push_back(aText);
    const double now = nowMs();
    // _logOffset is the stack's height in milliseconds, 20 to a unit, and drains as time passes. A
    // line at offset 0 starts at y -150; if it stays there, the next offset is 1000, or -100 for a
    // line logged at once and -120 for one 400 ms later.
    _logOffset -= static_cast<int>(now - _lastLogTime);
    _logOffset = std::clamp(_logOffset, 0, 9000);
    _lastLogTime = now;
    auto root = BattleEngineBase::stageRoot();
    auto text = AssetCreator::CreateTextureTextStandard(0, _logOffset / 20 - 150, 2, false, aText);
    if (text && root) {
        // Centred on the screen; a line wider than the screen (less its margins) is set smaller or on two lines.
        const double room = InitGame::visibleWidth() - 2 * LOG_MARGIN;
        if (room > 0) text->fit(aText, room, 2 * LOG_LINE_HEIGHT, 1, LOG_MIN_SCALE, LOG_LINE_HEIGHT);
        text->x = -text->textWidth() * text->scaleX / 2;
        // A line arriving while the ones before it still show goes below them, not over them; the
        // stack never runs off the bottom of the screen. A line above that is already rising slows
        // down as it fades, while the new one starts its rise at full speed: the new one is set
        // lower by as much as it would gain on the other before that one has gone.
        double below = text->y;
        // The list holds weak references, so lines whose fade has ended are dropped here and no
        // longer push new ones down.
        std::erase_if(_logTexts, [](const LogLine& l) { return !l.text.lock() || !l.text.lock()->parent(); });
        for (const auto& l : _logTexts) {
            auto shown = l.text.lock();
            if (!shown) continue;
            double gain = 0;
            // For an older line one second into its rise, QuadOut has covered 0.75 of the 50
            // units, leaving 12.5. When it ends, the new line will be 0.8 seconds into its own
            // run, having risen 0.64 of 50, or 32. The new line is therefore set 19.5 units lower.
            if (auto rise = l.rise.lock(); rise && rise->time() > 0) {
                const double done = std::min(1.0, rise->time() / LOG_FADE_SECONDS);
                const double left = LOG_RISE * (1 - eng::applyEase(eng::Ease::QuadOut, done));
                const double mine = std::clamp((LOG_FADE_SECONDS - rise->time() - LOG_HOLD_SECONDS) / LOG_FADE_SECONDS, 0.0, 1.0);
                gain = std::max(0.0, LOG_RISE * eng::applyEase(eng::Ease::QuadOut, mine) - left);
            }
            below = std::max(below, shown->y + shown->localBounds().h * shown->scaleY + gain);
        }
        const double height = text->textHeight() * text->scaleY;
        text->y = std::min(below, InitGame::screenBottom() - height);
        // Turns the final place back into milliseconds, so that the next line starts from where
        // this one really went: y -80 gives 1400. The lower bound keeps the offset from shrinking
        // when the screen bottom pushed the line up.
        _logOffset = std::clamp(static_cast<int>((text->y + 150) * 20), _logOffset, 9000);
        text->cameraGroup = 2;
        root->addChild(text);
        // The completion callback holds the text and takes it off the stage once it has faded.
        auto tw = hud::tween(text, LOG_FADE_SECONDS,
                             {eng::nodeProp(text, eng::NodeProp::Alpha, 0),
                              eng::nodeProp(text, eng::NodeProp::Y, text->y - LOG_RISE)},
                             eng::Ease::QuadOut, [text] { CleaningUtils::removeNodeAndDisposeText(text); });
        if (tw) tw->delay(LOG_HOLD_SECONDS);
        _logTexts.push_back({text, tw});
    }
    // This may pass 9000; the clamp at the next call brings it back.
    _logOffset += 1000;
}

// Runs again from the destructor after an explicit call, so each step has to cope with fields that
// are already empty.
void BattleBottom::cleanUp() {
    onCloseDialog();
    closeTutorialDialog();
    cleanCurrentInventory();
    removeFlashes();
    // A pending opening call would otherwise reach a panel that has been taken apart.
    hud::kill(_startCall);
    CreatureTweens::manager().killTweensOf(this);
    _currentCreature = nullptr;
    _powerWheelCallback = nullptr;
    if (_player) _player->removeListenersOf(this);
    _player = nullptr;
    _opponent = nullptr;
    for (auto& w : {_tutorialWheel}) if (w) w->cleanUp();
    _tutorialWheel = nullptr;
    if (_practiceWheel) _practiceWheel->cleanUp();
    _practiceWheel = nullptr;
    if (_bar) hud::stop(_bar);
    for (auto* b : {&_crystal, &_bag, &_bait, &_flee}) {
        if (*b) (*b)->removeTouchListeners();
        *b = CleaningUtils::removeNodeAndDispose(*b, false);
    }
    // The moves bar was built on _bar, so it is taken down before the picture itself.
    if (_movesBar) _movesBar->cleanUp();
    _movesBar.reset();
    _bar = CleaningUtils::removeNodeAndDispose(_bar, false);
}
