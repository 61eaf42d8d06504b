/*
 * Builds a row of up to four buttons, either from a creature's moves or from a fixed tutorial
 * menu, and turns a tap into a callback, a chosen move or both. setCreature drops the old row and
 * its listeners, then builds the new one unless the tutorial flag is set. A tap passes the input
 * checks in onMove and goes on to onSetMove, which in battle mode sets the move on the creature
 * directly or through a PowerWheel. cleanUp, which the destructor also runs, detaches the
 * listeners and closes an open wheel.
 */
#include "battles/inter/BattleMovesBar.h"

#include "battles/inter/BattleBottom.h"
#include "battles/inter/HudTweens.h"
#include "battles/inter/PowerWheel.h"
#include "creatureinfo/CreatureData.h"
#include "engine/core/Log.h"
#include "events/CreatureEvent.h"
#include "inter/kit/PlainButton.h"
#include "library/MoveLibraryData.h"
#include "moves/MoveData.h"
#include "utils/base/BattleState.h"
#include "utils/save/GameStateUtility.h"
#include "utils/base/TutorialManager.h"

namespace {
constexpr const char* kTag = "BattleMovesBar";
const char* const kMenus[2][4] = {{"MOVES", "POTIONS", "SWAP CREATURES", "LEAVE TUTORIAL"},
                                  {"CRYSTALS", "BAIT", "STATUS EFFECTS", "LEAVE TUTORIAL"}};
}  // namespace

BattleMovesBar::BattleMovesBar(const eng::NodePtr& aParent, OnMoveSelected aOnMoveSelected, int aCameraNumber)
    : _parent(aParent), _onMoveSelected(std::move(aOnMoveSelected)), _battleMode(aCameraNumber == 2) {
    // Camera number 2 puts the row at y 2 under its parent, any other number at 280.
    _defaultY = _battleMode ? 2 : 280;
}

BattleMovesBar::~BattleMovesBar() { cleanUp(); }

void BattleMovesBar::clearButtons() {
    for (auto& b : _buttons) b->cleanUp();
    _buttons.clear();
}

// The listeners capture this bar, so they must come off before the creature pointer is dropped:
// the creature may outlive the bar. Clearing _hasList lets mouseEnabled see that a tutorial menu
// has to be built again.
void BattleMovesBar::cleanCurrentCreature() {
    if (_creature) _creature->removeListenersOf(this);
    clearButtons();
    _hasList = false;
    _creature = nullptr;
}

void BattleMovesBar::setCreature(const std::shared_ptr<CreatureData>& aCreature) {
    cleanCurrentCreature();
    if (!aCreature) return;
    _creature = aCreature;
    // A strong pointer held by the creature's own listener would keep the creature alive as long
    // as the listener stays.
    std::weak_ptr<CreatureData> weak = aCreature;
    auto again = [this, weak](const eng::Event&) {
        if (auto c = weak.lock()) setCreature(c);
    };
    aCreature->addEventlistener(CreatureEvent::CREATURE_CHANGE, this, kTag, again);
    aCreature->addEventlistener(CreatureEvent::CREATURE_LEARNT_MOVE, this, kTag, again);
    // During a tutorial the row stays empty here; the next mouseEnabled call brings the menu back.
    if (!tutorial) displayMovesForCreature();
}

void BattleMovesBar::displayMovesForCreature() {
    auto parent = _parent.lock();
    _hasList = true;
    if (!_creature || !parent) return;
    const auto& moves = _creature->getMoves();
    for (int i = 0; i < MAX_MOVES && i < static_cast<int>(moves.size()); ++i) {
        // An empty slot gets no button but keeps its place. With moves in slots 0 and 2 the
        // buttons stand at x -360 and 110, and _buttons has two entries, so a position in _buttons
        // is not a move index.
        if (!moves[i]) continue;
        auto b = std::make_shared<PlainButton>(hud::upper(moves[i]->name()));
        b->parent(parent);
        b->x(buttonX(i));
        b->y(_defaultY);
        b->scaleY(0.85);
        b->moveIndex(i);
        b->mouseClick([this, i](const eng::TouchEvent&) { onMove(i); });
        if (_battleMode && !usable(i)) b->node()->alpha = DIMMED_ALPHA;
        _buttons.push_back(b);
    }
}

bool BattleMovesBar::usable(int aIndex) const {
    if (!_creature) return false;
    const auto& moves = _creature->getMoves();
    return aIndex >= 0 && aIndex < static_cast<int>(moves.size()) && moves[aIndex] && moves[aIndex]->pp > 0;
}

