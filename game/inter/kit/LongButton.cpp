/*
 * Puts a caption inside a wide picture and treats the two as one button. The caption is a child of
 * the picture, so moving, fading or attaching the picture carries it along, while scaling has to
 * be countered on the caption. After cleanUp() the pointers are null and the methods do nothing or
 * return 0.
 */
#include "inter/kit/LongButton.h"

#include <algorithm>

#include "inter/kit/KitNodes.h"
#include "utils/media/AssetCreator.h"
#include "utils/media/CleaningUtils.h"
#include "utils/base/InitGame.h"

LongButton::LongButton(const std::string& aText) {
    _picture = KitNodes::pictureSprite("interface_longwindow");
    _caption = AssetCreator::CreateCenteredFlashTextWhiteGlowLight(
        0, 0, 0, _picture, static_cast<int>(CAPTION_WIDTH * InitGame::RESCALE), aText, CAPTION_SIZE);
    fitCaption();
    _caption->setScale(InitGame::RESCALE_REVERSE);
}

LongButton::~LongButton() { cleanUp(); }

void LongButton::fitCaption() {
    if (!_caption) return;
    const double r = InitGame::RESCALE;
    double inner = CAPTION_WIDTH * r;
    // A picture 400 wide at RESCALE 1 allows 400 * 0.88 = 352, less than the 400 of the field. An
    // empty picture has no width and leaves the field width as the limit.
    if (_picture && _picture->textureWidth() > 0)
        inner = std::min(inner, _picture->textureWidth() * CAPTION_FILL * r);
    AssetCreator::shrinkToFit(_caption, CAPTION_SIZE * r, inner);
    AssetCreator::centreShrunk(_caption, CAPTION_SIZE * r);
}

void LongButton::parent(const eng::NodePtr& aParent) {
    if (_picture && aParent) aParent->addChild(_picture);
}

double LongButton::x() const { return _picture ? _picture->x : 0; }
double LongButton::y() const { return _picture ? _picture->y : 0; }
void LongButton::x(double aX) {
    if (_picture) _picture->x = aX;
}
void LongButton::y(double aY) {
    if (_picture) _picture->y = aY;
}

void LongButton::alpha(double aAlpha) {
    if (_picture) _picture->alpha = aAlpha;
}
double LongButton::alpha() const { return _picture ? _picture->alpha : 0; }

void LongButton::scaleX(double aN) {
    if (!_picture) return;
    _picture->scaleX = aN;
    // Cancels the stretch inherited from the picture: at 0.6 the caption gets RESCALE_REVERSE /
    // 0.6, so its letters keep their width. aN is a divisor and must not be 0.
    if (_caption) _caption->scaleX = InitGame::RESCALE_REVERSE / aN;
}

void LongButton::scaleY(double aN) {
    if (!_picture) return;
    _picture->scaleY = aN;
    if (_caption) _caption->scaleY = InitGame::RESCALE_REVERSE / aN;
}

void LongButton::mouseClick(Callback aCallback) {
    if (!_picture) return;
    _picture->touchable = true;
    // The counter gives each callback its own tag ("LongButton.tap1", "LongButton.tap2"), so that
    // they stand side by side under the same owner.
    if (aCallback) _picture->onTap().add(this, "LongButton.tap" + std::to_string(++_callbacks), std::move(aCallback));
}

void LongButton::cleanUp(bool aDeleteTexture) {
    _caption = CleaningUtils::removeNodeAndDisposeFlashText(_caption);
    if (aDeleteTexture)
        _picture = KitNodes::removeAndDisposeUnshared(_picture);
    else
        _picture = CleaningUtils::removeNodeAndDispose(_picture, false);
}
