/*
 * Builds, fits and moves one roster tile. The frame carries the name, the level and a small
 * backdrop, and on the backdrop stand the miniature and its bars. The constructor makes the bare
 * frame; creatureData fills it, giving the miniature a starting size and then fitting it to the
 * room measured in world space. A map shared by the tiles leads from a frame to its tile: the
 * constructor enters the frame and cleanUp takes it out. After cleanUp the frame is gone and calls
 * that need it do nothing.
 */
#include "ranchview/InTeamClip.h"

#include <algorithm>
#include <map>

#include "creatureinfo/sideview/BattleHealthBar.h"
#include "creatureinfo/CreatureData.h"
#include "creatureinfo/sideview/SideviewCreature.h"
#include "ranchview/RanchPictures.h"
#include "inter/kit/KitNodes.h"
#include "library/CreatureLibraryData.h"
#include "utils/media/AssetCreator.h"
#include "utils/media/CleaningUtils.h"
#include "utils/base/InitGame.h"

namespace {
const char* kPressTag = "inTeamClipPress";

// Made on first use, so it doesn't depend on the order in which files set up their statics. It
// owns neither frames nor tiles, so an entry must go before its frame does.
std::map<const eng::Node*, InTeamClip*>& frames() {
    static std::map<const eng::Node*, InTeamClip*> m;
    return m;
}

eng::SpritePtr picture(const std::string& aName, int aW, int aH, std::uint32_t aArgb) {
    auto s = KitNodes::pictureSprite(aName);
    if (!s->texture()) s->setTexture(KitNodes::solidTexture(aName + "_plain", aW, aH, aArgb));
    return s;
}

// A missing parent or a zero scale counts as 1, so callers can divide by the result.
double parentScaleX(const eng::NodePtr& aParent) {
    return aParent && aParent->scaleX != 0 ? aParent->scaleX : 1;
}
}  // namespace

InTeamClip::InTeamClip(const eng::NodePtr& aParent, double aDefaultScale, double aX, double aY, int aIndex)
    : index(aIndex), originalX(aX), originalY(aY), defaultScale(aDefaultScale), _parent(aParent) {
    _frame = picture("interface_itemhold", 100, 100, 0xFF6C5A3E);
    _frame->cameraGroup = 2;
    // Cancels the parent's horizontal scale: a default of 0.8 under a parent at 2 gives 0.4, which
    // shows as 0.8. The height isn't corrected this way.
    _frame->scaleX = aDefaultScale / parentScaleX(aParent);
    _frame->scaleY = aDefaultScale;
    _backdrop = picture("battlebg", 960, 880, 0xFF7FB0D8);
    _backdrop->setScale(1);
    // At these scales the plain 960 by 880 backdrop comes to about 77 by 72 units on the 100-unit
    // frame.
    _backdrop->scaleX = 0.08;
    _backdrop->scaleY = 0.082;
    _backdrop->y = 8;
    _frame->addChild(_backdrop);
    _frame->touchable = true;
    frames()[_frame.get()] = this;
    _frame->setPosition(aX, aY);
    if (aParent) aParent->addChild(_frame);
}

// Leaves the textures alone; disposing of them takes an explicit cleanUp with its default
// argument. After such a call this one finds nothing left to do.
InTeamClip::~InTeamClip() { cleanUp(false); }

eng::SpritePtr InTeamClip::miniature() const { return _miniature ? _miniature->display() : nullptr; }

// Knows frames alone: a node inside a tile, such as its backdrop, gives null.
InTeamClip* InTeamClip::of(const eng::Node* aFrame) {
    auto it = frames().find(aFrame);
    return it == frames().end() ? nullptr : it->second;
}

