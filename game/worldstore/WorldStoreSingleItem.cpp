/*
 * Shows one item in full and sells it. The constructor puts the texts, picture, icon and buttons
 * straight onto the given parent; there is no root node of its own, so cleanUp has to take down
 * each piece. BUY runs onBuyItem, which takes price and currency from WorldStoreBox and reports a
 * purchase through showPurchaseText. BACK runs the owner's close callback, which may clean up this
 * view while its own method is still running, and the _cleaned flag makes later calls return
 * early.
 */
#include "worldstore/WorldStoreSingleItem.h"

#include "creatureinfo/CreatureData.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "inter/kit/KitNodes.h"
#include "inventory/Item.h"
#include "inventory/PlayerInventory.h"
#include "player/PlayerData.h"
#include "utils/media/AssetCreator.h"
#include "utils/media/CleaningUtils.h"
#include "utils/base/InitGame.h"
#include "utils/media/TextureManager.h"
#include "worldstore/WorldStoreBox.h"

namespace {
std::unique_ptr<PlainButton> button(const std::string& aCaption, const eng::NodePtr& aParent, double aX, double aY) {
    auto b = std::make_unique<PlainButton>(aCaption, 0.8);
    b->parent(aParent);
    b->x(aX);
    b->y(aY);
    return b;
}
}  // namespace

// Loads only when the registry no longer has the icon, so repeated calls cost one lookup. The
// engine check matters because the destructor gets here too, through cleanUp.
void WorldStoreSingleItem::ensureCoinIcon() {
    if (!eng::Engine::current()) return;
    if (!TextureManager::registry().get("icon_coin")) TextureManager::getPictureTexture("icon_coin", true);
}

// A null item is allowed: the texts stay empty, there is no picture, and BUY is refused in
// onBuyItem.
WorldStoreSingleItem::WorldStoreSingleItem(std::shared_ptr<Item> aItem, const eng::NodePtr& aParent,
                                           std::function<void()> aOnClose)
    : _item(std::move(aItem)), _parent(aParent), _onClose(std::move(aOnClose)) {
    const double r = InitGame::RESCALE, rr = InitGame::RESCALE_REVERSE;
    if (_item) {
        if (auto t = WorldStoreBox::pictureOf(*_item)) {
            _picture = eng::Sprite::create(t);
            _picture->cameraGroup = 2;
            _picture->setPosition(-380, 80);
            // Goes in as the first child, ahead of whatever the parent already holds.
            if (_parent) _parent->addChildAt(_picture, 0);
        }
    }
    // Field sizes are multiplied by RESCALE and the finished node is scaled by RESCALE_REVERSE, so
    // both have to be applied together on each text here.
    _name = AssetCreator::CreateCenteredFlashTextWhiteGlow(0, -100, 2, _parent, static_cast<int>(800 * r),
                                                           _item ? _item->name : "", 64);
    _name->setFieldSize(_name->fieldWidth(), static_cast<int>(75 * r));
    KitNodes::centre(_name);
    _name->setScale(rr);
    _description = AssetCreator::CreateLeftFlashTextSolidGlow(-60, 50, 2, _parent, static_cast<int>(600 * r),
                                                              _item ? _item->description : "", 28);
    _description->setWordWrap(true);
    _description->setFieldSize(_description->fieldWidth(), static_cast<int>(200 * r));
    KitNodes::centre(_description);
    _description->setScale(rr);

    _back = button("BACK", _parent, -380, 280);
    _back->mouseClick([this](const eng::TouchEvent&) { onBack(); });
    const bool dollars = _item && WorldStoreBox::soldForDollars(*_item);
    // A button used as a plain label: it gets no click handler.
    _priceLabel = button(_item ? std::to_string(WorldStoreBox::priceOf(*_item)) : "", _parent, 380, 220);
    _icon = eng::Sprite::create(TextureManager::getPictureTexture(dollars ? "icon_dollar" : "icon_coin", true));
    _icon->cameraGroup = 2;
    _icon->setPosition(320, 220);
    if (_parent) _parent->addChild(_icon);
    _buy = button("BUY", _parent, 380, 280);
    _buy->mouseClick([this](const eng::TouchEvent&) { onBuyItem(); });
}

