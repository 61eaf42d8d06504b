/*
 * Takes a creature through one learning step, from opening to callback. open builds the window and
 * calls start, which puts up the title and buttons and sends the creature aside; its arrival
 * starts a loop of animation, one-second pause and animation again. onForget teaches the move into
 * the chosen slot and switches to the confirm screen, while onReadyClose stops the loop, sends the
 * creature home and reports back. _active, _closing and _choosing decide which of these may act,
 * and the delayed calls that return to the window hold it weakly, so they do nothing once it is
 * gone.
 */
#include "battles/inter/LearnMoveWindow.h"

#include "battles/inter/HudTweens.h"
#include "creatureinfo/CreatureData.h"
#include "creatureinfo/sideview/SideviewCreature.h"
#include "inter/kit/CreatureInfoSprite.h"
#include "inter/kit/PlainButton.h"
#include "library/CreatureLibraryData.h"
#include "library/MoveLibraryData.h"
#include "library/MovesLibrary.h"
#include "moves/MoveData.h"

LearnMoveWindow::LearnMoveWindow(std::shared_ptr<SideviewCreature> aCreature, std::function<void(int)> aCallback, int aIndex)
    : _creature(std::move(aCreature)), _callback(std::move(aCallback)), _index(aIndex) {}

std::shared_ptr<LearnMoveWindow> LearnMoveWindow::open(std::shared_ptr<SideviewCreature> aCreature,
                                                       std::function<void(int)> aCallback, int aIndex) {
    auto w = std::make_shared<LearnMoveWindow>(std::move(aCreature), std::move(aCallback), aIndex);
    // start takes weak_from_this, which is empty until a shared_ptr owns the window, so it cannot
    // run from the constructor.
    w->start();
    return w;
}

LearnMoveWindow::~LearnMoveWindow() {
    _callback = nullptr;
    cleanUp();
}

void LearnMoveWindow::start() {
    auto record = _creature ? _creature->creatureData() : nullptr;
    if (record && MovesLibrary::ref && record->learnThisMove != 0) _move = MovesLibrary::ref->getMove(record->learnThisMove);
    auto root = BattleEngineBase::stageRoot();
    std::weak_ptr<LearnMoveWindow> weak = weak_from_this();
    if (_creature && _creature->display()) {
        auto d = _creature->display();
        // The home position is read before the tween below moves the display; onReadyClose tweens
        // back to it.
        _startX = d->x;
        _startY = d->y;
        auto t = hud::tween(d, 0.5,
                            {eng::nodeProp(d, eng::NodeProp::X, -320), eng::nodeProp(d, eng::NodeProp::Y, 160),
                             eng::nodeProp(d, eng::NodeProp::Alpha, 1)},
                            eng::Ease::QuadOut, [weak] {
                                if (auto w = weak.lock()) w->readyToPerformMove();
                            });
        if (t) t->delay(1);
    }
    const std::string moveName = _move ? hud::upper(_move->name) : "";
    _title = hud::centred(AssetCreator::CreateCenteredFlashTextWhiteGlow(0, -220, 2, root, static_cast<int>(640 * InitGame::RESCALE),
                                                            "", 64));
    hud::setWrappedTitle(_title, "TRYING TO LEARN\n" + moveName);
    if (_title) {
        _title->setScale(InitGame::RESCALE_REVERSE);
        _title->cameraGroup = 2;
    }
    _close = std::make_shared<PlainButton>("DON'T LEARN");
    if (root) _close->parent(root);
    _close->x(0);
    _close->y(260);
    const int known = record ? static_cast<int>(record->getMoves().size()) : 0;
    // Only a full set of four leads to a choice. Until onForget runs, nothing in the record has
    // changed, so closing now declines the move.
    if (record && known == 4) {
        _choosing = true;
        for (int i = 0; i < 4; ++i) {
            auto& m = record->getMoves()[i];
            auto b = std::make_shared<PlainButton>(m ? hud::upper(m->name()) : "");
            if (root) b->parent(root);
            // The four buttons stand at x -360, -125, 110 and 345; the close button then goes to
            // 345 too, below the last of them.
            b->x(-360 + 235 * i);
            b->y(200);
            b->scaleY(0.85);
            b->moveIndex(i);
            if (b->node()) b->node()->alpha = 0.5;
            b->mouseClick([this, i](const eng::TouchEvent&) { onForget(i); });
            _forget.push_back(b);
        }
        _close->x(345);
        _close->y(270);
        _prompt = hud::glowText(0, 140, root, 800, "CHOOSE A MOVE TO FORGET", 36);
    } else if (record && _move) {
        hud::setWrappedTitle(_title, "LEARNT " + moveName);
        // Slots count from 0, so the number of known moves is the first free slot: with three
        // known, the new move goes into slot 3.
        record->learnMove(_move->id, known);
        _close->text("OK!");
        _close->x(0);
        _close->y(270);
    }
    _close->mouseClick([this](const eng::TouchEvent&) { onReadyClose(); });
    if (record) {
        CreaturePanelData panel;
        _info = std::make_unique<CreatureInfoSprite>(&panel, root);
        if (_move) _info->setText(_move->description);
    }
    // Keyed by this, so killTweensOf(this) in onReadyClose and cleanUp stops it along with the
    // demonstration's pause.
    _activate = hud::later(this, 1, [weak] {
        if (auto w = weak.lock()) w->activateButtons();
    });
    if (_creature) {
        auto view = _creature;
        hud::later(this, 0.1, [view] {
            if (view->display()) view->alpha(1);
        });
    }
}