void InTeamClip::creatureData(const std::shared_ptr<CreatureData>& aCreature) {
    if (!_frame) return;
    _creature = aCreature;
    if (!_creature) return;
    if (_miniature) {
        _miniature->cleanUp(true);
        _miniature.reset();
    }
    // The miniature hangs on the backdrop, so its place and size are in backdrop units and shrink
    // with the backdrop and the frame.
    _miniature = std::make_shared<SideviewCreature>(_backdrop);
    _miniature->setCreatureData(_creature, true);

    if (_bar) _bar->cleanUp();
    // The holder is made once and kept; a new creature replaces just the bar in it. Its y is in
    // backdrop units, so -190 is about 16 frame units up (190 * 0.082).
    if (!_barHolder) {
        _barHolder = eng::Node::create();
        _barHolder->y = -190;
        _backdrop->addChild(_barHolder);
    }
    _bar = std::make_unique<BattleHealthBar>(4);
    _bar->setCreature(_creature, false);
    _bar->parent(_barHolder);

    // The size in the scene of what the picture draws (its clear margins left out).
    auto picture = _miniature->display();
    const eng::Rect drawn = picture ? RanchPictures::drawnPart(*picture) : eng::Rect{};
    const double w = drawn.w * std::abs(picture ? picture->scaleX * _frame->scaleX * _backdrop->scaleX : 0);
    const double h = drawn.h * std::abs(picture ? picture->scaleY * _frame->scaleY * _backdrop->scaleY : 0);
    // The divisions below need both sizes above zero; the negated form also stops a NaN here.
    if (!(w > 0 && h > 0)) return;
    // The tighter side decides, and a small picture isn't enlarged: 60 by 40 gives min(1, 0.5,
    // 0.625) = 0.5, so a scale of 1 below. This is a starting size, which stays if
    // fitMiniatureToRoom finds no room.
    const double s = std::min({1.0, 30 / w, 25 / h});
    _miniature->scaleX(2 * s);
    _miniature->scaleY(2 * s);
    _miniature->x(-100);
    _miniature->y(150);
    // Comes before the fitting, since a pivot changed afterwards would shift the picture out of
    // its measured place.
    RanchPictures::useRanchPivot(*_miniature);

    // The texts hang on the frame and take on its scale, so dividing by it keeps them the same
    // size on large and small tiles.
    const double textScale = InitGame::RESCALE_REVERSE / defaultScale;
    _name = AssetCreator::CreateCenteredFlashTextWhiteGlowLight(0, -30, 2, nullptr,
                                                                static_cast<int>(150 * InitGame::RESCALE),
                                                                _creature->name(), NAME_SIZE, 6, 2);
    _name->setScale(textScale);
    fitName();
    _level = AssetCreator::CreateCenteredFlashTextWhiteGlowLight(
        10, 25, 2, nullptr, static_cast<int>(150 * InitGame::RESCALE),
        "    Lvl: " + std::to_string(_creature->level()), 21, 2, 2, 0xFFFFFF, 0x000000);
    _level->setScale(textScale);
    KitNodes::centre(_level);
    _frame->addChild(_level);
    _frame->addChild(_name);
    // Comes last because it measures around the bars and gives the level text its half of the
    // tile.
    fitMiniatureToRoom();
}

namespace {
// Collects an upright box in world space. It starts inside out, so the first corner added sets all
// four sides and a box with nothing added counts as empty.
struct WorldBox {
    double l = 1e18, t = 1e18, r = -1e18, b = -1e18;
    void add(const eng::Node& aNode, const eng::Rect& aLocal) {
        if (aLocal.empty()) return;
        const eng::Affine m = aNode.worldTransform();
        // Takes all four corners because a flip or rotation can make any of them the outermost.
        for (const eng::Point c : {m.apply(aLocal.x, aLocal.y), m.apply(aLocal.x + aLocal.w, aLocal.y),
                                   m.apply(aLocal.x, aLocal.y + aLocal.h), m.apply(aLocal.x + aLocal.w, aLocal.y + aLocal.h)}) {
            l = std::min(l, c.x), r = std::max(r, c.x), t = std::min(t, c.y), b = std::max(b, c.y);
        }
    }
    void addTree(const eng::Node& aNode) {
        // A hidden node leaves out its whole subtree, as its children don't show either.
        if (!aNode.visible) return;
        add(aNode, aNode.localBounds());
        for (const auto& c : aNode.children()) addTree(*c);
    }
    bool empty() const { return !(r > l && b > t); }
};
}  // namespace

