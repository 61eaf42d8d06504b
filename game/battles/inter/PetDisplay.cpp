/*
 * Builds a tile whose parts hang on the crystal picture, so moving or tapping that one node serves
 * them all. The constructor makes the picture, icon and empty name; setCreature then adds a new
 * health bar, writes the name and fits it beside the icon. cleanUp takes the parts down before the
 * crystal they hang on, and the destructor runs it again.
 */
#include "battles/inter/PetDisplay.h"

#include <limits>

#include "inter/kit/BarDisplay.h"
#include "battles/inter/HudTweens.h"
#include "creatureinfo/CreatureData.h"
#include "creatureinfo/sideview/SideviewCreature.h"

PetDisplay::PetDisplay(int) {
    _bgSprite = hud::picture("interface_crystal");
    _rotateSprite = hud::picture("interface_rotate");
    _rotateSprite->setPosition(270, 0);
    _rotateSprite->touchable = true;
    _bgSprite->addChild(_rotateSprite);
    text = AssetCreator::CreateTextureTextLargeBlue(static_cast<int>(NAME_X), static_cast<int>(NAME_Y), 2, false, "");
    if (text) {
        // The unshrunk scale, read before any fitting; fitName starts from it each time, so a
        // short name after a long one regains its full size.
        _nameScale = text->scaleY;
        _bgSprite->addChild(text);
    }
}

PetDisplay::~PetDisplay() { cleanUp(); }

void PetDisplay::setCreature(const std::shared_ptr<SideviewCreature>& aCreature) {
    if (!aCreature || !_bgSprite) return;
    auto record = aCreature->creatureData();
    if (_health) _health->cleanUp();
    _health = std::make_unique<BarDisplay>();
    _health->parent(_bgSprite);
    _health->setPosition(140, 40);
    _health->setScale(0.8, 1);
    _health->mouseEnabled(true);
    if (record) _health->setFillSize(record->getHPAsPercentage());
    if (text && record) text->setText(hud::upper(record->name()));
    fitName();
    // Filling the tile again with the same creature id refreshes bar and name but keeps the held
    // creature, and marks the tile loaded.
    if (creature && record && creature->creatureData() && creature->creatureData()->id() == record->id()) {
        loaded = true;
        return;
    }
    creature = aCreature;
}

void PetDisplay::fitName() {
    if (!text || !_rotateSprite) return;
    // The icon's left edge in tile units: with local bounds starting at -30 and scale 1 it is 240,
    // which leaves the name 240 - 6 - 50 = 184.
    const double iconLeft = _rotateSprite->x + _rotateSprite->localBounds().x * _rotateSprite->scaleX;
    const double room = iconLeft - NAME_ICON_GAP - NAME_X;
    // On one line (a name has no blank to break at), as wide as the room allows, its height free.
    const double scale = text->fit(text->text(), room, std::numeric_limits<double>::infinity(), _nameScale, 0, 0);
    // Half the lost height is added to y: a text height of 40 shrunk from scale 1 to 0.8 moves the
    // name from -35 to -31.
    text->y = NAME_Y + text->textHeight() * (_nameScale - scale) / 2;
}

void PetDisplay::x(double aX) {
    if (_bgSprite) _bgSprite->x = aX;
}

void PetDisplay::y(double aY) {
    if (_bgSprite) _bgSprite->y = aY;
}

void PetDisplay::onTap(std::function<void()> aOnTap) {
    if (!_bgSprite) return;
    // The old listeners go first, so a new handler replaces the last one instead of joining it.
    _bgSprite->removeTouchListeners();
    _bgSprite->touchable = static_cast<bool>(aOnTap);
    // The name is most of the tile: a tap on it bubbles up to the tile like one on the crystal.
    if (text) text->touchable = static_cast<bool>(aOnTap);
    if (aOnTap) _bgSprite->onTap().add(this, "tile", [aOnTap](const eng::TouchEvent&) { aOnTap(); });
}

void PetDisplay::cleanUp(bool aReleasePictures) {
    if (_health) _health->cleanUp();
    _health.reset();
    // Tweens are keyed by the node's address, so they are stopped while the node still exists.
    if (_bgSprite) hud::stop(_bgSprite);
    text = CleaningUtils::removeNodeAndDisposeText(text);
    _rotateSprite = CleaningUtils::removeNodeAndDispose(_rotateSprite, false);
    _bgSprite = CleaningUtils::removeNodeAndDispose(_bgSprite, aReleasePictures);
    creature = nullptr;
}
