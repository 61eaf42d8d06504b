/*
 * Shows a creature as a framed picture with a small health bar, and reports taps on it. Everything
 * hangs on the frame, so x(), y() and parent() move the whole icon through that one node.
 * onClick() installs the tap handler, and cleanUp(), also run by the destructor, takes the pieces
 * apart and lets go of the creature.
 */
#include "inventory/CreatureIconDisplay.h"

#include <algorithm>

#include "battles/inter/BattleHealthBar.h"
#include "creatureinfo/CreatureData.h"
#include "library/CreatureLibraryData.h"
#include "utils/CleaningUtils.h"
#include "utils/TextureManager.h"

namespace {
constexpr const char* kTapTag = "CreatureIconDisplay.tap";
}

// Starting from 1 means a picture is shrunk but never enlarged, and the tighter side wins: at
// twice FIT_SIZE wide and half FIT_SIZE high the factor is 0.5. A side of 0 sets no limit, which
// also avoids dividing by it.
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
    // Sprites are drawn centred on their origin, so the fitted picture stands in the frame's middle.
    double f = fitFactor(_picture->textureWidth(), _picture->textureHeight());
    // The picture inherits the frame's scale, so dividing by FRAME_SCALE cancels it: next to the
    // frame the picture stands at 2 * f, whatever FRAME_SCALE is.
    _picture->setScale(2 * f / FRAME_SCALE);
    _frame->addChild(_picture);

    _healthBar = std::make_unique<BattleHealthBar>(0.4);
    _healthBar->setCreature(_creature, true);
    _healthBar->smallDisplay();
    _healthBar->parent(_frame);
}

CreatureIconDisplay::~CreatureIconDisplay() { cleanUp(); }

void CreatureIconDisplay::onClick(Callback aCallback) {
    _callback = std::move(aCallback);
    if (!_frame) return;
    // The earlier handler goes first, so a second call replaces the callback instead of firing
    // twice per tap.
    _frame->onTap().remove(this, kTapTag);
    _frame->onTap().add(this, kTapTag, [this](const eng::TouchEvent&) {
        // The callback may clean this icon up: call copies and touch nothing afterwards.
        Callback cb = _callback;
        // Keeps the creature alive through the call even if cleanUp() resets _creature meanwhile.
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
    // The picture and the health bar go before the frame that carries them.
    _picture = CleaningUtils::removeNodeAndDispose(_picture, false);
    if (_healthBar) _healthBar->cleanUp();
    _healthBar.reset();
    _frame = CleaningUtils::removeNodeAndDispose(_frame, false);
    _creature.reset();
    _callback = nullptr;
}
