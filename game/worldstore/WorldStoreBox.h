#pragma once
// One box of the store's paged grid: the item's picture, name and price with its currency icon on
// the box picture. It fades in after its delay; a tap hands its item to the store. Removing it
// stops its taps at once and takes its nodes down after a short fade.
#include <functional>
#include <memory>

#include "engine/scene/Sprite.h"
#include "engine/text/VectorText.h"

class Item;

class WorldStoreBox {
public:
    using Callback = std::function<void(const std::shared_ptr<Item>&)>;

    static constexpr double BASE_SCALE = 1.6;
    // The item name's font size, and the least room kept between it and the box's sides (box units).
    static constexpr double NAME_SIZE = 20, NAME_MARGIN = 3;
    static constexpr double FADE_IN = 0.2;
    static constexpr double FADE_OUT = 0.05;

    WorldStoreBox(std::shared_ptr<Item> aItem, double aFadeTime, Callback aOnItemClicked);
    ~WorldStoreBox();
    WorldStoreBox(const WorldStoreBox&) = delete;
    WorldStoreBox& operator=(const WorldStoreBox&) = delete;

    void x(double aX);
    void y(double aY);
    void parent(const eng::NodePtr& aParent);
    // The delay is taken in whole seconds. With aDoFull the box and strip textures go too.
    void cleanUp(double aDelayTime, bool aDoFull = false);

    // The price an item sells for and whether it is in Zenthi Dollars: an item with a dollar
    // price sells for that only, any other for its coin price.
    static int priceOf(const Item& aItem);
    static bool soldForDollars(const Item& aItem);
    // The item's close-up, or for a creature item without one its species' side view.
    static eng::TexturePtr pictureOf(Item& aItem);

    eng::SpritePtr node() const { return _base; }
    const std::shared_ptr<Item>& item() const { return _item; }
    eng::VectorTextPtr nameText() const { return _name; }
    eng::VectorTextPtr priceText() const { return _price; }
    eng::SpritePtr icon() const { return _icon; }
    eng::SpritePtr picture() const { return _picture; }

private:
    void onTap();

    std::shared_ptr<Item> _item;
    Callback _onItemClicked;
    eng::SpritePtr _base, _strip, _icon, _picture;
    eng::VectorTextPtr _name, _price;
};
