/*
 * Builds one grid box as a node tree under the box picture, so that position, parent, fade and
 * touch all act on a single root. The constructor lays out the parts and starts the fade-in; a tap
 * then passes the item to the callback. The static price and picture helpers also serve the item
 * view, which keeps amount, currency and image the same in both places. cleanUp empties the
 * members at once and leaves the nodes to the fade-out, after which the setters and the destructor
 * find a null root and do nothing.
 */
#include "worldstore/WorldStoreBox.h"

#include <cmath>
#include <string>

#include "engine/app/Engine.h"
#include "inter/kit/KitNodes.h"
#include "inventory/Item.h"
#include "inventory/ItemsManager.h"
#include "library/CreatureLibraryData.h"
#include "utils/media/AssetCreator.h"
#include "utils/media/CleaningUtils.h"
#include "utils/base/InitGame.h"
#include "utils/media/TextureManager.h"
#include "inter/kit/StoreScreenServices.h"

namespace {
const char* kTapTag = "store_box";

// The parent box is itself drawn at BASE_SCALE, so the text's own scale is divided by it;
// otherwise box texts would come out 1.6 times too large.
eng::VectorTextPtr boxText(const eng::SpritePtr& aParent, int aX, int aY, const std::string& aText, double aSize) {
    auto t = AssetCreator::CreateCenteredFlashTextWhiteGlowLight(aX, aY, 2, aParent,
                                                                 static_cast<int>(200 * InitGame::RESCALE), aText, aSize);
    KitNodes::centre(t);
    t->setScale(InitGame::RESCALE_REVERSE / WorldStoreBox::BASE_SCALE);
    return t;
}
}  // namespace

// A premium price hides the soft one: 5 premium with 300 soft gives 5. soldForDollars tests the
// same condition, so amount and currency agree.
int WorldStoreBox::priceOf(const Item& aItem) { return aItem.premiumPrice != 0 ? aItem.premiumPrice : aItem.softPrice; }

bool WorldStoreBox::soldForDollars(const Item& aItem) { return aItem.premiumPrice != 0; }

// Null when neither picture exists; the callers then add no picture node.
eng::TexturePtr WorldStoreBox::pictureOf(Item& aItem) {
    if (auto t = aItem.closeUp()) return t;
    if (aItem.getMonsterShopId() > 0)
        if (auto species = aItem.getMonsterShop()) return StoreScreenServices::speciesPicture(*species);
    return nullptr;
}

WorldStoreBox::WorldStoreBox(std::shared_ptr<Item> aItem, double aFadeTime, Callback aOnItemClicked)
    : _item(std::move(aItem)), _onItemClicked(std::move(aOnItemClicked)) {
    _base = StoreScreenServices::pictureSprite("interface_itemhold");
    _base->cameraGroup = 2;
    _base->setScale(BASE_SCALE);
    if (_item) {
        if (auto t = pictureOf(*_item)) {
            _picture = eng::Sprite::create(t);
            _picture->cameraGroup = 2;
            double w = _picture->textureWidth();
            // A texture over 60 wide is fitted to 60, so 120 gets 0.5. Narrower ones, and a width
            // of 0, take the fixed 0.625 and never reach the division.
            _picture->setScale(w > 60 ? 60 / w : 0.625);
            _base->addChild(_picture);
        }
    }
    _strip = StoreScreenServices::pictureSprite("interface_bottomwhitebit");
    _strip->cameraGroup = 2;
    _strip->setPosition(0, 20);
    // The negative value mirrors the strip as well as narrowing it.
    _strip->scaleX = -0.08;
    _strip->scaleY = 0.15;
    _base->addChild(_strip);
    // A box without an item shows the coin icon with empty price and name.
    const bool dollars = _item && soldForDollars(*_item);
    _price = boxText(_base, -10, 20, _item ? std::to_string(priceOf(*_item)) : "", 16);
    _icon = eng::Sprite::create(TextureManager::getPictureTexture(dollars ? "icon_dollar" : "icon_coin", true));
    _icon->cameraGroup = 2;
    _icon->setPosition(-35, 20);
    _icon->setScale(0.625);
    _base->addChild(_icon);
    _name = boxText(_base, 0, -30, _item ? _item->name : "", NAME_SIZE);
    // A long name is set smaller to stay inside the box.
    if (_name && _base->textureWidth() > 0) {
        const double full = NAME_SIZE * InitGame::RESCALE;
        // The box width less both margins, brought into the text's larger units: a box 106 wide
        // leaves 100, which makes 160 times RESCALE.
        double room = (_base->textureWidth() - 2 * NAME_MARGIN) * BASE_SCALE * InitGame::RESCALE;
        // The glow spreads to both sides, so its blur is taken off twice.
        if (const auto& g = _name->glow()) room -= 2 * g->blurX;
        AssetCreator::shrinkToFit(_name, full, room);
        AssetCreator::centreShrunk(_name, full);
    }

    _base->alpha = 0;
    KitNodes::tweens().to(_base.get(), FADE_IN, {eng::prop("alpha", _base->alpha, 1)})->delay(aFadeTime);
    _base->touchable = true;
    // The handler holds a raw this, so both cleanUp and the destructor must remove it by owner.
    _base->onTap().add(this, kTapTag, [this](const eng::TouchEvent&) { onTap(); });
}

