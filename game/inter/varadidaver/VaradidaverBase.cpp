/*
 * Builds the fixed part of the encyclopedia: the backdrop with its two arrows and a column of ten
 * captioned filter buttons. It attaches no tap handlers to them; the derived class does.
 * cleanUpFrame() does the tearing down for both cleanUp() and the destructor, and _frameCleaned
 * lets only the first call through.
 */
#include "inter/varadidaver/VaradidaverBase.h"

#include "engine/app/Engine.h"
#include "inter/GeneralInterface.h"
#include "inter/kit/KitNodes.h"
#include "inter/kit/ScreenKit.h"
#include "utils/media/CleaningUtils.h"
#include "utils/base/InitGame.h"
#include "utils/media/TextureManager.h"
#include "inter/kit/StoreScreenServices.h"

bool VaradidaverBase::OPEN = false;

namespace {
// A button's index picks its caption here and its handler in Varadidaver's constructor, so both
// lists keep one order.
const char* kCaptions[VaradidaverBase::FILTER_COUNT] = {"ALL",      "CAUGHT", "SEEN", "AIR",  "ARCANE",
                                                        "EARTH",    "ELECTRIC", "FIRE", "ICE", "WATER"};

}  // namespace

VaradidaverBase::VaradidaverBase() {
    OPEN = true;
    auto root = KitNodes::root();
    auto backdrop = ScreenKit::pagedBackdrop(root, LEFT_ARROW_X, RIGHT_ARROW_X, ARROW_Y);
    _bg = backdrop.background;
    _leftButton = backdrop.left;
    _rightButton = backdrop.right;
    for (int i = 0; i < FILTER_COUNT; ++i) {
        auto b = std::make_unique<PlainButton>(kCaptions[i], 0.6);
        b->align(1);
        b->parent(root);
        b->x(-395);
        // The rows are 41 apart: button 0 stands at y -100 and button 9 at 269.
        b->y(-100 + 41 * i);
        _leftBtns[i] = std::move(b);
    }
}

VaradidaverBase::~VaradidaverBase() { cleanUpFrame(); }

void VaradidaverBase::cleanUp() { cleanUpFrame(); }

// An index outside 0 to 9 gives null, as does each index after the clean-up.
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
