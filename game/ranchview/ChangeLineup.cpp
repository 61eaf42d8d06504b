/*
 * Lets the player rearrange creatures by dragging tiles: the first three roster slots form the
 * team row and a sliding window over the rest forms the ranch row. A press on a tile starts a
 * drag, the parent node then delivers moves and the release, and the release either reorders the
 * roster, hands the creature to a callback or sends the tile home. The roster in PlayerData holds
 * the truth, and showAnimals rebuilds the tiles from it after paging or reordering. A bottom bar
 * passed to the constructor turns on ranch mode, with arrows, counts and a bin. cleanUp undoes all
 * of it once.
 */
#include "ranchview/ChangeLineup.h"

#include <algorithm>
#include <map>

#include "creatureinfo/CreatureData.h"
#include "inter/GeneralInterface.h"
#include "inter/kit/KitNodes.h"
#include "library/CreatureLibrary.h"
#include "maps/MapBase.h"
#include "player/PlayerData.h"
#include "ranchview/InTeamClip.h"
#include "utils/base/MapGate.h"
#include "utils/media/AssetCreator.h"
#include "utils/media/CleaningUtils.h"
#include "utils/base/InitGame.h"
#include "utils/base/LastMouseAction.h"

namespace {
const char* kTag = "changeLineup";
const char* kInstructions = "Click and Drag Zorode Vezuvede to Change Lineup";

// Size and colour matter only when the named picture has no texture and a plain one is made for
// it; a loaded picture keeps its own size.
eng::SpritePtr picture(const std::string& aName, int aW, int aH, std::uint32_t aArgb) {
    auto s = KitNodes::pictureSprite(aName);
    if (!s->texture()) s->setTexture(KitNodes::solidTexture(aName + "_plain", aW, aH, aArgb));
    s->cameraGroup = 2;
    return s;
}

// Both nodes' own areas, in the scene, overlap.
bool overlaps(const eng::NodePtr& aA, const eng::NodePtr& aB) {
    // A node without a parent is not in the scene, so it has no place to compare.
    if (!aA || !aB || !aA->parent() || !aB->parent()) return false;
    auto box = [](const eng::NodePtr& n) {
        eng::Rect r = n->localBounds();
        auto t = n->worldTransform();
        eng::Point p[4] = {t.apply(r.x, r.y), t.apply(r.x + r.w, r.y), t.apply(r.x, r.y + r.h),
                           t.apply(r.x + r.w, r.y + r.h)};
        // All four corners are needed because a mirrored or turned node swaps them: a width of 64
        // from 0 under scaleX -1 runs from 0 to -64, and min and max turn that into -64 to 0.
        double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (auto& q : p) x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
        return eng::Rect{x0, y0, x1 - x0, y1 - y0};
    };
    eng::Rect a = box(aA), b = box(aB);
    if (a.empty() || b.empty()) return false;
    // The comparisons are strict, so boxes that only share an edge, such as 0 to 10 and 10 to 20,
    // do not overlap.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Sets the whole subtree and remembers nothing: switching on again also makes touchable those
// descendants that were off before.
void setTappable(const eng::NodePtr& aNode, bool aOn) {
    if (!aNode) return;
    aNode->touchable = aOn;
    for (auto& c : aNode->children()) setTappable(c, aOn);
}
}  // namespace

ChangeLineup::ChangeLineup(const eng::NodePtr& aParent, const eng::NodePtr& aBottomBar,
                           NewCreatureCallback aOnNewCreature, DisableButtonsCallback aOnDisableButtons)
    : _parent(aParent ? aParent : KitNodes::root()),
      _bottomBar(aBottomBar),
      _onNewCreature(std::move(aOnNewCreature)),
      _onDisableButtons(std::move(aOnDisableButtons)) {
    _ranchMode = static_cast<bool>(_bottomBar);
    // Paired with the uncover in cleanUp, which must pass the same pointer.
    MapGate::cover(this);
    _parent->touchable = true;
    auto root = KitNodes::root();
    const double psx = _parent->scaleX != 0 ? _parent->scaleX : 1;

    // The strips run from their place to the right, under the left-aligned headings: mirrored,
    // so they are anchored at their picture's right end, at its top (a sprite's own coordinates
    // have their origin at the picture's centre).
    auto strip = [&](double aY) {
        auto s = picture("interface_bottomwhitebit", 960, 80, 0xFFFFFFFF);
        s->pivotX = s->textureWidth() / 2.0;
        s->pivotY = -s->textureHeight() / 2.0;
        s->scaleX = -0.4;
        s->scaleY = 0.4;
        s->setPosition(-STRIP_LEAD, aY - 4);
        _parent->addChild(s);
        return s;
    };
    _strip1 = strip(-180);
    _strip2 = strip(0);
    auto heading = [&](int aY, const std::string& aText) {
        auto t = AssetCreator::CreateLeftFlashTextWhiteGlowLight(0, aY, 2, _parent,
                                                                 static_cast<int>(400 * InitGame::RESCALE), aText, 32);
        // Dividing by psx cancels the parent's horizontal stretch: with psx 1.25 the local scale
        // is 0.8 times RESCALE_REVERSE, and the text comes out at its normal width.
        t->scaleX = InitGame::RESCALE_REVERSE / psx;
        t->scaleY = InitGame::RESCALE_REVERSE;
        return t;
    };
    _lineupHeading = heading(-180, "CURRENT LINEUP");
    _ranchHeading = heading(0, "RANCH");

    if (_ranchMode) {
        _leftArrow = picture("interface_bigarrow", 64, 64, 0xFFE0B040);
        _leftArrow->scaleX = -1;
        _leftArrow->setPosition(-420, 105);
        _leftArrow->touchable = true;
        // The handler captures this, so cleanUp has to remove it with the same owner and tag
        // before the screen goes away.
        _leftArrow->onTap().add(this, kTag, [this](const eng::TouchEvent&) { onGoLeftPage(); });
        _parent->addChild(_leftArrow);
        _rightArrow = picture("interface_bigarrow", 64, 64, 0xFFE0B040);
        _rightArrow->setPosition(427, 105);
        _rightArrow->touchable = true;
        _rightArrow->onTap().add(this, kTag, [this](const eng::TouchEvent&) { onGoRightPage(); });
        _parent->addChild(_rightArrow);

        // While the screen is open the bar serves as a drop target and takes no taps; cleanUp
        // switches it on again.
        setTappable(_bottomBar, false);

        int caught = 0, seen = 0;
        if (PlayerData::ref) {
            caught = PlayerData::ref->caughtCreatures();
            for (auto& [id, state] : PlayerData::ref->seenTable())
                if (state > 0) ++seen;
        }
        const int species = CreatureLibrary::ref ? static_cast<int>(CreatureLibrary::ref->creatures().size()) - 2 : 0;
        _caughtSeen = AssetCreator::CreateCenteredFlashTextWhiteGlow(
            static_cast<int>(CAUGHT_X), static_cast<int>(CAUGHT_Y), 2, root, static_cast<int>(800 * InitGame::RESCALE),
            "Creatures Caught: " + std::to_string(caught) + "/" + std::to_string(species) +
                "\n\n Creatures Seen: " + std::to_string(seen) + "/" + std::to_string(species),
            22);
        _caughtSeen->setWordWrap(true);
        _caughtSeen->setFieldSize(_caughtSeen->fieldWidth(), static_cast<int>(100 * InitGame::RESCALE));
        _caughtSeen->setScale(InitGame::RESCALE_REVERSE);
        KitNodes::centre(_caughtSeen);
        // Its longest line ends inside the screen, and its first line comes below the heading.
        const double half = _caughtSeen->textWidth() * InitGame::RESCALE_REVERSE / 2;
        // It keeps its place beside the team row when the background, and the row with it, is
        // stretched to a wide screen.
        _caughtSeen->x = std::min(CAUGHT_X * psx, InitGame::screenRight() - EDGE_MARGIN - half);
        _caughtSeen->y = CAUGHT_Y;

        _bin = picture("icon_bin1", 64, 64, 0xFF808080);
        _bin->setPosition(-330, -90);
        _parent->addChild(_bin);
    }

    // This text hangs on the root, not on _parent, so removing the parent would not take it along;
    // cleanUp removes it separately.
    _instructions = AssetCreator::CreateCenteredFlashTextWhiteGlow(0, 210, 2, root,
                                                                   static_cast<int>(800 * InitGame::RESCALE),
                                                                   kInstructions, 32);
    _instructions->setScale(InitGame::RESCALE_REVERSE);
    KitNodes::centre(_instructions);

    // A step right and a step left cancel out, and each one sets the arrows and builds the tiles,
    // so the screen needs no separate first layout.
    onGoRightPage();
    onGoLeftPage();
}

ChangeLineup::~ChangeLineup() { cleanUp(); }

// Destroys every tile and builds new ones, so any InTeamClip pointer taken before the call is dead
// afterwards; that is why _moving is cleared here.
void ChangeLineup::showAnimals() {
    for (auto& t : _tiles) t->cleanUp(false);
    _tiles.clear();
    _moving = nullptr;
    if (!PlayerData::ref) return;
    auto& slots = PlayerData::ref->getCreaturesAndSlots();
    const int n = static_cast<int>(slots.size());
    auto add = [&](int aSlot, double aScale, double aX, double aY) {
        auto tile = std::make_unique<InTeamClip>(_parent, aScale, aX, aY, aSlot);
        // An empty slot still gets a tile, only without a creature, so it can be a drop target.
        if (slots[aSlot]) tile->creatureData(slots[aSlot]);
        // The raw pointer stays good when the unique_ptr moves into _tiles, since the clip itself
        // does not move; the handler belongs to the tile it points to.
        InTeamClip* raw = tile.get();
        tile->onMouseDown([this, raw](const eng::TouchEvent&) { onCreatureDown(raw); });
        _tiles.push_back(std::move(tile));
    };
    for (int i = 0; i < 3 && i < n; ++i) add(i, 1.5, -150 + 150 * i, -90);
    const double startX = n >= 6 ? -320 : -160;
    for (int k = 0; k < PAGE_SIZE; ++k) {
        // The window starts after the three team slots. With _pageOffset 2 and 8 slots the row
        // begins at slot 5 and ends at slot 7, at x -320, -190 and -60.
        int slot = 3 + _pageOffset + k;
        if (slot >= n) break;
        add(slot, 1.25, startX + 130 * k, 110);
    }
    // Each heading and its strip start where the row under them starts.
    auto alignOver = [&](const eng::VectorTextPtr& aHeading, const eng::SpritePtr& aStrip, std::size_t aFirst) {
        // With no ranch tile to align to, the heading and its strip stay where they are.
        if (!aHeading || aFirst >= _tiles.size() || !_tiles[aFirst]->sprite()) return;
        const auto& frame = _tiles[aFirst]->sprite();
        const eng::Rect box = frame->localBounds();
        // The frame's left edge goes through scene space because the tile has a scale of its own;
        // only then can it be compared with positions in _parent.
        const eng::Point world = frame->localToWorld(box.x, box.y + box.h / 2);
        const double left = _parent->worldToLocal(world.x, world.y).x;
        // The gutter is multiplied by the heading's scale, since it is measured in the text's own
        // units. The strip then keeps the distance from the heading that the constructor gave it.
        aHeading->x = left - eng::VectorText::GUTTER * aHeading->scaleX;
        if (aStrip) aStrip->x = aHeading->x - STRIP_LEAD;
    };
    alignOver(_lineupHeading, _strip1, 0);
    // Tile 3 is the first ranch tile, because ranch tiles exist only when slots 0 to 2 have
    // theirs.
    alignOver(_ranchHeading, _strip2, 3);
}

void ChangeLineup::onGoLeftPage() {
    LastMouseAction::update();
    // The window moves by one slot, not by a whole page, and stops at 0.
    if (_pageOffset > 0) --_pageOffset;
    doArrows();
    showAnimals();
}

void ChangeLineup::onGoRightPage() {
    LastMouseAction::update();
    const int n = PlayerData::ref ? static_cast<int>(PlayerData::ref->getCreaturesAndSlots().size()) : 0;
    ++_pageOffset;
    // The step is taken first and undone when the new offset plus PAGE_SIZE reaches the roster
    // size.
    if (_pageOffset + PAGE_SIZE >= n) --_pageOffset;
    if (_pageOffset < 0) _pageOffset = 0;
    doArrows();
    showAnimals();
}

void ChangeLineup::doArrows() {
    const int n = PlayerData::ref ? static_cast<int>(PlayerData::ref->getCreaturesAndSlots().size()) : 0;
    if (_leftArrow) {
        bool on = _pageOffset > 0;
        _leftArrow->alpha = on ? 1 : 0.5;
        _leftArrow->touchable = on;
    }
    if (_rightArrow) {
        // With 10 slots the arrow is live up to offset 2, as 2 + 7 is below 10, and off at 3.
        // onGoRightPage makes its own test with PAGE_SIZE, so change the two together.
        bool on = _pageOffset + 7 < n;
        _rightArrow->alpha = on ? 1 : 0.5;
        _rightArrow->touchable = on;
    }
}

// Removing first makes the call repeatable: switching on twice still leaves one handler of each
// kind.
void ChangeLineup::listenToParent(bool aOn) {
    _parent->onTouchMoved().remove(this, kTag);
    _parent->onTouchEnded().remove(this, kTag);
    if (!aOn) return;
    _parent->onTouchMoved().add(this, kTag, [this](const eng::TouchEvent& e) { onCreatureMouseMove(e); });
    _parent->onTouchEnded().add(this, kTag, [this](const eng::TouchEvent&) { onCreatureUp(); });
}

eng::Point ChangeLineup::pointInParent(const eng::TouchEvent& aEvent) const {
    // The parent's own space is centred on the screen's middle already.
    return _parent->worldToLocal(aEvent.stageX, aEvent.stageY);
}

void ChangeLineup::onCreatureDown(InTeamClip* aTile) {
    // A second press during a drag is ignored, so _moving keeps naming the tile that the release
    // will settle.
    if (_moving || !aTile) return;
    LastMouseAction::update();
    _moving = aTile;
    if (_ranchMode && _instructions) {
        _instructions->setText("Drag Monster Below Here to Select");
        KitNodes::centre(_instructions);
    }
    _parent->touchable = true;
    // Moves and the release are heard on the parent, so the drag goes on when the pointer leaves
    // the tile; the tiles themselves stop taking touches until the release.
    listenToParent(true);
    for (auto& t : _tiles) t->mouseEnabled(false);
    _moving->scaleX(1);
    _moving->scaleY(1);
    _moving->reAdd();
    // Paging during a drag would rebuild the tiles and destroy the one being dragged.
    if (_leftArrow) _leftArrow->touchable = false;
    if (_rightArrow) _rightArrow->touchable = false;
    if (_ranchMode && _onDisableButtons) _onDisableButtons(false);
}

void ChangeLineup::onCreatureMouseMove(const eng::TouchEvent& aEvent) {
    if (!_moving) return;
    eng::Point p = pointInParent(aEvent);
    _moving->x(p.x);
    _moving->y(p.y);
    // Highlights are cleared and set afresh on every move because onCreatureUp reads them to find
    // the target. The dragged tile is left out, as it always lies under its own position.
    for (auto& t : _tiles) t->unHighlight();
    for (auto& t : _tiles)
        if (t.get() != _moving && t->mouseIsOver(_moving->x(), _moving->y())) t->highlight();
    if (_bin) _bin->red = overlaps(_moving->sprite(), _bin) ? 1.9 : 1;
    if (_bottomBar) {
        if (overlaps(_moving->sprite(), _bottomBar)) {
            _bottomBar->green = 1.9;
            _bottomBar->blue = 1.9;
        } else {
            _bottomBar->red = 1.5;
            _bottomBar->green = 1.5;
        }
    }
}

void ChangeLineup::onCreatureUp() {
    if (!_moving) return;
    // The drag state is undone before the drop is judged, because a callback further down may
    // close this screen, after which no member may be touched.
    InTeamClip* moving = _moving;
    _moving = nullptr;
    if (_instructions) {
        _instructions->setText(kInstructions);
        KitNodes::centre(_instructions);
    }
    if (_ranchMode && _onDisableButtons) _onDisableButtons(true);
    if (_leftArrow) _leftArrow->touchable = true;
    if (_rightArrow) _rightArrow->touchable = true;
    if (_bottomBar) _bottomBar->setColour(1, 1, 1);
    listenToParent(false);
    _parent->touchable = false;
    for (auto& t : _tiles) t->mouseEnabled(true);

    InTeamClip* target = nullptr;
    // When several tiles are highlighted the last one in the list wins.
    for (auto& t : _tiles)
        if (t.get() != moving && t->highlighted()) target = t.get();

    // Drops are tried in a fixed order: another tile, then the bottom bar, then the bin. Anything
    // else sends the tile home.
    if (target) {
        target->unHighlight();
        if (PlayerData::ref) PlayerData::ref->reOrderCreatures(moving->index, target->index);
        // The roster may have done more than swap the two slots (it closes gaps in the team and
        // refuses to empty it): lay the tiles out again from the roster, each creature's tile
        // gliding from where it stands now, so that every tile names the slot it shows.
        struct Place {
            double x, y, sx, sy;
        };
        // Keyed by creature, not by slot, since the reorder has already changed the slots. It must
        // be filled before showAnimals destroys the old tiles; tiles without a creature are not
        // recorded.
        std::map<const CreatureData*, Place> from;
        for (auto& t : _tiles)
            if (auto c = t->creatureData()) from[c.get()] = Place{t->x(), t->y(), t->scaleX(), t->scaleY()};
        // From here on moving and target point to destroyed tiles and must not be used.
        showAnimals();
        for (auto& t : _tiles) {
            auto c = t->creatureData();
            auto it = c ? from.find(c.get()) : from.end();
            // A tile whose creature had no tile before, or that has none, simply stays at its new
            // place.
            if (it == from.end()) continue;
            t->x(it->second.x);
            t->y(it->second.y);
            t->scaleX(it->second.sx);
            t->scaleY(it->second.sy);
            t->reset();
        }
        return;
    }
    auto creature = moving->creatureData();
    if (_bottomBar && creature && overlaps(moving->sprite(), _bottomBar)) {
        // The tile is sent home before the callback, which may destroy it. creature was fetched
        // earlier for the same reason.
        moving->reset();
        // The ranch closes this screen from the callback: call a copy.
        if (auto cb = _onNewCreature) cb(creature, false);
        return;
    }
    if (_bin && creature && overlaps(moving->sprite(), _bin)) {
        moving->reset();
        // The second argument tells the callback where the drop fell: true for the bin, false for
        // the bottom bar.
        if (auto cb = _onNewCreature) cb(creature, true);
        return;
    }
    moving->reset();
}

void ChangeLineup::showBackground() {
    // With ranch mode off, cleanUp no longer touches the bottom bar's taps or the close button.
    _ranchMode = false;
    // The tiles' own parent is preferred; the root stands in when there are no tiles or the first
    // one is detached.
    auto root = _tiles.empty() ? KitNodes::root() : _tiles.front()->parent();
    if (!root) root = KitNodes::root();
    _backdrop = picture("interface_questlogbg", 960, 640, 0xFF000000);
    _backdrop->setColour(0.1, 0.1, 0.1);
    _backdrop->alpha = 0.01;
    _backdrop->touchable = true;
    // The backdrop goes in before the strip and the heading are added to the same node, so they
    // come after it among the children.
    root->addChild(_backdrop);
    for (auto& t : _tiles) t->reAdd();
    if (_strip1) root->addChild(_strip1);
    if (_strip2) _strip2 = CleaningUtils::removeNodeAndDispose(_strip2, false);
    if (_ranchHeading) _ranchHeading = CleaningUtils::removeNodeAndDisposeFlashText(_ranchHeading);
    // showAnimals adds the team first, so taking tiles from the back removes ranch tiles only and
    // leaves slots 0 to 2.
    while (_tiles.size() > 3) {
        _tiles.back()->cleanUp(false);
        _tiles.pop_back();
    }
    if (_lineupHeading) root->addChild(_lineupHeading);
}

void ChangeLineup::cleanUp() {
    // The destructor calls this too, so an explicit call followed by destruction tears down only
    // once.
    if (_cleaned) return;
    _cleaned = true;
    MapGate::uncover(this);
    if (_bin) _bin = CleaningUtils::removeNodeAndDispose(_bin, false);
    if (_caughtSeen) _caughtSeen = CleaningUtils::removeNodeAndDisposeFlashText(_caughtSeen);
    if (_instructions) _instructions = CleaningUtils::removeNodeAndDisposeFlashText(_instructions);
    if (_ranchMode) {
        // Has to run before _bottomBar is reset below, or the bar would stay dead to taps.
        setTappable(_bottomBar, true);
        if (GeneralInterface::REF) GeneralInterface::REF->hideCloseFrom(1);
    }
    // These handlers capture this and hang on a node that can outlive the screen, so they must go
    // even when no drag is running.
    listenToParent(false);
    _bottomBar.reset();
    _onNewCreature = nullptr;
    _onDisableButtons = nullptr;
    for (auto* a : {&_leftArrow, &_rightArrow})
        if (*a) {
            (*a)->onTap().remove(this, kTag);
            *a = CleaningUtils::removeNodeAndDispose(*a, false);
        }
    if (_backdrop) _backdrop = CleaningUtils::removeNodeAndDispose(_backdrop, false);
    if (_strip1) _strip1 = CleaningUtils::removeNodeAndDispose(_strip1, false);
    if (_strip2) _strip2 = CleaningUtils::removeNodeAndDispose(_strip2, false);
    if (_lineupHeading) _lineupHeading = CleaningUtils::removeNodeAndDisposeFlashText(_lineupHeading);
    if (_ranchHeading) _ranchHeading = CleaningUtils::removeNodeAndDisposeFlashText(_ranchHeading);
    for (auto& t : _tiles) t->cleanUp(false);
    _tiles.clear();
    _moving = nullptr;
}
