/*
 * Builds a captioned picture with an invisible hit area as its child, and runs it either as an
 * ordinary button or as a switch for a stored setting. Ordinary taps go to the hit area, and the
 * toggle handler sits on the picture. The last callback and the parent are remembered so that
 * alpha() can hide the button and later bring it back. Once backgroundAlpha() has moved the
 * caption out of the picture, the caption no longer follows the picture's scale or fitting.
 * cleanUp() empties the pointers, and the destructor calls it too.
 */
#include "inter/kit/PlainButton.h"

#include <algorithm>

#include "inter/kit/KitNodes.h"
#include "inter/kit/KitServices.h"
#include "utils/media/AssetCreator.h"
#include "utils/media/CleaningUtils.h"
#include "utils/base/InitGame.h"
#include "utils/base/LastMouseAction.h"

namespace {
constexpr const char* kTapTag = "PlainButton.tap";
constexpr const char* kToggleTag = "PlainButton.toggle";

std::string settingOfCaption(const std::string& aText) {
    if (aText == "Music") return "music";
    if (aText == "Sounds") return "sounds";
    if (aText == "Pwr Wheel") return "powerwheel";
    return "";
}
}  // namespace

std::string PlainButton::toggleCaption(const std::string& aSetting, bool aOn) {
    // Any setting other than the first two gets the power wheel's head: "sounds" with false gives
    // "SOUNDS: Off".
    std::string head = aSetting == "music" ? "MUSIC: " : aSetting == "sounds" ? "SOUNDS: " : "PWR WHEEL: ";
    return head + (aOn ? "On" : "Off");
}

PlainButton::PlainButton(const std::string& aText, double aDefaultScale) : _defaultScale(aDefaultScale) {
    _setting = settingOfCaption(aText);
    _picture = KitNodes::pictureSprite("movebutton");
    _picture->setScale(PICTURE_SCALE * _defaultScale);
    _picture->cameraGroup = 2;

    // A toggle shows the stored value from the start, not the caption it was made with.
    makeCaption(_setting.empty() ? aText : toggleCaption(_setting, KitServices::setting(_setting)));

    _hitArea = eng::Sprite::create(KitNodes::solidTexture("npctexture", 50, 80, 0xFFFFFFFFu));
    _hitArea->alpha = 0;
    // A picture 160 wide gives 160 * 1.4 / 80 = 2.8, which makes a 50 wide texture 140 wide,
    // before the picture's own scale is applied.
    _hitArea->scaleX = _picture->textureWidth() * PICTURE_SCALE / 80;
    _hitArea->touchable = true;
    _picture->addChild(_hitArea);

    if (!_setting.empty()) {
        _picture->touchable = true;
        // Kept on the picture because mouseClick() and registerSaved() clear all callbacks of the
        // hit area, which would remove the toggle as well.
        _picture->onTap().add(this, kToggleTag, [this](const eng::TouchEvent&) { onToggle(); });
    }
}

PlainButton::~PlainButton() { cleanUp(); }

void PlainButton::makeCaption(const std::string& aText) {
    double r = InitGame::RESCALE;
    _caption = AssetCreator::CreateCenteredFlashTextWhiteGlowLight(0, -5, 2, _picture, static_cast<int>(CAPTION_WIDTH * r),
                                                                   aText, CAPTION_SIZE * _defaultScale);
    fitCaption();
    // Divides out the picture's scale, which the caption inherits. With a default scale of 0.5 the
    // picture stands at 0.7 and the caption at RESCALE_REVERSE / 0.7; only the font size follows
    // the default scale.
    _caption->setScale(InitGame::RESCALE_REVERSE / (PICTURE_SCALE * _defaultScale));
}

void PlainButton::fitCaption() {
    if (!_caption) return;
    // The caption keeps inside the straight part of the pill and a little into its round ends.
    const double r = InitGame::RESCALE;
    double inner = CAPTION_WIDTH * r;
    // With a picture 160 wide, default scale 1 and RESCALE 1 the limit is 160 * 1.4 * 0.84 =
    // 188.16, below the 220 of the field.
    if (_picture && _picture->textureWidth() > 0)
        inner = std::min(inner, _picture->textureWidth() * PICTURE_SCALE * _defaultScale * CAPTION_FILL * r);
    AssetCreator::shrinkToFit(_caption, CAPTION_SIZE * _defaultScale * r, inner);
    // A caption set left by align() keeps its top-left pivot; centring it again would shift it.
    if (_caption->format().align == eng::TextAlign::Center) AssetCreator::centreShrunk(_caption, CAPTION_SIZE * _defaultScale * r);
}

void PlainButton::onToggle() {
    LastMouseAction::update();
    // Reads the store on each tap instead of keeping a copy, so a change made elsewhere is
    // respected. The caption is fitted again because "Off" is longer than "On".
    bool on = !KitServices::setting(_setting);
    KitServices::setSetting(_setting, on);
    if (_caption) _caption->setText(toggleCaption(_setting, on));
    fitCaption();
}

