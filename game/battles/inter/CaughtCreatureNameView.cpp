/*
 * Shows a creature's details on a given background: its species text, an editable name and the
 * MOVES and CLOSE buttons. MOVES swaps the details box for a BattleMovesBar, and while that bar is
 * open either button just returns to the details. Otherwise CLOSE calls the closed callback and
 * nothing more: the opener reads creatureName, stores the name and calls cleanUp.
 */
#include "battles/inter/CaughtCreatureNameView.h"

#include "battles/inter/BattleMovesBar.h"
#include "battles/inter/HudTweens.h"
#include "creatureinfo/CreatureData.h"
#include "creatureinfo/SideviewCreature.h"
#include "inter/CreatureInfoSprite.h"
#include "inter/PlainButton.h"
#include "library/CreatureLibraryData.h"
#include "utils/NativeText.h"

CaughtCreatureNameView::CaughtCreatureNameView(const eng::NodePtr& aBackground, std::shared_ptr<SideviewCreature> aView,
                                               std::function<void()> aOnClosed, bool aFromBattle)
    : _view(std::move(aView)), _onClosed(std::move(aOnClosed)), _camera(aFromBattle ? 2 : 1) {
    // Without a background the view goes straight on the stage root.
    auto root = aBackground ? aBackground : BattleEngineBase::stageRoot();
    if (_view && _view->display()) {
        auto d = _view->display();
        hud::tween(d, 1, {eng::nodeProp(d, eng::NodeProp::X, -320), eng::nodeProp(d, eng::NodeProp::Y, 160)});
    }
    auto record = _view ? _view->creatureData() : nullptr;
    CreaturePanelData panel;
    if (record && record->creatureLibraryData()) panel.description = record->creatureLibraryData()->description;
    _info = std::make_unique<CreatureInfoSprite>(&panel, root);
    _field = std::make_unique<NativeText>(1);
    _field->fontSize(32);
    _field->maxChars(20);
    _field->width(360);
    _field->x(-180);
    _field->y(-260);
    _field->text(record ? record->name() : "");
    _field->addTo(root);
    _field->assignFocus();
    _moves = std::make_shared<PlainButton>("MOVES");
    _moves->parent(root);
    _moves->x(-120);
    _moves->y(270);
    _moves->mouseClick([this](const eng::TouchEvent&) { onMoves(); });
    _close = std::make_shared<PlainButton>("CLOSE");
    _close->parent(root);
    _close->x(120);
    _close->y(270);
    _close->mouseClick([this](const eng::TouchEvent&) { onClose(); });
    _movesHolder = eng::Node::create();
    root->addChild(_movesHolder);
}

CaughtCreatureNameView::~CaughtCreatureNameView() { cleanUp(); }

// The cut to 20 repeats the field's own limit, so the result keeps to it whatever the field holds.
std::string CaughtCreatureNameView::creatureName() const {
    return _field ? _field->text().substr(0, 20) : std::string();
}

void CaughtCreatureNameView::onMoves() {
    if (_movesBar) {
        // "CLOSE" returns from the moves to the details.
        _movesBar->cleanUp();
        _movesBar.reset();
        if (_info && _info->box()) _info->box()->visible = true;
        return;
    }
    if (_info && _info->box()) _info->box()->visible = false;
    // No callback is passed, so a tap reports nothing to this view. Camera 2, used from battle,
    // puts the bar in battle mode, where moves with no uses left are dimmed.
    _movesBar = std::make_unique<BattleMovesBar>(_movesHolder, nullptr, _camera);
    _movesBar->setCreature(_view ? _view->creatureData() : nullptr);
}

void CaughtCreatureNameView::onClose() {
    if (_movesBar) return onMoves();
    // A copy, because the callback may call cleanUp, which empties _onClosed while it is still
    // running.
    auto cb = _onClosed;
    if (cb) cb();
}

void CaughtCreatureNameView::cleanUp() {
    // The destructor calls this again after the opener's own call; the flag makes the second one
    // do nothing.
    if (_cleaned) return;
    _cleaned = true;
    _onClosed = nullptr;
    // The bar hangs on _movesHolder, so it is cleaned up before that node leaves the stage.
    if (_movesBar) _movesBar->cleanUp();
    _movesBar.reset();
    if (_field) _field->cleanUp();
    if (_info) _info->cleanUp();
    if (_close) _close->cleanUp();
    if (_moves) _moves->cleanUp();
    if (_movesHolder) _movesHolder->removeFromParent();
}