// The room of the miniature: the backdrop's left half below the bars, beside the level text. What the
// picture draws (its clear margins left out) is made as large as the room allows and stood on the
// room's floor, in its middle.
void InTeamClip::fitMiniatureToRoom() {
    auto picture = _miniature ? _miniature->display() : nullptr;
    if (!picture || !_backdrop) return;
    WorldBox drawn;
    drawn.add(*picture, RanchPictures::drawnPart(*picture));
    WorldBox backdrop;
    backdrop.add(*_backdrop, _backdrop->localBounds());
    if (drawn.empty() || backdrop.empty()) return;
    const double margin = ROOM_MARGIN * std::abs(_frame->scaleY);
    // The room starts as the whole backdrop; the bars' lower edge then brings the top down and the
    // frame's origin cuts off the right half.
    double top = backdrop.t, right = backdrop.r;
    if (_barHolder) {
        WorldBox bars;
        bars.addTree(*_barHolder);
        if (!bars.empty()) top = std::max(top, bars.b);
    }
    // The level text's four leading blanks keep the left half of the tile clear for the creature.
    if (_level) right = std::min(right, _frame->worldTransform().apply(0, 0).x);
    const double roomL = backdrop.l + margin, roomR = right - margin, roomT = top + margin, roomB = backdrop.b - margin;
    // With no room left the miniature keeps the size and place it already has.
    if (!(roomR > roomL && roomB > roomT)) return;
    // One factor for both axes keeps the proportions: a 20 by 10 picture in a 40 by 30 room gets
    // min(2, 3) = 2 and fills the width.
    const double f = std::min((roomR - roomL) / (drawn.r - drawn.l), (roomB - roomT) / (drawn.b - drawn.t));
    // Scaling happens about the picture's own position.
    const eng::Point o = picture->worldTransform().apply(0, 0);
    // Works out where the edges will lie after scaling, without measuring again: with the origin
    // at 20, a left edge at 10 and f = 2, the new edge is 20 + 2 * (10 - 20) = 0.
    const double l = o.x + f * (drawn.l - o.x), r = o.x + f * (drawn.r - o.x), b = o.y + f * (drawn.b - o.y);
    picture->scaleX *= f;
    picture->scaleY *= f;
    const eng::Affine bm = _backdrop->worldTransform();
    if (bm.a == 0 || bm.d == 0) return;
    // The shift is measured in world units but the picture moves in backdrop units, hence the
    // division: 4 world units at a backdrop scale of 0.04 are 100. Across, the middles are
    // matched; down, the picture's lower edge meets the floor.
    picture->x += ((roomL + roomR) / 2 - (l + r) / 2) / bm.a;
    picture->y += (roomB - b) / bm.d;
}

void InTeamClip::stopTween() {
    if (_tween) _tween->kill();
    _tween.reset();
}

void InTeamClip::fitName() {
    if (!_name) return;
    double room = AssetCreator::fieldRoom(_name);
    if (const auto tex = _frame ? _frame->texture() : nullptr; tex && _name->scaleX > 0) {
        const eng::IntRect drawn = tex->opaqueRegion();
        // The room is counted in the text's own units: a drawn frame width of 96 less 4 a side, at
        // a text scale of 2, leaves 88 / 2 = 44.
        if (drawn.w > 0) room = std::min(room, (drawn.w - 2 * NAME_INSET) / _name->scaleX);
    }
    AssetCreator::shrinkToFit(_name, NAME_SIZE * InitGame::RESCALE, room);
    AssetCreator::centreShrunk(_name, NAME_SIZE * InitGame::RESCALE);
}

