#pragma once
// The store's item view: the item's picture, name, description and price with BACK and BUY. Each
// tap on BUY buys one of the item when the player can pay for it: the price leaves the balance, the
// item goes into the bag (a creature item: a new level-5 creature into the roster), and a rising
// purchase text says so.
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/text/VectorText.h"
#include "inter/kit/PlainButton.h"

class Item;

class WorldStoreSingleItem {
public:
    WorldStoreSingleItem(std::shared_ptr<Item> aItem, const eng::NodePtr& aParent, std::function<void()> aOnClose);
    ~WorldStoreSingleItem();
    WorldStoreSingleItem(const WorldStoreSingleItem&) = delete;
    WorldStoreSingleItem& operator=(const WorldStoreSingleItem&) = delete;

    // One purchase; false (nothing changes) without a player record, for an item without any
    // price or when the balance is short.
    bool onBuyItem();
    void cleanUp();

    const std::shared_ptr<Item>& item() const { return _item; }
    eng::VectorTextPtr nameText() const { return _name; }
    eng::VectorTextPtr descriptionText() const { return _description; }
    eng::VectorTextPtr purchaseText() const { return _purchaseText; }
    PlainButton* backButton() const { return _back.get(); }
    PlainButton* buyButton() const { return _buy.get(); }
    PlainButton* priceLabel() const { return _priceLabel.get(); }
    eng::SpritePtr icon() const { return _icon; }
    eng::SpritePtr picture() const { return _picture; }

    // Makes the shared coin icon again (permanent) when it was disposed.
    static void ensureCoinIcon();

private:
    void onBack();
    void showPurchaseText(const std::string& aText);

    std::shared_ptr<Item> _item;
    eng::NodePtr _parent;
    std::function<void()> _onClose;
    eng::VectorTextPtr _name, _description, _purchaseText;
    eng::SpritePtr _picture, _icon;
    std::unique_ptr<PlainButton> _back, _buy, _priceLabel;
    bool _cleaned = false;
};
