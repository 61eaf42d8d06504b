/*
 * Builds the common frame of a dialog: a shield that holds off other taps, the box picture and a
 * close button. The constructor puts them up and sets DIALOG_OPEN; cleanUp takes them down and
 * clears it. No tap handler is hung on the button here.
 */
#include "inter/kit/DialogBase.h"

#include "inter/kit/KitNodes.h"
#include "utils/media/CleaningUtils.h"

bool DialogBase::DIALOG_OPEN = false;

DialogBase::DialogBase() {
    DIALOG_OPEN = true;
    auto root = KitNodes::root();
    // While a box is up, only it takes taps.
    _shield = KitNodes::modalShield();
    _sprite = KitNodes::pictureSprite("inter_dialogbox");
    _sprite->cameraGroup = static_cast<std::uint32_t>(_cameraRef);
    _sprite->setPosition(0, 0);
    root->addChild(_sprite);
    _close = KitNodes::pictureSprite("interface_close", true);
    _close->cameraGroup = static_cast<std::uint32_t>(_cameraRef);
    _close->setPosition(CLOSE_X, CLOSE_Y);
    _close->touchable = true;
    _sprite->addChild(_close);
    root->addChild(_sprite);  // to the front of the root's children
}

// The new button hangs on the root, not on the box, and lands on the same spot only while the box
// stands at 0, 0. A handler hung on the old button has to be hung again.
void DialogBase::recreateCloseButton() {
    _close = CleaningUtils::removeNodeAndDispose(_close, false);
    _close = KitNodes::pictureSprite("interface_close", true);
    _close->cameraGroup = static_cast<std::uint32_t>(_cameraRef);
    _close->setPosition(CLOSE_X, CLOSE_Y);
    _close->touchable = true;
    KitNodes::root()->addChild(_close);
}

void DialogBase::cleanUp() {
    DIALOG_OPEN = false;
    _shield = KitNodes::removeShield(_shield);
    // Removed separately because after recreateCloseButton it is no longer a child of the box.
    _close = CleaningUtils::removeNodeAndDispose(_close, false);
    // The box picture is shared by every open dialog.
    _sprite = KitNodes::removeAndDisposeUnshared(_sprite);
}