void InTeamClip::reset() {
    if (!_frame) return;
    // Two glides at once would both write the frame's place, so the earlier one ends first.
    stopTween();
    // Worked out anew on each call, because the tile may have moved to a parent with another scale
    // since it was made.
    const double sx = defaultScale / parentScaleX(parent());
    _tween = KitNodes::tweens().to(_frame.get(), TWEEN_SECONDS,
                                   {eng::prop("x", _frame->x, originalX), eng::prop("y", _frame->y, originalY),
                                    eng::prop("scaleX", _frame->scaleX, sx),
                                    eng::prop("scaleY", _frame->scaleY, defaultScale)});
    if (_name) _name->setScale(InitGame::RESCALE_REVERSE / defaultScale);
}

// The frame's red value is also the stored state: highlighted() tests for exactly this 2, so the
// two must change together.
void InTeamClip::highlight() {
    if (_frame) _frame->red = 2;
}
void InTeamClip::unHighlight() {
    if (_frame) _frame->red = 1;
}
bool InTeamClip::highlighted() const { return _frame && _frame->red == 2; }

bool InTeamClip::mouseIsOver(double aX, double aY) const {
    if (!_frame) return false;
    // Measures the frame where it is now, so during a drag or a glide the answer follows the tile
    // and not its home.
    eng::Rect b = _frame->localBounds();
    // The frame's own area through its position and scale, in the parent's space.
    eng::Point p = _frame->localTransform().inverse().apply(aX, aY);
    return b.contains(p.x, p.y);
}

void InTeamClip::reAdd() {
    auto p = parent();
    if (_frame && p) p->addChild(_frame);
}

void InTeamClip::mouseEnabled(bool aOn) {
    if (_frame) _frame->touchable = aOn;
}

void InTeamClip::onMouseDown(PressHandler aHandler) {
    if (!_frame) return;
    // A tile has one press handler at a time: the earlier one goes first, and passing an empty
    // handler just removes it.
    _frame->onTouchBegan().remove(this, kPressTag);
    if (aHandler) _frame->onTouchBegan().add(this, kPressTag, std::move(aHandler));
}

double InTeamClip::x() const { return _frame ? _frame->x : 0; }
double InTeamClip::y() const { return _frame ? _frame->y : 0; }
void InTeamClip::x(double aX) {
    if (_frame) _frame->x = aX;
}
void InTeamClip::y(double aY) {
    if (_frame) _frame->y = aY;
}
double InTeamClip::scaleX() const { return _frame ? _frame->scaleX : 0; }
double InTeamClip::scaleY() const { return _frame ? _frame->scaleY : 0; }
void InTeamClip::scaleX(double aS) {
    if (_frame) _frame->scaleX = aS;
}
void InTeamClip::scaleY(double aS) {
    if (_frame) _frame->scaleY = aS;
}
// Held weakly, so a tile doesn't keep its parent alive. Once the parent is gone this gives null
// and reAdd does nothing.
eng::NodePtr InTeamClip::parent() const { return _parent.lock(); }
// Keeps the frame's position and scale as they are; reset() later glides to a width suited to the
// new parent. A null parent is stored but doesn't take the frame out of the scene.
void InTeamClip::parent(const eng::NodePtr& aParent) {
    _parent = aParent;
    if (_frame && aParent) aParent->addChild(_frame);
}

void InTeamClip::cleanUp(bool aDestroyTextures) {
    // The glide writes to the frame, so it ends before anything is taken down.
    stopTween();
    if (_bar) {
        _bar->cleanUp();
        _bar.reset();
    }
    if (_name) _name = CleaningUtils::removeNodeAndDisposeFlashText(_name);
    if (_miniature) {
        _miniature->cleanUp(true);
        _miniature.reset();
    }
    if (_frame) {
        // Must come before the frame is let go: the map holds a bare address, and a later node at
        // that address would otherwise lead to this tile.
        frames().erase(_frame.get());
        _frame->onTouchBegan().remove(this, kPressTag);
        _level.reset();  // goes with the frame
        if (_backdrop) _backdrop = CleaningUtils::removeNodeAndDispose(_backdrop, aDestroyTextures);
        _barHolder.reset();
        _frame = CleaningUtils::removeNodeAndDispose(_frame, aDestroyTextures);
    }
    _creature.reset();
}
