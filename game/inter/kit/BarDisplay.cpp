#include "inter/kit/BarDisplay.h"

#include <algorithm>
#include <cmath>

#include "utils/media/CleaningUtils.h"
#include "utils/media/TextureManager.h"

namespace {
eng::SpritePtr barSprite() {
    // Shared by every bar; made permanent so that no bar's clean-up or the sweep takes it away.
    return eng::Sprite::create(TextureManager::getPictureTexture("healthbar", true));
}
}  // namespace

BarDisplay::BarDisplay(double aRed, double aGreen, double aBlue) {
    _bg = barSprite();
    _bg->setColour(0.8, 0.4, 1);
    _bg->alpha = 1;
    _bar = barSprite();
    _bar->setColour(aRed, aGreen, aBlue);
    layout();
}

BarDisplay::~BarDisplay() { cleanUp(); }

void BarDisplay::parent(const eng::NodePtr& aParent) {
    if (!aParent || !_bar) return;
    aParent->addChild(_bg);
    aParent->addChild(_bar);
}

void BarDisplay::setPosition(double aX, double aY) {
    _x = aX;
    _y = aY;
    layout();
}

void BarDisplay::setScale(double aX, double aY) {
    if (aY == 0 && aX != 0) {
        _scaleX = aX;
    } else if (aX == 0 && aY != 0) {
        _scaleY = aY;
    } else {
        _scaleX = aX;
        _scaleY = aY;
    }
    layout();
}

void BarDisplay::alpha(double aAlpha) {
    if (!_bar) return;
    _bar->alpha = aAlpha;
    _bg->alpha = aAlpha;
}

double BarDisplay::alpha() const { return _bar ? _bar->alpha : 0; }

void BarDisplay::visible(bool aOn) {
    if (!_bar) return;
    _bar->visible = aOn;
    _bg->visible = aOn;
}

void BarDisplay::setFillSize(double aFraction) {
    if (!_bar) return;
    double v = std::trunc(aFraction * 1000) / 1000;
    if (std::trunc(v * 1000) == std::trunc(_lastFill * 1000)) return;
    _lastFill = v;
    _shown = std::clamp(v, 0.0, 1.0);
    layout();
}

void BarDisplay::layout() {
    if (!_bar) return;
    _bg->setPosition(_x, _y);
    _bg->scaleX = _scaleX;
    _bg->scaleY = _scaleY;
    // The bar stands where the full bar stands and shows its picture up to the fill: the rest is
    // cut away, as a mask from the left end would.
    _bar->scaleX = _scaleX;
    _bar->scaleY = _scaleY;
    _bar->setPosition(_x, _y);
    _bar->showLeft = _shown;
}

void BarDisplay::mouseEnabled(bool aOn) {
    if (_bg) _bg->touchable = aOn;
}

void BarDisplay::cleanUp() {
    _bar = CleaningUtils::removeNodeAndDispose(_bar, false);
    _bg = CleaningUtils::removeNodeAndDispose(_bg, false);
}