void PlainButton::parent(const eng::NodePtr& aParent) {
    if (!_picture || !aParent) return;
    // Held weakly: the button remembers where to return after being hidden without keeping that
    // node alive.
    _knownParent = aParent;
    aParent->addChild(_picture);
}

eng::NodePtr PlainButton::parent() const { return _picture ? _picture->parentPtr() : nullptr; }

double PlainButton::x() const { return _picture ? _picture->x : 0; }
double PlainButton::y() const { return _picture ? _picture->y : 0; }
void PlainButton::x(double aX) {
    if (_picture) _picture->x = aX;
}
void PlainButton::y(double aY) {
    if (_picture) _picture->y = aY;
}

void PlainButton::text(const std::string& aText) {
    if (!_caption) return;
    _caption->setText(aText);
    if (!_captionOutside) fitCaption();
}

std::string PlainButton::text() const { return _caption ? _caption->text() : std::string(); }

void PlainButton::mouseClick(Callback aCallback) {
    if (!_hitArea) return;
    _hitArea->touchable = true;
    _hitArea->onTap().removeAll();
    if (aCallback) {
        // The copy must come before the move on the next line. A null callback skips this, so the
        // callback saved earlier stays and returns with the next non-zero alpha().
        _saved = aCallback;
        _hitArea->onTap().add(this, kTapTag, std::move(aCallback));
    }
}

void PlainButton::registerSaved() {
    // Clearing first keeps repeated showing from stacking up the same callback. The caller has to
    // make sure the hit area exists.
    _hitArea->onTap().removeAll();
    if (_saved) _hitArea->onTap().add(this, kTapTag, _saved);
}

void PlainButton::moveIndex(int aIndex) {
    if (_hitArea) _hitArea->userData["moveIndex"] = eng::Value(aIndex);
}

double PlainButton::alpha() const { return _picture ? _picture->alpha : 0; }

void PlainButton::alpha(double aAlpha) {
    if (!_picture || !_hitArea) return;
    auto known = _knownParent.lock();
    if (aAlpha == 0) {
        _hitArea->touchable = false;
        // Detaches only from the remembered parent; a picture that now hangs elsewhere stays
        // there, though untappable.
        if (known && _picture->parent() == known.get()) known->removeChild(_picture.get());
    } else {
        _hitArea->touchable = true;
        registerSaved();
        // Runs for any non-zero value, so even a change from 1 to 0.5 attaches the picture again
        // and brings it to the front.
        if (known) known->addChild(_picture);
    }
    _picture->alpha = aAlpha;
}

void PlainButton::scaleX(double aN) {
    if (!_picture) return;
    _picture->scaleX = aN;
    if (_caption && !_captionOutside) _caption->scaleX = InitGame::RESCALE_REVERSE / aN;
}

void PlainButton::scaleY(double aN) {
    if (!_picture) return;
    // aN is a factor on top of the picture scale: 0.5 gives 0.7. A caption moved outside does not
    // inherit this, so it is left alone.
    _picture->scaleY = PICTURE_SCALE * aN;
    if (_caption && !_captionOutside) _caption->scaleY = InitGame::RESCALE_REVERSE / (PICTURE_SCALE * aN);
}

void PlainButton::align(int) {
    if (!_caption) return;
    eng::TextFormat f = _caption->format();
    f.align = eng::TextAlign::Left;
    _caption->setFormat(f);
    // (-70, -15) is the caption's top-left corner: keeping the centring pivot would lift the
    // caption half its height out of the pill.
    _caption->pivotX = 0;
    _caption->pivotY = 0;
    _caption->setPosition(-70, -15);
}

void PlainButton::turnGreen() {
    if (_picture) _picture->setColour(0.6, 1.2, 0.4);
}

void PlainButton::backgroundAlpha(double aAlpha) {
    if (!_picture) return;
    eng::NodePtr host = _picture->parentPtr();
    _caption = CleaningUtils::removeNodeAndDisposeFlashText(_caption);
    double r = InitGame::RESCALE;
    // Made without a parent and hung beside the picture below, so that the picture's alpha does
    // not fade it.
    _caption = AssetCreator::CreateCenteredAlignedFlashTextNoGlow(0, 0, 2, nullptr, static_cast<int>(CAPTION_WIDTH * r),
                                                                  "CREDITS", CAPTION_SIZE, 0xFFFFFF);
    KitNodes::centre(_caption);
    _caption->setScale(InitGame::RESCALE_REVERSE);
    // The position is copied once. Later calls of x() and y() move only the picture, so place the
    // button before this.
    _caption->setPosition(_picture->x, _picture->y);
    if (host) host->addChild(_caption);
    _captionOutside = true;
    _picture->alpha = aAlpha;
}

void PlainButton::cleanUp() {
    _knownParent.reset();
    // Releases whatever the saved callback captured. The caption is removed on its own because it
    // may hang on the picture's parent instead of the picture.
    _saved = nullptr;
    _caption = CleaningUtils::removeNodeAndDisposeFlashText(_caption);
    // The picture and the hit-area textures are shared by every live button.
    _picture = CleaningUtils::removeNodeAndDispose(_picture, false);
    _hitArea = CleaningUtils::removeNodeAndDispose(_hitArea, false);
}
