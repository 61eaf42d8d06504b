#include "inter/varadidaver/VaradidaverBase.h"

#include "engine/app/Engine.h"
#include "inter/GeneralInterface.h"
#include "inter/kit/KitNodes.h"
#include "utils/media/CleaningUtils.h"
#include "utils/base/InitGame.h"
#include "utils/media/TextureManager.h"
#include "inter/kit/StoreScreenServices.h"

bool VaradidaverBase::OPEN = false;

namespace {
const char* kCaptions[VaradidaverBase::FILTER_COUNT] = {"ALL",      "CAUGHT", "SEEN", "AIR",  "ARCANE",
                                                        "EARTH",    "ELECTRIC", "FIRE", "ICE", "WATER"};

eng::SpritePtr arrow(const eng::SpritePtr& aParent, double aX, double aY) {
    auto a = eng::Sprite::create(TextureManager::getPictureTexture("interface_bigarrow"));
    a->cameraGroup = 2;
    a->setPosition(aX, aY);
    a->touchable = true;
    aParent->addChild(a);
    return a;
}
}  // namespace

VaradidaverBase::VaradidaverBase() {
    OPEN = true;
    auto root = KitNodes::root();
    _bg = StoreScreenServices::pictureSprite("battlebg");
    _bg->cameraGroup = 2;
    root->addChild(_bg);
    const double w = _bg->textureWidth();
    if (w > 0) _bg->scaleX = InitGame::STAGE_WIDTH * InitGame::RESCALE_REVERSE / w;
    // The arrows hang on the background but keep their size and their places beside the boxes,
    // which are not stretched with it (as in the store).
    const double stretch = _bg->scaleX > 0 ? _bg->scaleX : 1;
    _leftButton = arrow(_bg, LEFT_ARROW_X / stretch, ARROW_Y);
    _leftButton->scaleX = -1 / stretch;
    _rightButton = arrow(_bg, RIGHT_ARROW_X / stretch, ARROW_Y);
    _rightButton->scaleX = 1 / stretch;
    for (int i = 0; i < FILTER_COUNT; ++i) {
        auto b = std::make_unique<PlainButton>(kCaptions[i], 0.6);
        b->align(1);
        b->parent(root);
        b->x(-395);
        b->y(-100 + 41 * i);
        _leftBtns[i] = std::move(b);
    }
}

VaradidaverBase::~VaradidaverBase() { cleanUpFrame(); }

void VaradidaverBase::cleanUp() { cleanUpFrame(); }

PlainButton* VaradidaverBase::filterButton(int aIndex) const {
    return aIndex >= 0 && aIndex < FILTER_COUNT ? _leftBtns[aIndex].get() : nullptr;
}

void VaradidaverBase::cleanUpFrame() {
    if (_frameCleaned) return;
    _frameCleaned = true;
    OPEN = false;
    for (auto& b : _leftBtns)
        if (b) b->cleanUp(), b.reset();
    // The background is shared with other screens (the store, battles): its texture goes only
    // when no other node shows it.
    if (eng::Engine::current())
        _bg = KitNodes::removeAndDisposeUnshared(_bg);
    else
        _bg.reset();
    _leftButton = CleaningUtils::removeNodeAndDispose(_leftButton);
    _rightButton = CleaningUtils::removeNodeAndDispose(_rightButton);
    if (GeneralInterface::REF) GeneralInterface::REF->hideCloseFrom(GeneralInterface::ENCYCLOPEDIA);
}
