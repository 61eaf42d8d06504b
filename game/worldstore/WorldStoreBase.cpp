/*
 * Builds and takes down the store's fixed frame: the backdrop with its two arrows, the column of
 * category buttons and a holder node for the item view. It attaches no handlers; the derived class
 * does that after this constructor has run. cleanUp works once and also runs from the destructor.
 */
#include "worldstore/WorldStoreBase.h"

#include <algorithm>
#include <cmath>

#include "inter/GeneralInterface.h"
#include "inter/kit/KitNodes.h"
#include "inter/kit/ScreenKit.h"
#include "utils/media/CleaningUtils.h"
#include "utils/base/InitGame.h"
#include "utils/media/TextureManager.h"
#include "inter/kit/StoreScreenServices.h"

namespace {
// Captions and heights share the category index, so they must be reordered together; rows are 70
// apart.
const char* kCaptions[WorldStoreBase::CATEGORY_COUNT] = {"CRYSTALS", "MONSTERS", "FOOD", "BOOSTS", "POTIONS", "EVOSTONES"};
const int kButtonY[WorldStoreBase::CATEGORY_COUNT] = {-165, -95, -25, 45, 115, 185};

}  // namespace

WorldStoreBase::WorldStoreBase() {
    auto root = KitNodes::root();
    auto backdrop = ScreenKit::pagedBackdrop(root, LEFT_ARROW_X, RIGHT_ARROW_X, ARROW_Y);
    _bg = backdrop.background;
    _leftButton = backdrop.left;
    _rightButton = backdrop.right;
    for (int i = 0; i < CATEGORY_COUNT; ++i) {
        auto b = std::make_unique<PlainButton>(kCaptions[i], 0.75);
        b->align(1);
        b->scaleY(0.85);
        b->parent(root);
        // At x -400 the buttons' left ends reach past a screen 960 units wide: they keep inside it.
        const double half = b->node() ? b->node()->textureWidth() * std::abs(b->node()->scaleX) / 2 : 0;
        // With the left edge at -480 and a half width of 100, the button moves to -378; with the
        // edge at -600 it stays at -400.
        b->x(std::max(-400.0, InitGame::screenLeft() + half + 2));
        b->y(kButtonY[i]);
        _leftBtns[i] = std::move(b);
    }
    _holderSprite = eng::Node::create();
    _holderSprite->cameraGroup = 2;
    // Undoes the background's horizontal stretch for the holder's children: a scale of 2 gives
    // 0.5, a net 1. Zero is kept out of the division.
    _holderSprite->scaleX = _bg->scaleX != 0 ? 1 / _bg->scaleX : 1;
    _bg->addChild(_holderSprite);
}

WorldStoreBase::~WorldStoreBase() { WorldStoreBase::cleanUp(); }

// Null for an index out of range, and for every index once cleanUp has released the buttons.
PlainButton* WorldStoreBase::categoryButton(int aIndex) const {
    return aIndex >= 0 && aIndex < CATEGORY_COUNT ? _leftBtns[aIndex].get() : nullptr;
}

void WorldStoreBase::cleanUp(bool) {
    if (_frameCleaned) return;
    _frameCleaned = true;
    // The holder is a child of _bg, so it is detached and disposed before the background goes.
    if (_holderSprite) {
        _holderSprite->removeFromParent();
        _holderSprite->dispose();
        _holderSprite.reset();
    }
    for (auto& b : _leftBtns)
        if (b) b->cleanUp(), b.reset();
    if (GeneralInterface::REF) GeneralInterface::REF->hideCloseFrom(GeneralInterface::STORE);
    _bg = CleaningUtils::removeNodeAndDispose(_bg, false);
    _leftButton = CleaningUtils::removeNodeAndDispose(_leftButton);
    _rightButton = CleaningUtils::removeNodeAndDispose(_rightButton);
}
