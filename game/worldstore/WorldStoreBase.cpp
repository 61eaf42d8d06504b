#include "worldstore/WorldStoreBase.h"

#include <algorithm>
#include <cmath>

#include "inter/GeneralInterface.h"
#include "inter/kit/KitNodes.h"
#include "utils/media/CleaningUtils.h"
#include "utils/base/InitGame.h"
#include "utils/media/TextureManager.h"
#include "inter/kit/StoreScreenServices.h"

namespace {
const char* kCaptions[WorldStoreBase::CATEGORY_COUNT] = {"CRYSTALS", "MONSTERS", "FOOD", "BOOSTS", "POTIONS", "EVOSTONES"};
const int kButtonY[WorldStoreBase::CATEGORY_COUNT] = {-165, -95, -25, 45, 115, 185};

eng::SpritePtr arrow(const eng::SpritePtr& aParent, double aX, double aY) {
    auto a = eng::Sprite::create(TextureManager::getPictureTexture("interface_bigarrow"));
    a->cameraGroup = 2;
    a->setPosition(aX, aY);
    a->touchable = true;
    aParent->addChild(a);
    return a;
}
}  // namespace

WorldStoreBase::WorldStoreBase() {
    auto root = KitNodes::root();
    _bg = StoreScreenServices::pictureSprite("battlebg");
    _bg->cameraGroup = 2;
    root->addChild(_bg);
    const double w = _bg->textureWidth();
    if (w > 0) _bg->scaleX = InitGame::STAGE_WIDTH * InitGame::RESCALE_REVERSE / w;
    // The arrows hang on the background but keep their size and their places beside the item
    // boxes, which are not stretched with it.
    const double stretch = _bg->scaleX > 0 ? _bg->scaleX : 1;
    _leftButton = arrow(_bg, LEFT_ARROW_X / stretch, ARROW_Y);
    _leftButton->scaleX = -1 / stretch;
    _rightButton = arrow(_bg, RIGHT_ARROW_X / stretch, ARROW_Y);
    _rightButton->scaleX = 1 / stretch;
    for (int i = 0; i < CATEGORY_COUNT; ++i) {
        auto b = std::make_unique<PlainButton>(kCaptions[i], 0.75);
        b->align(1);
        b->scaleY(0.85);
        b->parent(root);
        // At x -400 the buttons' left ends reach past a screen 960 units wide: they keep inside it.
        const double half = b->node() ? b->node()->textureWidth() * std::abs(b->node()->scaleX) / 2 : 0;
        b->x(std::max(-400.0, InitGame::screenLeft() + half + 2));
        b->y(kButtonY[i]);
        _leftBtns[i] = std::move(b);
    }
    _holderSprite = eng::Node::create();
    _holderSprite->cameraGroup = 2;
    _holderSprite->scaleX = _bg->scaleX != 0 ? 1 / _bg->scaleX : 1;
    _bg->addChild(_holderSprite);
}

WorldStoreBase::~WorldStoreBase() { WorldStoreBase::cleanUp(); }

PlainButton* WorldStoreBase::categoryButton(int aIndex) const {
    return aIndex >= 0 && aIndex < CATEGORY_COUNT ? _leftBtns[aIndex].get() : nullptr;
}

void WorldStoreBase::cleanUp(bool) {
    if (_frameCleaned) return;
    _frameCleaned = true;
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
