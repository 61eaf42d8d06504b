/*
 * Shows four starter creatures with a button under each and runs the choice between them. The
 * constructor takes the HUD bar down, builds camera, background and holder, then fills the views
 * from TABLE. A tap goes through onChoose(), which fades the other three and hands the chosen view
 * to a ConfirmCreature; its answer comes back to onCloseCreatureSelect(), where 0 restores the row
 * and anything else closes the screen. Objects that may be inside their own callback are released
 * through the main queue.
 */
#include "inter/startgame/CreatureSelectScreen.h"

#include <algorithm>
#include <cmath>

#include "creatureinfo/CreatureData.h"
#include "creatureinfo/sideview/SideviewCreature.h"
#include "effects/PivotSprite.h"
#include "engine/app/Engine.h"
#include "engine/core/MainQueue.h"
#include "inter/GeneralInterface.h"
#include "inter/kit/KitNodes.h"
#include "inter/kit/PlainButton.h"
#include "inter/startgame/ConfirmCreature.h"
#include "utils/media/AssetCreator.h"
#include "utils/media/CleaningUtils.h"
#include "utils/base/InitGame.h"
#include "inter/kit/StoreScreenServices.h"

CreatureSelectScreen* CreatureSelectScreen::ref = nullptr;

namespace {
// Camera groups: the interface camera draws before this screen's own, so the background in group 2
// lies behind the starters in group 1.
constexpr int kInterface = 2;
constexpr int kMapGroup = 1;

// The x that keeps the side view's picture, standing at aX, inside the screen's sides.
double insideScreen(const std::shared_ptr<SideviewCreature>& aView, double aX) {
    const auto& d = aView ? aView->display() : nullptr;
    if (!d) return aX;
    const eng::Rect r = d->localBounds();
    if (r.empty()) return aX;
    const eng::Affine m = d->worldTransform();
    // All four corners are mapped because a mirrored view has a negative scaleX, which swaps its
    // left and right sides; the smallest and largest x are then the true sides.
    double l = 1e9, rt = -1e9;
    for (const eng::Point c : {m.apply(r.x, r.y), m.apply(r.x + r.w, r.y), m.apply(r.x, r.y + r.h),
                               m.apply(r.x + r.w, r.y + r.h)}) {
        l = std::min(l, c.x);
        rt = std::max(rt, c.x);
    }
    const double left = InitGame::screenLeft() + CreatureSelectScreen::EDGE_MARGIN;
    const double right = InitGame::screenRight() - CreatureSelectScreen::EDGE_MARGIN;
    // Whole units: the side view stands on whole x.
    if (l < left) return aX + std::ceil(left - l);
    // The left side is tried first. With a right limit of 476 and a picture reaching 480.5, the
    // overhang of 4.5 is rounded up to 5, so an aX of 325 becomes 320.
    if (rt > right) return aX - std::ceil(rt - right);
    return aX;
}
}  // namespace

CreatureSelectScreen::CreatureSelectScreen(std::function<void()> aOnClose) : _onClose(std::move(aOnClose)) {
    if (GeneralInterface::REF) GeneralInterface::REF->cleanUp();
    ref = this;
    auto root = KitNodes::root();

    _camera = eng::Camera::create(kMapGroup, InitGame::RESCALE);
    root->addChild(_camera);

    // The battle background, stretched to the screen's width.
    _background = StoreScreenServices::pictureSprite("battlebg");
    _background->cameraGroup = kInterface;
    // A missing or zero-width texture keeps its scale, which avoids dividing by zero. With
    // RESCALE_REVERSE 1, a stage 960 wide and a texture 480 wide, scaleX is 2.
    if (auto t = _background->texture(); t && t->width() > 0) {
        const double stageWidth = InitGame::STAGE_WIDTH > 0 ? InitGame::STAGE_WIDTH : 960 * InitGame::RESCALE;
        _background->scaleX = stageWidth * InitGame::RESCALE_REVERSE / t->width();
    }
    root->addChild(_background);

    _holder = AssetCreator::createSprite(0);
    root->addChild(_holder);

    for (int i = 0; i < STARTERS; ++i) {
        const Starter& s = TABLE[static_cast<std::size_t>(i)];
        auto record = std::make_shared<CreatureData>();
        record->setCreatureDebugData(1, s.species, LEVEL);
        // ConfirmCreature later reads this record back from the view, names it and adds it to the
        // player, so the creature on show is the one taken.
        auto view = std::make_shared<SideviewCreature>(_holder);
        view->setCreatureData(record);
        // Drawn by this screen's own camera only.
        if (auto& d = view->display()) {
            d->cameraGroup = kMapGroup;
            if (d->texture()) PivotSprite::clearTexturePivot(d->texture().get());
        }
        view->scaleX(s.mirrored ? -CREATURE_SCALE : CREATURE_SCALE);
        view->scaleY(CREATURE_SCALE);
        view->x(s.x);
        view->y(s.y);
        // Measured only after scale and position are set, because insideScreen() reads the world
        // transform. The result is kept as the place to which onChoose() and placeAll() tween the
        // view.
        _homeX[static_cast<std::size_t>(i)] = insideScreen(view, s.x);
        view->x(_homeX[static_cast<std::size_t>(i)]);
        _creatures[static_cast<std::size_t>(i)] = view;
    }
    reshowButtons();
}

