/*
 * Lays a native text field over ordinary scene pictures and funnels both ways of confirming, the
 * return key and the button, into next(). An accepted name passes from the field to the player
 * record, then cleanUp() takes the screen down, and the callback runs last. A null _field marks a
 * finished screen, so a further next() returns at once. The constructor only builds the parts;
 * parent() has to be called before they are shown.
 */
#include "inter/EnterName.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"
#include "inter/kit/KitNodes.h"
#include "inter/kit/LongButton.h"
#include "inter/kit/ScreenKit.h"
#include "maps/MapBase.h"
#include "utils/media/CleaningUtils.h"
#include "utils/save/GameStateHooks.h"
#include "utils/save/GameStatePlayer.h"
#include "utils/base/InitGame.h"
#include "utils/media/NativeText.h"

namespace {
// Falls back to 1 while RESCALE is not positive, so the field's font and width never come out as
// zero.
double R() { return InitGame::RESCALE > 0 ? InitGame::RESCALE : 1; }
}  // namespace

EnterName::EnterName(Callback aOnNameSelected) : _onNameSelected(std::move(aOnNameSelected)) {
    _titleBox = ScreenKit::picture("interface_longbutton", 460, 72, 0xFF9ED8FF);
    _titleBox->cameraGroup = 2;
    _titleBox->y = 70;
    _title = ScreenKit::text(ScreenKit::Style::CentredGlow, _titleBox, 0, 0, 440, "Enter Your Name", 32);
    _inputBox = ScreenKit::picture("interface_longbutton", 460, 72, 0xFF9ED8FF);
    _inputBox->cameraGroup = 2;
    _inputBox->y = 165;
    _inputBox->red = _inputBox->green = _inputBox->blue = 1.3;
    _continue = std::make_unique<LongButton>("CONTINUE");
    _continue->y(250);
    _continue->mouseClick([this](const eng::TouchEvent&) { next(); });

    _field = std::make_unique<NativeText>(1);
    _field->returnKeyLabel("done");
    _field->autoCorrect(true);
    _field->fontFamily("delicious-heavy");
    _field->fontSize(42 * R());
    _field->borderThickness(0);
    _field->width(460 * R());
    _field->textAlign("center");
    // Until the real stage size is known, a 960 by 640 design size times R() stands in. With R()
    // at 2 that gives 1920 by 1280, so x is (1920 - 920) / 2 = 500 and y is 640 + 280 = 920.
    const double stageW = InitGame::STAGE_WIDTH > 0 ? InitGame::STAGE_WIDTH : 960 * R();
    const double stageH = MapBase::STAGE_HEIGHT > 0 ? MapBase::STAGE_HEIGHT : 640 * R();
    _field->x((stageW - 460 * R()) / 2);
    _field->y(stageH / 2 + 140 * R());
    _field->text(DEFAULT_NAME);
    _field->addEventListener("focusIn", this, "EnterName.focus", [this](const eng::Event&) {
        // Only the first focus is watched.
        if (_focusSeen || !_field) return;
        _focusSeen = true;
        // Only the untouched placeholder is emptied. As _focusSeen is already set, a player who
        // types "Name" and comes back to the field keeps it.
        if (_field->text() == DEFAULT_NAME) _field->text("");
    });
    _field->addEventListener("keyDown", this, "EnterName.key", [this](const eng::Event& e) {
        if (static_cast<int>(e.param("keyCode").asNumber()) == RETURN_KEY) next();
    });
}

EnterName::~EnterName() {
    cleanUp();
}

void EnterName::parent(const eng::NodePtr& aParent) {
    if (!aParent || !_titleBox) return;
    aParent->addChild(_titleBox);
    aParent->addChild(_inputBox);
    _continue->parent(aParent);
    _continue->node()->cameraGroup = 2;
    // The field goes on the root and not on aParent, so cleanUp() has to take it off the stage
    // separately.
    if (_field) _field->addTo(KitNodes::root());
}

void EnterName::next() {
    if (!_field) return;
    const std::string name = _field->text();
    if (!ScreenKit::hasVisibleCharacter(name)) {
        // No name yet: CONTINUE waits, and the field keeps the keyboard (also after the return
        // key, which ends the entry once this press is handled).
        std::weak_ptr<eng::TextField> input = _field->input();
        _field->assignFocus();
        // The posted task holds a weak pointer because the screen may be closed before the queue
        // gets to it.
        eng::MainQueue::instance().post([input] {
            if (auto f = input.lock(); f && !f->disposed()) f->assignFocus();
        });
        return;
    }
    if (GameStatePlayer* rec = GameStateHooks::record())
        rec->setName(name);
    else
        eng::trace("EnterName: no player record to take the name");
    // cleanUp() clears _onNameSelected, so the callback is copied first. It runs last because it
    // may destroy this object; no member is touched after it.
    Callback cb = _onNameSelected;
    cleanUp();
    if (cb) cb();
}

void EnterName::cleanUp() {
    _onNameSelected = nullptr;
    if (_field) {
        try {
            _field->removeEventListener("focusIn", this, "EnterName.focus");
            _field->removeEventListener("keyDown", this, "EnterName.key");
            _field->removeFromStage();
            _field->cleanUp();
        } catch (const std::exception&) {
            // The field may already be gone from the stage.
        }
        // Dropped after the event that got here has been dispatched.
        std::shared_ptr<NativeText> dropped(_field.release());
        // The task does nothing itself: its capture keeps the field alive until the queue lets the
        // task go. release() has already made _field null, so a repeated key press finds nothing
        // to confirm.
        eng::MainQueue::instance().post([dropped] {});
    }
    if (_continue) _continue->cleanUp(false);
    // The title was made on _titleBox, so it is disposed of before the box.
    _title = CleaningUtils::removeNodeAndDisposeFlashText(_title);
    _inputBox = CleaningUtils::removeNodeAndDispose(_inputBox, false);
    _titleBox = KitNodes::removeAndDisposeUnshared(_titleBox);
}
