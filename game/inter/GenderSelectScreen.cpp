/*
 * Builds both avatar boxes with one local lambda and sends a tap on either to choose(), with the
 * gender bound into the handler. choose() updates the player record, saves it unless holdOnly()
 * was set beforehand, takes the screen down and then runs the callback. The box pointers are null
 * once the screen is down, which makes a later choose() or parent() do nothing.
 */
#include "inter/GenderSelectScreen.h"

#include "engine/core/Log.h"
#include "inter/kit/KitNodes.h"
#include "inter/kit/ScreenKit.h"
#include "utils/media/CleaningUtils.h"
#include "utils/save/GameStateHooks.h"
#include "utils/save/GameStatePlayer.h"
#include "utils/save/GameStateUtility.h"

GenderSelectScreen::GenderSelectScreen(Callback aOnGenderSelected) : _onGenderSelected(std::move(aOnGenderSelected)) {
    _titleBox = ScreenKit::picture("interface_longbutton", 460, 72, 0xFF9ED8FF);
    _titleBox->cameraGroup = 2;
    _titleBox->y = -260;
    _title = ScreenKit::text(ScreenKit::Style::CentredGlow, _titleBox, 0, 0, 440, "Select your gender", 32);

    // The tap handler keeps aGender as a bare pointer, so callers must pass text that outlives the
    // box; the literals below last for the whole program.
    auto box = [this](double aX, const char* aAvatar, const char* aGender, eng::SpritePtr& aPicture) {
        auto b = ScreenKit::picture("interface_largeblue", static_cast<int>(BOX_WIDTH), static_cast<int>(BOX_HEIGHT), 0xFF2F7FB8);
        b->cameraGroup = 2;
        b->setPosition(aX, BOX_Y);
        b->touchable = true;
        aPicture = ScreenKit::picture(aAvatar, 220, 320, aGender[0] == 'm' ? 0xFF3C6E9A : 0xFFB85C8A);
        aPicture->cameraGroup = 2;
        // The panel picture is drawn for the save-slot window; here it is brought to the box's
        // size, the avatar on it keeping its own.
        if (b->textureWidth() > 0 && b->textureHeight() > 0) {
            // The avatar is a child of the box and would be stretched with it, so it gets the
            // inverse scale. For a 680 by 500 texture the box is scaled by 0.5 and 0.8 and the
            // avatar by 2 and 1.25, which multiply back to 1. The size check above keeps a zero
            // out of the divisions.
            b->scaleX = BOX_WIDTH / b->textureWidth();
            b->scaleY = BOX_HEIGHT / b->textureHeight();
            aPicture->scaleX = 1 / b->scaleX;
            aPicture->scaleY = 1 / b->scaleY;
        }
        b->addChild(aPicture);
        b->onTap().add(this, "GenderSelectScreen.choose", [this, aGender](const eng::TouchEvent&) { choose(aGender); });
        return b;
    };
    _male = box(-BOX_X, "avatar_largemale", "m", _maleAvatar);
    _female = box(BOX_X, "avatar_largefemale", "f", _femaleAvatar);
}

GenderSelectScreen::~GenderSelectScreen() {
    cleanUp();
}

void GenderSelectScreen::parent(const eng::NodePtr& aParent) {
    if (!aParent || !_titleBox) return;
    aParent->addChild(_titleBox);
    aParent->addChild(_male);
    aParent->addChild(_female);
}

void GenderSelectScreen::choose(const char* aGender) {
    if (!_male) return;
    if (GameStatePlayer* rec = GameStateHooks::record()) {
        rec->setGender(aGender);
        // Comes after setGender(), so the record already holds the new choice when it is saved.
        if (!_holdOnly) GameStateUtility::saveGender();
    } else {
        eng::trace("GenderSelectScreen: no player record to take the gender");
    }
    // Copied because cleanUp() clears the member, and called last because it may destroy this
    // screen.
    Callback cb = _onGenderSelected;
    cleanUp();
    if (cb) cb();
}

void GenderSelectScreen::cleanUp() {
    _onGenderSelected = nullptr;
    _title = CleaningUtils::removeNodeAndDisposeFlashText(_title);
    _titleBox = KitNodes::removeAndDisposeUnshared(_titleBox);
    // The handlers come off while the boxes still exist; the avatars then go before the boxes that
    // carry them.
    for (auto* b : {&_male, &_female})
        if (*b) (*b)->onTap().remove(this, "GenderSelectScreen.choose");
    _maleAvatar = KitNodes::removeAndDisposeUnshared(_maleAvatar);
    _femaleAvatar = KitNodes::removeAndDisposeUnshared(_femaleAvatar);
    _male = KitNodes::removeAndDisposeUnshared(_male);
    _female = KitNodes::removeAndDisposeUnshared(_female);
}