WorldStoreSingleItem::~WorldStoreSingleItem() { cleanUp(); }

// The checks all come before the first change, so a refused purchase leaves balance, bag and
// roster as they were.
bool WorldStoreSingleItem::onBuyItem() {
    auto player = PlayerData::ref;
    if (_cleaned || !_item || !player) return false;
    if (!_item->purchasable()) {
        eng::trace("store: " + _item->name + " has no price and is not sold");
        return false;
    }
    const bool dollars = WorldStoreBox::soldForDollars(*_item);
    const int price = WorldStoreBox::priceOf(*_item);
    const int balance = dollars ? player->hardCurrency() : player->softCurrency();
    // A balance equal to the price is enough: 50 buys at 50 and leaves 0. A negative price is
    // refused, since subtracting it would raise the balance.
    if (price < 0 || balance < price) return false;
    if (dollars)
        player->setHardCurrency(balance - price);
    else
        player->setSoftCurrency(balance - price);
    if (_cleaned) return true;  // a currency listener closed the view
    const int species = _item->getMonsterShopId();
    // A positive shop id marks a creature item, which goes to the roster instead of the bag.
    if (species > 0) {
        auto creature = std::make_shared<CreatureData>();
        creature->setCreatureDebugData(1, species, 5);
        player->addCreature(creature);
        showPurchaseText(_item->name + " Added!");
    } else {
        if (auto bag = player->myInventory()) bag->addItem(_item->id);
        showPurchaseText(_item->name + " Bought!");
    }
    return true;
}

// Keeps at most one purchase text. A second purchase within the 1.5 seconds replaces the first,
// whose tween is killed before its node is removed because it writes to that node's y and alpha.
void WorldStoreSingleItem::showPurchaseText(const std::string& aText) {
    if (_cleaned) return;
    auto& tweens = KitNodes::tweens();
    if (_purchaseText) {
        tweens.killTweensOf(_purchaseText.get());
        _purchaseText = CleaningUtils::removeNodeAndDisposeFlashText(_purchaseText);
    }
    _purchaseText = AssetCreator::CreateCenteredFlashTextWhiteGlowLight(0, -150, 2, _parent,
                                                                        static_cast<int>(800 * InitGame::RESCALE), aText);
    KitNodes::centre(_purchaseText);
    _purchaseText->setScale(InitGame::RESCALE_REVERSE);
    // Nothing removes the text when the tween ends; it stays at alpha 0 until the next purchase or
    // cleanUp.
    tweens.to(_purchaseText.get(), 1.5, {eng::prop("y", _purchaseText->y, -200), eng::prop("alpha", _purchaseText->alpha, 0)});
}

void WorldStoreSingleItem::onBack() {
    // Closing may run cleanUp, which clears _onClose during the call, so a copy is called. What
    // follows is static and uses no member, so the callback may even destroy the view.
    auto onClose = _onClose;
    if (onClose) onClose();
    ensureCoinIcon();
}

void WorldStoreSingleItem::cleanUp() {
    if (_cleaned) return;
    // Set first, so that a second call, such as the destructor's after an explicit one, returns at
    // once and no purchase or text can start any more.
    _cleaned = true;
    _onClose = nullptr;
    if (_purchaseText) {
        if (eng::Engine::current()) KitNodes::tweens().killTweensOf(_purchaseText.get());
        _purchaseText = CleaningUtils::removeNodeAndDisposeFlashText(_purchaseText);
    }
    _name = CleaningUtils::removeNodeAndDisposeFlashText(_name);
    _description = CleaningUtils::removeNodeAndDisposeFlashText(_description);
    if (_picture) _picture->removeFromParent();
    _picture.reset();
    if (_icon) _icon->removeFromParent();
    _icon.reset();
    // The button objects themselves stay until the view is destroyed; resetting them here would
    // destroy BACK while its own click may still be running this.
    for (auto* b : {&_back, &_buy, &_priceLabel})
        if (*b) (*b)->cleanUp();
    ensureCoinIcon();
}
