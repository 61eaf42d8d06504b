#pragma once
// The world store: six categories of the item catalogue on a paged grid of six boxes; a tap on a
// box opens the item view, whose BUY buys one of the item per tap (no confirmation, quantity or
// stock). Opened three ways:
//   - from the HUD bar: WorldStore::create() (opens on CRYSTALS);
//   - from a filtered bag window: WorldStore::create(true, false), then showOnly(useType, onClose);
//     the bag cleans the store up when its CLOSE calls onClose;
//   - from the post-battle screen: WorldStore::create(false, false), then showReviveOnly(); the
//     store keeps itself alive and BACK closes it, so the caller may drop its reference at once.
// StoreScreenServices::STORE_OPEN is set from the constructor until cleanUp: a bag change while it
// is set takes no battle turn.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/tween/TweenManager.h"
#include "inter/kit/StoreScreenServices.h"
#include "worldstore/WorldStoreBase.h"
#include "worldstore/WorldStoreBox.h"
#include "worldstore/WorldStoreSingleItem.h"

class CurrencyHolder;
class Item;

class WorldStore : public WorldStoreBase, public std::enable_shared_from_this<WorldStore> {
public:
    static constexpr int PAGE_SIZE = 6;
    static constexpr int REVIVE_ITEM = 12;
    static constexpr double POTIONS_DELAY = 0.2;

    static std::shared_ptr<WorldStore> create(bool aShowCurrency = false, bool aShowDefault = true);
    explicit WorldStore(bool aShowCurrency = false, bool aShowDefault = true);
    ~WorldStore() override;

    // For the bag window: a CLOSE button calling aOnClose, and the category of the bag's filter
    // (13 CRYSTALS, 1 or 5 POTIONS after 0.2 s, 4 FOOD, any other kind none).
    void showOnly(int aShowOnly, std::function<void()> aOnClose);
    // For the post-battle screen: the item view of the revive item; leaving it closes the store.
    void showReviveOnly();
    // Closes the store; a second call does nothing.
    void cleanUp(bool aCleanUpBG = true) override;
    void cleanBoxes(bool aDoFull = false);

    // Draws the page of the given use types (remembered), or of the last ones.
    void showItemsWithUses(std::optional<std::vector<int>> aUses = std::nullopt);
    void onCrystalClick();
    void onMonstersClick();
    void onFoodClick();
    void onBoostsClick();
    void onPotionsClick();
    void onEvoClick();
    void onGoLeftPage();
    void onGoRightPage();
    void onItemClicked(const std::shared_ptr<Item>& aItem);
    void onCloseBigItem(bool aIsCleanUp = false);

    // The use types of a category (0 CRYSTALS .. 5 EVOSTONES).
    static const std::vector<int>& categoryUses(int aIndex);

    int pageIndex() const { return _pageIndex; }
    const std::vector<std::unique_ptr<WorldStoreBox>>& boxes() const { return _boxes; }
    WorldStoreSingleItem* itemDisplay() const { return _itemDisplay.get(); }
    PlainButton* closeButton() const { return _close.get(); }
    CurrencyHolder* softCurrencyBox() const { return _softCurrencyBox.get(); }
    CurrencyHolder* hardCurrencyBox() const { return _hardCurrencyBox.get(); }
    bool doingReviveOnly() const { return _doingReviveOnly; }
    bool cleaned() const { return _cleaned; }
    const std::optional<std::vector<int>>& lastItems() const { return _lastItems; }

private:
    void pickCategory(int aIndex);
    void setControlsShown(bool aShown);

    int _pageIndex = 0;
    std::optional<std::vector<int>> _lastItems;
    std::vector<std::unique_ptr<WorldStoreBox>> _boxes;
    std::unique_ptr<WorldStoreSingleItem> _itemDisplay;
    std::unique_ptr<WorldStoreSingleItem> _retiredDisplay;  // cleaned, released with the store
    std::unique_ptr<PlainButton> _close;
    std::unique_ptr<CurrencyHolder> _softCurrencyBox, _hardCurrencyBox;
    bool _doingReviveOnly = false;
    bool _cleaned = false;
    bool _hungCloseMark = false;  // the bar's close mark hangs on the store icon because the store hung it
    eng::TweenPtr _delayedPotions;
    std::shared_ptr<WorldStore> _self;  // revive-only mode: the store holds itself until it closes
};
