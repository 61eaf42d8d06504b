/*
 * Puts a description into a stat box picture at the right of the screen. The constructor picks the
 * text, builds the box and hangs the text on it, so moving the box carries the text along.
 */
#include "inter/kit/CreatureInfoSprite.h"

#include <algorithm>

#include "inter/kit/KitNodes.h"
#include "utils/media/AssetCreator.h"
#include "utils/media/CleaningUtils.h"
#include "utils/base/InitGame.h"

// In design units a 960 wide stage gives 265, and 1136 or more gives 265 + 88 = 353. Only the
// upper end is held: a stage narrower than 960 gives less than 265.
double CreatureInfoSprite::panelX() {
    double w = InitGame::STAGE_WIDTH * InitGame::RESCALE_REVERSE;
    // On a wider stage the panels move right with the screen's edge, up to the widest phone
    // screen (1136 units); beyond it they stay beside the creature and the buttons they go with.
    return 265 + std::min((w - 960) / 2, MAX_SHIFT);
}

CreatureInfoSprite::CreatureInfoSprite(const CreaturePanelData* aCreature, const eng::NodePtr& aParent,
                                       const std::string* aSpeciesDescription) {
    std::string description = aCreature ? aCreature->description
                                        : (aSpeciesDescription ? *aSpeciesDescription : std::string());
    _box = KitNodes::pictureSprite("interface_statbox");
    _box->cameraGroup = 2;
    _box->setPosition(panelX(), -40);
    if (aParent) aParent->addChild(_box);
    double r = InitGame::RESCALE;
    // Field sizes are multiplied by RESCALE and the node is scaled by RESCALE_REVERSE at the end,
    // so a new size here needs the factor too.
    _text = AssetCreator::CreateCenteredFlashTextWhiteGlowLight(0, 10, 2, _box, static_cast<int>(400 * r), description, 22);
    eng::TextFormat f = _text->format();
    f.align = eng::TextAlign::Left;
    _text->setFormat(f);
    _text->setWordWrap(true);
    _text->setFieldSize(_text->fieldWidth(), static_cast<int>(180 * r));
    KitNodes::centre(_text);
    _text->setScale(InitGame::RESCALE_REVERSE);
}

CreatureInfoSprite::~CreatureInfoSprite() { cleanUp(); }

void CreatureInfoSprite::y(double aY) {
    if (_box) _box->y = aY;
}

void CreatureInfoSprite::setText(const std::string& aText) {
    if (_text) _text->setText(aText);
}

void CreatureInfoSprite::cleanUp() {
    _text = CleaningUtils::removeNodeAndDisposeFlashText(_text);
    _box = KitNodes::removeAndDisposeUnshared(_box);
}
