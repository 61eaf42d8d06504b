/*
 * Builds a tappable frame with a creature's picture and a small health bar in it, and sizes the
 * picture to the room left between them. The constructor makes frame, picture and bar and then
 * calls placePicture(), which measures all three. Picture and bar hang on the frame, so moving or
 * re-parenting the icon touches the frame alone. cleanUp() lets go of everything and runs again
 * from the destructor.
 */
#include "inventory/bag/CreatureIconDisplay.h"

#include <algorithm>
#include <cmath>

#include "inter/kit/BarDisplay.h"
#include "creatureinfo/sideview/BattleHealthBar.h"
#include "creatureinfo/CreatureData.h"
#include "library/CreatureLibraryData.h"
#include "library/SpeciesOffset.h"
#include "utils/media/CleaningUtils.h"
#include "utils/media/TextureManager.h"

namespace {
constexpr const char* kTapTag = "CreatureIconDisplay.tap";
}

// The factor starts at 1, so small pictures are not enlarged, and a size of zero is skipped to
// avoid dividing by it. A picture of 80 by 50 gives min(1, 0.5, 0.8) = 0.5.
double CreatureIconDisplay::fitFactor(double aWidth, double aHeight) {
    double f = 1;
    if (aWidth > 0) f = std::min(f, FIT_SIZE / aWidth);
    if (aHeight > 0) f = std::min(f, FIT_SIZE / aHeight);
    return f;
}

CreatureIconDisplay::CreatureIconDisplay(std::shared_ptr<CreatureData> aCreature) : _creature(std::move(aCreature)) {
    _frame = eng::Sprite::create(TextureManager::getPictureTexture("interface_itemhold"));
    _frame->setScale(FRAME_SCALE);
    _frame->cameraGroup = 2;
    _frame->touchable = true;

    eng::TexturePtr side;
    if (_creature)
        if (auto species = _creature->creatureLibraryData()) side = species->sideViewClass();
    _picture = eng::Sprite::create(side);
    _picture->cameraGroup = 2;
    _frame->addChild(_picture);

    _healthBar = std::make_unique<BattleHealthBar>(0.4);
    _healthBar->setCreature(_creature, true);
    _healthBar->smallDisplay();
    _healthBar->parent(_frame);
    placePicture();
}

// The creature stands on its feet (the species' pivot of the picture) at the frame's middle, on the
// small health bar, its whole picture between the frame's rim and the bar: the fit rule's size,
// smaller when the picture would not fit that room.
void CreatureIconDisplay::placePicture() {
    const double w = _picture->textureWidth(), h = _picture->textureHeight();
    if (w <= 0 || h <= 0) return;
    const eng::Rect frame = _frame->localBounds();
    const double top = frame.y + RIM;
    double bottom = frame.y + frame.h - RIM;
    if (auto* bar = _healthBar->healthBar(); bar && bar->background()) {
        const auto& bg = *bar->background();
        bottom = std::min(bottom, bg.y + bg.localBounds().y * std::fabs(bg.scaleY) - BAR_GAP);
    }
    SpeciesPoint feet{static_cast<int>(w / 2), static_cast<int>(h)};
    if (_creature)
        if (auto species = _creature->creatureLibraryData()) feet = species->battleTextureOffset;
    const double halfWidth = frame.w / 2 - RIM;
    // The longer side of the pivot decides the width limit, since both sides must stay inside the
    // frame; the floor of 1 keeps the divisor above zero.
    const double wide = std::max({1.0, static_cast<double>(feet.x), w - feet.x});
    // The frame's own scale multiplies its children, so it is divided out: 80 by 50 gives 2 * 0.5
    // / 1.3, about 0.77, before the limits of the room apply.
    double scale = 2 * fitFactor(w, h) / FRAME_SCALE;
    scale = std::min({scale, (bottom - top) / h, halfWidth / wide});
    _picture->setScale(scale);
    _picture->x = 0;
    // Raises the pivot by the part of the picture below the feet, so that the lower edge rests on
    // `bottom`.
    _picture->y = bottom - (h - feet.y) * scale;
    SpeciesOffset::place(*_picture, feet);
}

CreatureIconDisplay::~CreatureIconDisplay() { cleanUp(); }

void CreatureIconDisplay::onClick(Callback aCallback) {
    _callback = std::move(aCallback);
    if (!_frame) return;
    // Removing the old listener first makes a second call replace the tap instead of adding
    // another.
    _frame->onTap().remove(this, kTapTag);
    _frame->onTap().add(this, kTapTag, [this](const eng::TouchEvent&) {
        // The callback may clean this icon up: call copies and touch nothing afterwards.
        Callback cb = _callback;
        std::shared_ptr<CreatureData> creature = _creature;
        if (cb) cb(creature);
    });
}

void CreatureIconDisplay::x(double aX) {
    if (_frame) _frame->x = aX;
}

void CreatureIconDisplay::y(double aY) {
    if (_frame) _frame->y = aY;
}

void CreatureIconDisplay::parent(const eng::NodePtr& aParent) {
    if (_frame && aParent) aParent->addChild(_frame);
}

void CreatureIconDisplay::cleanUp() {
    _picture = CleaningUtils::removeNodeAndDispose(_picture, false);
    if (_healthBar) _healthBar->cleanUp();
    _healthBar.reset();
    _frame = CleaningUtils::removeNodeAndDispose(_frame, false);
    _creature.reset();
    _callback = nullptr;
}