void LearnMoveWindow::activateButtons() {
    _activate = nullptr;
    _active = true;
    for (auto& b : _forget)
        if (b->node()) b->node()->alpha = 1;
}

// One round of the demonstration: when the animation ends, a delayed call one second later starts
// the next. _closing is tested both here and after the animation, since either can come due once
// closing has begun.
void LearnMoveWindow::readyToPerformMove() {
    if (_closing || !_creature || !_move) return;
    if (_close && _close->node() && _close->parent()) _close->parent()->addChild(_close->node());
    std::weak_ptr<LearnMoveWindow> weak = weak_from_this();
    _creature->doAnimationFromMoveData(_move, [weak] {
        auto w = weak.lock();
        if (!w || w->_closing) return;
        w->_demoRepeat = hud::later(w.get(), 1, [weak] {
            if (auto ww = weak.lock()) ww->readyToPerformMove();
        });
    });
}

void LearnMoveWindow::onForget(int aSlot) {
    // doConfirmScreen clears _choosing, so a second pick cannot overwrite another slot.
    if (!_active || _closing || !_choosing || !_creature || !_creature->creatureData() || !_move) return;
    _creature->creatureData()->learnMove(_move->id, aSlot);
    doConfirmScreen();
}

// The close button keeps its handler and only changes its caption and place, so "OK!" closes
// through onReadyClose just as declining does. The demonstration goes on meanwhile.
void LearnMoveWindow::doConfirmScreen() {
    _choosing = false;
    _prompt = CleaningUtils::removeNodeAndDisposeFlashText(_prompt);
    hud::setWrappedTitle(_title, "LEARNT " + (_move ? hud::upper(_move->name) : ""));
    if (_close) {
        _close->text("OK!");
        _close->x(0);
        _close->y(270);
    }
    for (auto& b : _forget) b->cleanUp();
    _forget.clear();
}

void LearnMoveWindow::removeButtons() {
    if (_close) _close->cleanUp();
    _close = nullptr;
    for (auto& b : _forget) b->cleanUp();
    _forget.clear();
    _prompt = CleaningUtils::removeNodeAndDisposeFlashText(_prompt);
    _title = CleaningUtils::removeNodeAndDisposeFlashText(_title);
}

void LearnMoveWindow::onReadyClose() {
    if (!_active || _closing) return;
    // Set before anything is torn down, so that a second tap or a late demonstration callback
    // turns back at its own check.
    _closing = true;
    hud::kill(_demoRepeat);
    CreatureTweens::manager().killTweensOf(this);
    if (_creature) _creature->killAnimation();
    removeButtons();
    if (_info) _info->cleanUp();
    _info.reset();
    // The closure owns the window until the creature is back, so the owner may drop its pointer
    // during the tween. The callback is moved out before it is called and so runs at most once.
    auto keep = shared_from_this();
    auto finish = [keep] {
        auto cb = std::move(keep->_callback);
        keep->_callback = nullptr;
        keep->_creature = nullptr;
        if (cb) cb(keep->_index);
    };
    auto d = _creature ? _creature->display() : nullptr;
    if (!d) return finish();
    hud::tween(d, 0.5, {eng::nodeProp(d, eng::NodeProp::X, _startX), eng::nodeProp(d, eng::NodeProp::Y, _startY)},
               eng::Ease::QuadOut, finish);
}

void LearnMoveWindow::cleanUp() {
    // Closed from outside: a closing tween still under way calls nobody back.
    _callback = nullptr;
    hud::kill(_demoRepeat);
    CreatureTweens::manager().killTweensOf(this);
    // During a closing, onReadyClose has already stopped the animation.
    if (_creature && !_closing) _creature->killAnimation();
    removeButtons();
    if (_info) _info->cleanUp();
    _info.reset();
}
