/*
 * Builds one slot of a bag grid from two sprites, a frame with a picture inside it, and forwards a
 * tap on the frame to a callback that receives the slot. The picture is scaled once, at
 * construction. An item handed to the slot goes to the bag rather than replacing the slot's own,
 * and teardown drops the sprites, item, callback and bag pointer together.
 */
#include "inventory/bag/DisplayableInventoryItem.h"

#include "inventory/Item.h"
#include "inventory/PlayerInventory.h"
#include "utils/media/CleaningUtils.h"
#include "utils/media/TextureManager.h"

namespace {
constexpr const char* kTapTag = "DisplayableInventoryItem.tap";
}

DisplayableInventoryItem::DisplayableInventoryItem(std::shared_ptr<Item> aItem, PlayerInventory* aInventory,
                                                   std::int32_t aSlotIndex, TapCallback aOnTap, bool aFiltered)
    : _item(std::move(aItem)),
      _inventory(aInventory),
      _slotIndex(aSlotIndex),
      _onTap(std::move(aOnTap)),
      _filtered(aFiltered) {
    displayOrder = _item ? _item->displayOrderX : 0;
    _frame = eng::Sprite::create(TextureManager::getPictureTexture("interface_itemhold"));
    _frame->cameraGroup = 2;
    _frame->touchable = true;
    eng::TexturePtr picture = _item ? _item->closeUp() : TextureManager::getPictureTexture("icon_worldstore", true);
    _picture = eng::Sprite::create(picture);
    _picture->cameraGroup = 2;
    // Close-ups come in several sizes: fitted into the holder's inner square.
    const double w = _picture->textureWidth(), h = _picture->textureHeight();
    // Starts at 1, so a small picture is not enlarged; otherwise the tighter side decides. A 128
    // by 96 picture gets 64 / 128 = 0.5 from its width, and 64 / 96 is larger, so it shows at 64
    // by 48.
    double fit = 1;
    if (w > PICTURE_FIT) fit = PICTURE_FIT / w;
    if (h > 0 && PICTURE_FIT / h < fit) fit = PICTURE_FIT / h;
    _picture->setScale(fit);
    _frame->addChild(_picture);
    _frame->onTap().add(this, kTapTag, [this](const eng::TouchEvent&) {
        // The callback may clean this slot up (the store shortcut clears the page): call a copy
        // and touch nothing of the slot afterwards.
        TapCallback cb = _onTap;
        if (cb) cb(*this);
    });
}

DisplayableInventoryItem::~DisplayableInventoryItem() { cleanUp(); }

bool DisplayableInventoryItem::consumeItem(const std::shared_ptr<Item>& aItem, PlayerInventory* aInventory) {
    if (!_filtered && aItem) {
        // The bag passed in wins over the slot's own; with neither, nothing is moved.
        PlayerInventory* bag = aInventory ? aInventory : _inventory;
        if (bag) bag->moveItemToSlot(aItem, _slotIndex);
    }
    if (_picture) _picture->setPosition(0, 0);
    return false;
}

void DisplayableInventoryItem::cleanUp() {
    _picture = CleaningUtils::removeNodeAndDispose(_picture, false);
    _frame = CleaningUtils::removeNodeAndDispose(_frame, false);
    _item.reset();
    _inventory = nullptr;
    _target.reset();
    // Releases whatever the callback captured; a tap in progress still runs on its own copy.
    _onTap = nullptr;
}