// Covers a box dropped without cleanUp. After cleanUp the root is null, so a fade-out under way is
// left to finish.
WorldStoreBox::~WorldStoreBox() {
    if (_base) {
        _base->onTap().removeOwner(this);
        if (eng::Engine::current()) KitNodes::tweens().killTweensOf(_base.get());
    }
}

void WorldStoreBox::x(double aX) {
    if (_base) _base->x = aX;
}
void WorldStoreBox::y(double aY) {
    if (_base) _base->y = aY;
}
void WorldStoreBox::parent(const eng::NodePtr& aParent) {
    if (_base && aParent) aParent->addChild(_base);
}

void WorldStoreBox::onTap() {
    if (!_item || !_onItemClicked) return;
    // The callback may lead to cleanUp, which clears both members while the call is still running.
    // The copies keep item and callable alive, and no member is touched afterwards.
    auto item = _item;
    auto fn = _onItemClicked;
    fn(item);
}

void WorldStoreBox::cleanUp(double aDelayTime, bool aDoFull) {
    if (!_base) return;
    _item.reset();
    _onItemClicked = nullptr;
    _base->touchable = false;
    _base->onTap().removeOwner(this);
    auto& tweens = KitNodes::tweens();
    // Ends a fade-in still waiting or running, so that two tweens don't both write alpha; the
    // fade-out starts from whatever alpha was reached.
    tweens.killTweensOf(_base.get());
    // The nodes go down after the fade; the tween keeps them alive until then.
    auto base = _base, strip = _strip, icon = _icon, picture = _picture;
    auto name = _name, price = _price;
    _base.reset(), _strip.reset(), _icon.reset(), _picture.reset(), _name.reset(), _price.reset();
    auto takeDown = [base, strip, icon, picture, name, price, aDoFull]() mutable {
        CleaningUtils::removeNodeAndDisposeFlashText(name);
        CleaningUtils::removeNodeAndDisposeFlashText(price);
        // Icon and picture are only detached, whatever aDoFull says; their textures are not
        // disposed here.
        if (icon) icon->removeFromParent();
        if (picture) picture->removeFromParent();
        if (aDoFull) {
            KitNodes::removeAndDisposeUnshared(strip);
            KitNodes::removeAndDisposeUnshared(base);
        } else {
            CleaningUtils::removeNodeAndDispose(strip, false);
            CleaningUtils::removeNodeAndDispose(base, false);
        }
    };
    // 2.7 becomes 2 and 0.9 becomes 0, which starts the fade at once.
    const double delay = std::floor(aDelayTime);
    tweens.to(base.get(), FADE_OUT, {eng::prop("alpha", base->alpha, 0)})->delay(delay).onComplete(takeDown);
}