CreatureSelectScreen::~CreatureSelectScreen() {
    if (ref == this) ref = nullptr;
    if (!_cleaned && eng::Engine::current()) cleanUp();
}

void CreatureSelectScreen::hideButtons() {
    for (auto& b : _buttons) {
        if (b) b->cleanUp();
        // A button may be the one whose tap is being handled.
        if (b) {
            std::shared_ptr<PlainButton> dropped(b.release());
            eng::MainQueue::instance().post([dropped] {});
        }
    }
}

void CreatureSelectScreen::reshowButtons() {
    hideButtons();
    for (int i = 0; i < STARTERS; ++i) {
        const Starter& s = TABLE[static_cast<std::size_t>(i)];
        auto b = std::make_unique<PlainButton>(s.caption);
        b->parent(_holder);
        b->x(s.buttonX);
        b->y(BUTTON_Y);
        b->mouseClick([this, i](const eng::TouchEvent&) { onChoose(i); });
        _buttons[static_cast<std::size_t>(i)] = std::move(b);
    }
}

void CreatureSelectScreen::onChoose(int aIndex) {
    if (_cleaned || _confirmCreature) return;
    hideButtons();
    auto& tweens = KitNodes::tweens();
    for (int i = 0; i < STARTERS; ++i) {
        if (i == aIndex) continue;
        auto& view = _creatures[static_cast<std::size_t>(i)];
        const Starter& s = TABLE[static_cast<std::size_t>(i)];
        if (!view || !view->display()) continue;
        std::weak_ptr<SideviewCreature> weak = view;
        tweens.to(view->display().get(), FADE_SECONDS,
                  {view->tweenProperty("x", _homeX[static_cast<std::size_t>(i)]), view->tweenProperty("y", s.y), view->tweenProperty("alpha", 0)})
            ->onComplete([weak] {
                // A side view that had not yet faded into its awake look would do so now.
                auto v = weak.lock();
                if (!v || !v->display()) return;
                KitNodes::tweens().killTweensOf(v->display().get());
                v->alpha(0);
            });
    }
    // Built last: its constructor starts the chosen view's own move, which is why the loop above
    // leaves that one out.
    _confirmCreature = std::make_shared<ConfirmCreature>(_creatures[static_cast<std::size_t>(aIndex)],
                                                         [this](int aCode) { onCloseCreatureSelect(aCode); });
}

void CreatureSelectScreen::placeAll(double aAlpha) {
    auto& tweens = KitNodes::tweens();
    for (int i = 0; i < STARTERS; ++i) {
        auto& view = _creatures[static_cast<std::size_t>(i)];
        const Starter& s = TABLE[static_cast<std::size_t>(i)];
        if (!view || !view->display()) continue;
        tweens.to(view->display().get(), FADE_SECONDS,
                  {view->tweenProperty("x", _homeX[static_cast<std::size_t>(i)]), view->tweenProperty("y", s.y),
                   view->tweenProperty("alpha", aAlpha)});
    }
}

void CreatureSelectScreen::onCloseCreatureSelect(int aCode) {
    if (_confirmCreature) {
        _confirmCreature->cleanUp();
        // This runs inside the confirm view's own onSelect() or onBack(), so the view must outlive
        // the call. Its cleanUp() has already emptied its callback, so no second answer can come.
        std::shared_ptr<ConfirmCreature> dropped = std::move(_confirmCreature);
        _confirmCreature.reset();
        eng::MainQueue::instance().post([dropped] {});
    }
    if (aCode == 0) {
        reshowButtons();
        placeAll(1);
        return;
    }
    // Copied because cleanUp() empties _onClose and the callback may itself call cleanUp(). The
    // screen must still exist when the callback returns, since cleanUp() runs on it next.
    auto onClose = _onClose;
    if (onClose) onClose();
    cleanUp();
}

void CreatureSelectScreen::cleanUp() {
    if (ref == this) ref = nullptr;
    if (_cleaned) return;
    _cleaned = true;
    _onClose = nullptr;
    _camera = CleaningUtils::removeNodeAndDisposeCamera(_camera);
    hideButtons();
    // The background's texture is shared with the store and the battles.
    _background = CleaningUtils::removeNodeAndDispose(_background, false);
    for (auto& view : _creatures) {
        if (!view) continue;
        // The tweens were given the display as a raw pointer, so they are stopped before the view
        // goes.
        if (view->display()) KitNodes::tweens().killTweensOf(view->display().get());
        view->cleanUp(true);
        view.reset();
    }
    // Still set only when cleanUp() comes while the confirm view is open; its buttons hang on the
    // holder, so it goes first.
    if (_confirmCreature) {
        _confirmCreature->cleanUp();
        std::shared_ptr<ConfirmCreature> dropped = std::move(_confirmCreature);
        _confirmCreature.reset();
        eng::MainQueue::instance().post([dropped] {});
    }
    _holder = CleaningUtils::removeNodeAndDispose(_holder);
    if (GeneralInterface::REF) GeneralInterface::REF->recreate();
}
