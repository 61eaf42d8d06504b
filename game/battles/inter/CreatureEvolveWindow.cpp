/*
 * Runs a creature's evolution as a chain of tweens, each step started when the one before ends:
 * the creature moves to the centre, darkens and shrinks, changes species while it has no size,
 * then grows back and is presented. The steps reach the window through weak references, so it can
 * be closed or destroyed midway. Closing goes through cleanUp, which does its work once and sets
 * _closed for the later steps to check.
 */
#include "battles/inter/CreatureEvolveWindow.h"

#include "battles/inter/HudTweens.h"
#include "creatureinfo/CreatureData.h"
#include "creatureinfo/sideview/SideviewCreature.h"
#include "inter/kit/CreatureInfoSprite.h"
#include "inter/kit/PlainButton.h"
#include "library/CreatureLibraryData.h"

CreatureEvolveWindow::CreatureEvolveWindow(std::shared_ptr<SideviewCreature> aCreature, std::function<void(int)> aCallback,
                                           int aIndex)
    : _creature(std::move(aCreature)), _callback(std::move(aCallback)), _index(aIndex) {}

std::shared_ptr<CreatureEvolveWindow> CreatureEvolveWindow::open(std::shared_ptr<SideviewCreature> aCreature,
                                                                 std::function<void(int)> aCallback, int aIndex) {
    auto w = std::make_shared<CreatureEvolveWindow>(std::move(aCreature), std::move(aCallback), aIndex);
    w->start();
    return w;
}

CreatureEvolveWindow::~CreatureEvolveWindow() { cleanUp(); }

void CreatureEvolveWindow::start() {
    auto root = BattleEngineBase::stageRoot();
    auto record = _creature ? _creature->creatureData() : nullptr;
    const std::string name = record ? record->name() : "";
    _title = hud::centred(AssetCreator::CreateCenteredFlashTextWhiteGlow(0, -200, 2, root, static_cast<int>(800 * InitGame::RESCALE),
                                                            "", 64));
    hud::setWrappedTitle(_title, hud::upper(name) + " IS EVOLVING");
    if (_title) {
        _title->setScale(InitGame::RESCALE_REVERSE);
        _title->cameraGroup = 2;
    }
    _ok = std::make_shared<PlainButton>("OK!");
    if (root) _ok->parent(root);
    _ok->x(0);
    _ok->y(260);
    _ok->mouseClick([this](const eng::TouchEvent&) { onOk(); });
    // Without a creature or its display no step is started; the window then offers just the title
    // and OK!, and closes as usual.
    if (!_creature || !_creature->display()) return;
    _creature->alpha(1);
    // A strong reference in the tween would keep a closed window alive until the move ends, and a
    // bare pointer could outlive the window.
    std::weak_ptr<CreatureEvolveWindow> weak = weak_from_this();
    auto view = _creature;
    auto d = view->display();
    hud::tween(d, 1, {eng::nodeProp(d, eng::NodeProp::X, 0), eng::nodeProp(d, eng::NodeProp::Y, 160)}, eng::Ease::QuadOut,
               [weak] {
                   if (auto w = weak.lock()) w->readyToEvolve();
               });
}

void CreatureEvolveWindow::readyToEvolve() {
    // OK! works during the move, so the title may be gone by now; the creature's own tweens below
    // run regardless.
    if (_title && !_closed) hud::fade(_title, 0.5, 0);
    auto d = _creature ? _creature->display() : nullptr;
    if (!d) return;
    d->alpha = 1;
    std::weak_ptr<CreatureEvolveWindow> weak = weak_from_this();
    auto view = _creature;
    // The colour reaches black at 2.5 and the size reaches 0 at 3, so the creature is fully dark
    // before the species is swapped.
    hud::tween(d, 2.5,
               {eng::nodeProp(d, eng::NodeProp::Red, 0), eng::nodeProp(d, eng::NodeProp::Green, 0),
                eng::nodeProp(d, eng::NodeProp::Blue, 0)},
               eng::Ease::BounceInOut);
    // The animation belongs to the creature: it evolves even when OK! was tapped meanwhile.
    hud::tween(d, 3, {eng::nodeProp(d, eng::NodeProp::ScaleX, 0), eng::nodeProp(d, eng::NodeProp::ScaleY, 0)},
               eng::Ease::BounceInOut, [weak, view] {
                   // A window that still exists goes on with the grow-back. Otherwise the captured
                   // view evolves the creature here and restores size and colour at once, as no
                   // later step will bring them back from 0.
                   if (auto w = weak.lock())
                       w->shrunk();
                   else if (view && view->display()) {
                       view->evolve();
                       auto dd = view->display();
                       dd->setScale(1);
                       dd->setColour(1, 1, 1);
                   }
               });
}

void CreatureEvolveWindow::shrunk() {
    if (!_creature) return;
    _creature->evolve();
    _evolved = true;
    // Read again after evolve, so that the tweens below act on the display the creature has now.
    auto d = _creature->display();
    if (!d) return;
    std::weak_ptr<CreatureEvolveWindow> weak = weak_from_this();
    hud::tween(d, 0.5, {eng::nodeProp(d, eng::NodeProp::ScaleX, 1), eng::nodeProp(d, eng::NodeProp::ScaleY, 1)},
               eng::Ease::QuadIn, [weak] {
                   if (auto w = weak.lock()) w->finishEvolveCreature();
               });
    hud::tween(d, 0.5,
               {eng::nodeProp(d, eng::NodeProp::Red, 1), eng::nodeProp(d, eng::NodeProp::Green, 1),
                eng::nodeProp(d, eng::NodeProp::Blue, 1)},
               eng::Ease::BounceInOut);
}

void CreatureEvolveWindow::finishEvolveCreature() {
    // A closed window must not build the info panel: cleanUp has already run and would not remove
    // it.
    if (_closed || !_creature) return;
    auto d = _creature->display();
    if (d) {
        auto t = hud::tween(d, 1.5, {eng::nodeProp(d, eng::NodeProp::X, -320), eng::nodeProp(d, eng::NodeProp::Y, 160)});
        if (t) t->delay(1);
    }
    auto record = _creature->creatureData();
    auto species = record ? record->creatureLibraryData() : nullptr;
    if (_title) {
        hud::setWrappedTitle(_title, "EVOLVED INTO " + hud::upper(species ? species->name : ""));
        hud::fade(_title, 1, 1);
    }
    if (record) {
        CreaturePanelData panel;
        if (species) panel.description = species->description;
        _info = std::make_unique<CreatureInfoSprite>(&panel, BattleEngineBase::stageRoot());
    }
}

void CreatureEvolveWindow::onOk() {
    if (_closed) return;
    auto cb = _callback;
    // Keeps the window alive through the callback, which may drop the owner's last reference. This
    // needs a window owned by a shared_ptr, as open makes it.
    auto keep = shared_from_this();
    if (cb) cb(_index);
    // Does nothing if the callback has already closed the window.
    cleanUp();
}

// Leaves _creature alone: it is shared with the opener, and its animation may still be running.
void CreatureEvolveWindow::cleanUp() {
    if (_closed) return;
    _closed = true;
    _callback = nullptr;
    if (_title) hud::stop(_title);
    _title = CleaningUtils::removeNodeAndDisposeFlashText(_title);
    if (_ok) _ok->cleanUp();
    _ok = nullptr;
    if (_info) _info->cleanUp();
    _info.reset();
}