void BattleMovesBar::doTutorial(int aTutorial) {
    tutorial = true;
    _tutorialNumber = aTutorial;
    clearButtons();
    _hasList = true;
    auto parent = _parent.lock();
    // Only tutorials 1 and 2 have a menu, read from kMenus at aTutorial - 1; for another number
    // the row stays empty.
    if (!parent || (aTutorial != 1 && aTutorial != 2)) return;
    for (int i = 0; i < 4; ++i) {
        auto b = std::make_shared<PlainButton>(kMenus[aTutorial - 1][i]);
        b->parent(parent);
        b->x(buttonX(i));
        b->y(_defaultY);
        b->moveIndex(i);
        b->mouseClick([this, i](const eng::TouchEvent&) { onMove(i); });
        _buttons.push_back(b);
    }
}

void BattleMovesBar::mouseEnabled(bool aOn) {
    if (!_hasList) {
        if (tutorial) doTutorial(_tutorialNumber);
        return;
    }
    if (tutorial && _buttons.empty() && _creature) {
        // A creature change emptied the menu: bring it back.
        doTutorial(_tutorialNumber);
    }
    for (auto& b : _buttons)
        if (auto hit = b->hitArea()) hit->touchable = aOn;
}

// In battle mode the callback runs first, with the index and no move. A tutorial tap ends there,
// so it never sets a move on the creature.
void BattleMovesBar::onMove(int aIndex) {
    if (!TutorialManager::allowClick(TutorialManager::BUTTON_MOVE)) return;
    if (_battleMode && !BattleBottom::ALLOWINPUT) return;
    // A move with no uses left is drawn dimmed and takes no tap: the bar stays up for another.
    if (_battleMode && !tutorial && !usable(aIndex)) return;
    // Copies: the callback may rebuild or clean up this bar.
    if (_battleMode) {
        auto cb = _onMoveSelected;
        if (cb) cb(aIndex, nullptr);
        if (tutorial) return;
    }
    // A failure while setting the move is logged and goes no further than this tap.
    try {
        onSetMove(aIndex);
    } catch (const std::exception& e) {
        eng::trace(std::string("Move not set: ") + e.what());
    }
}

void BattleMovesBar::onSetMove(int aIndex) {
    // An open wheel blocks further taps, so two wheels cannot be open at once.
    if (_wheel || !_creature) return;
    // The previous wheel has long returned from its own call, so it can be released now.
    _doneWheel = nullptr;
    auto& moves = _creature->getMoves();
    if (aIndex < 0 || aIndex >= static_cast<int>(moves.size()) || !moves[aIndex]) return;
    auto move = moves[aIndex];
    if (!_battleMode) {
        auto cb = _onMoveSelected;
        if (cb) cb(aIndex, move);
        return;
    }
    auto creature = _creature;
    const int libraryPower = move->ref() ? move->ref()->power : 0;
    // A move without library power, or without a library record, skips the wheel and is set with
    // power 1 and accuracy 0.95.
    if (libraryPower == 0) {
        creature->setMove(aIndex, false, 1, 0.95);
        return;
    }
    if (GameStateUtility::powerwheel()) {
        auto parent = _parent.lock();
        eng::NodePtr root = parent && parent->parentPtr() ? parent->parentPtr() : parent;
        _wheel = std::make_shared<PowerWheel>(
            creature, move, aIndex, root,
            [this, creature](const std::shared_ptr<MoveData>&, int aMoveIndex, double aPower, double aAccuracy) {
                // The wheel is still inside its own call: keep it alive until the next tap.
                _doneWheel = std::move(_wheel);
                _wheel = nullptr;
                // This is the creature the wheel was opened for, even if the bar has since moved
                // on to another.
                creature->setMove(aMoveIndex, false, aPower, aAccuracy);
            });
        return;
    }
    // Without the wheel the power is fixed and the accuracy is rolled: a roll of 0.4 gives 0.75 +
    // 0.1 = 0.85.
    creature->setMove(aIndex, false, 0.8, 0.75 + BattleState::getRandom("nowheel") / 4);
}

void BattleMovesBar::cleanUp() {
    cleanCurrentCreature();
    _onMoveSelected = nullptr;
    if (_wheel) {
        // The member is emptied before the wheel is cleaned up, so anything that calls back
        // meanwhile finds no open wheel.
        auto w = std::move(_wheel);
        _wheel = nullptr;
        w->cleanUp();
    }
    _doneWheel = nullptr;
}
