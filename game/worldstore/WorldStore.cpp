/*
 * Runs the shop screen on top of the WorldStoreBase frame: a category choice sets the use types,
 * showItemsWithUses turns them into a page of boxes, and a tapped box gives way to a single item
 * view until onCloseBigItem brings the page back. Paging and redrawing work from the remembered
 * use types and the page index. The bag calls showOnly and the post-battle screen showReviveOnly
 * after construction. Closing goes through cleanUp, whose _cleaned flag makes later category,
 * paging and item calls return at once.
 */
#include "worldstore/WorldStore.h"

#include <cmath>

#include "battles/BattleEngineBase.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"
#include "engine/scene/Scene.h"
#include "inter/kit/CurrencyHolder.h"
#include "inter/GeneralInterface.h"
#include "inter/kit/KitNodes.h"
#include "inventory/Item.h"
#include "inventory/ItemsManager.h"
#include "player/PlayerData.h"
#include "inter/kit/StoreScreenServices.h"


namespace {
const char* kLeftTag = "store_left";
const char* kRightTag = "store_right";
}  // namespace

// An index outside the table gives an empty list, not an error. USAGE_REVIVE stands in both rows 3
// and 4, so revive items are listed under two categories. Both results are statics, so the
// returned reference stays valid.
const std::vector<int>& WorldStore::categoryUses(int aIndex) {
    using I = ItemsManager;
    static const std::vector<std::vector<int>> uses = {
        {I::USAGE_CRYSTAL},
        {I::USAGE_MONSTER},
        {I::USAGE_FOOD},
        {I::USAGE_BOOSTXP, I::USAGE_INCREASELEVEL, I::USAGE_XPSHARE, I::USAGE_RAISESTAT, I::USAGE_REVIVE},
        {I::USAGE_RESTOREHEALTH, I::USAGE_RESTOREPP, I::USAGE_REVIVE, I::USAGE_REPELCREATURES},
        {I::USAGE_EVOLVECREATURE},
    };
    static const std::vector<int> none;
    return aIndex >= 0 && aIndex < static_cast<int>(uses.size()) ? uses[aIndex] : none;
}

std::shared_ptr<WorldStore> WorldStore::create(bool aShowCurrency, bool aShowDefault) {
    return std::make_shared<WorldStore>(aShowCurrency, aShowDefault);
}

// The flag goes up before the frame is built (the base is built first, so it is set from the
// constructor's first statement the derived class runs; nothing reads it in between).
WorldStore::WorldStore(bool aShowCurrency, bool aShowDefault) {
    StoreScreenServices::STORE_OPEN = true;
    if (PlayerData::ref) PlayerData::ref->cleanAllBoosts();
    // The store hangs the bar's close mark only when no other window's mark hangs there (the
    // ranch's, when the store is opened from its bag), and takes off only a mark it hung.
    if (GeneralInterface::REF) {
        const auto& mark = GeneralInterface::REF->closeMark();
        _hungCloseMark = !(mark && mark->parent());
        if (_hungCloseMark) GeneralInterface::REF->showCloseBtn(GeneralInterface::STORE);
    }
    if (aShowCurrency) {
        auto root = KitNodes::root();
        // The boxes stand on the map's camera; over a window that has taken the map down (the
        // ranch) they go to the interface camera, or nothing would draw them.
        bool mapShown = false;
        for (const auto& camera : eng::Scene::cameras(root)) mapShown = mapShown || (camera->mask & 1u) != 0u;
        _softCurrencyBox = std::make_unique<CurrencyHolder>(false);
        _hardCurrencyBox = std::make_unique<CurrencyHolder>(true);
        // Sized and placed as the bar's boxes, fitted to the screen as the bar is.
        const double fit = GeneralInterface::fitScale();
        // x holds the soft box's place for the first pass and the premium box's for the second, so
        // the order of the list below decides which box stands where.
        double x = GeneralInterface::SOFT_BOX_X;
        for (auto* box : {_softCurrencyBox.get(), _hardCurrencyBox.get()}) {
            box->parent(root);
            box->x(static_cast<int>(std::lround(x * fit)));
            box->y(-280);
            box->scale(GeneralInterface::BOX_SCALE * fit);
            box->defaultCamera(mapShown ? 1 : 2);
            x = GeneralInterface::PREMIUM_BOX_X;
        }
    }
    // The order must match the captions in WorldStoreBase and the rows of categoryUses: handler i
    // goes on button i and picks category i.
    void (WorldStore::*handlers[CATEGORY_COUNT])() = {&WorldStore::onCrystalClick, &WorldStore::onMonstersClick,
                                                     &WorldStore::onFoodClick,    &WorldStore::onBoostsClick,
                                                     &WorldStore::onPotionsClick, &WorldStore::onEvoClick};
    for (int i = 0; i < CATEGORY_COUNT; ++i) {
        auto h = handlers[i];
        _leftBtns[i]->mouseClick([this, h](const eng::TouchEvent&) { (this->*h)(); });
    }
    _leftButton->onTap().add(this, kLeftTag, [this](const eng::TouchEvent&) { onGoLeftPage(); });
    _rightButton->onTap().add(this, kRightTag, [this](const eng::TouchEvent&) { onGoRightPage(); });
    _pageIndex = 0;
    if (aShowDefault) onCrystalClick();
    if (BattleEngineBase::BATTLE_ACTIVE && GeneralInterface::REF) GeneralInterface::REF->onBattleInterface();
}

// The qualified call names this class's version, as virtual dispatch would in a destructor. After
// an explicit cleanUp it returns at once.
WorldStore::~WorldStore() { WorldStore::cleanUp(); }

void WorldStore::showOnly(int aShowOnly, std::function<void()> aOnClose) {
    if (_cleaned) return;
    _close = std::make_unique<PlainButton>("CLOSE", 1);
    _close->parent(KitNodes::root());
    _close->x(0);
    _close->y(-250);
    // The button keeps its own copy of aOnClose and does nothing but call it; taking the store
    // down is left to the callback.
    _close->mouseClick([aOnClose](const eng::TouchEvent&) {
        if (aOnClose) aOnClose();
    });
    switch (aShowOnly) {
        case ItemsManager::USAGE_CRYSTAL: onCrystalClick(); break;
        case ItemsManager::USAGE_RESTOREHEALTH:
        case ItemsManager::USAGE_RAISESTAT:
            // A repeated call drops the pending switch, so just one is waiting at a time. The
            // callback captures a bare this, which is why cleanUp kills the call as well.
            if (_delayedPotions) _delayedPotions->kill();
            _delayedPotions = KitNodes::tweens().delayedCall(POTIONS_DELAY, [this] {
                _delayedPotions.reset();
                if (!_cleaned) onPotionsClick();
            }, this);
            break;
        case ItemsManager::USAGE_BAIT: onFoodClick(); break;
        default: break;
    }
}

void WorldStore::showReviveOnly() {
    if (_cleaned) return;
    _doingReviveOnly = true;
    // Taken before anything can close the store, so the caller's reference may go at once. It
    // stays null when no shared_ptr owns the store.
    _self = weak_from_this().lock();
    std::shared_ptr<Item> revive = ItemsManager::ref ? ItemsManager::ref->getItem(REVIVE_ITEM) : nullptr;
    if (!revive) {
        eng::trace("WorldStore: the catalogue has no revive item; the store closes");
        // The flag and _self are already set here, so cleanUp clears the first and hands the
        // second to the main queue; the store outlives this call.
        cleanUp();
        return;
    }
    onItemClicked(revive);
}

void WorldStore::pickCategory(int aIndex) {
    if (_cleaned) return;
    _pageIndex = 0;
    showItemsWithUses(categoryUses(aIndex));
}

void WorldStore::onCrystalClick() { pickCategory(0); }
void WorldStore::onMonstersClick() { pickCategory(1); }
void WorldStore::onFoodClick() { pickCategory(2); }
void WorldStore::onBoostsClick() { pickCategory(3); }
void WorldStore::onPotionsClick() { pickCategory(4); }
void WorldStore::onEvoClick() { pickCategory(5); }

void WorldStore::onGoLeftPage() {
    if (_cleaned || _itemDisplay) return;
    if (_pageIndex > 0) --_pageIndex;
    showItemsWithUses();
}

// There is no upper limit here: showItemsWithUses leaves the right arrow touchable only while a
// later item exists.
void WorldStore::onGoRightPage() {
    if (_cleaned || _itemDisplay) return;
    ++_pageIndex;
    showItemsWithUses();
}

// Goes from the last box to the first, each told to wait 0.1 longer than the one before: with six
// boxes the last gets 0 and the first 0.5.
void WorldStore::cleanBoxes(bool aDoFull) {
    double delay = 0;
    for (auto it = _boxes.rbegin(); it != _boxes.rend(); ++it) {
        (*it)->cleanUp(delay, aDoFull);
        delay += 0.1;
    }
    _boxes.clear();
}

// Without aUses the remembered types are drawn again, which is how paging and closing the item
// view refresh the grid. With nothing remembered, or no catalogue, the page is empty.
void WorldStore::showItemsWithUses(std::optional<std::vector<int>> aUses) {
    if (_cleaned) return;
    if (aUses) _lastItems = std::move(aUses);
    cleanBoxes();
    std::vector<std::shared_ptr<Item>> items;
    if (_lastItems && ItemsManager::ref) items = ItemsManager::ref->getItemsWithUses(*_lastItems, true);
    _leftButton->alpha = _pageIndex == 0 ? 0.5 : 1;
    _leftButton->touchable = true;
    _rightButton->alpha = 0.5;
    _rightButton->touchable = false;
    auto root = KitNodes::root();
    // With 13 items, page 0 shows items 0 to 5, page 1 shows 6 to 11 and page 2 shows item 12
    // alone; the right arrow is on for pages 0 and 1, since 13 > 6 and 13 > 12.
    const std::size_t first = static_cast<std::size_t>(_pageIndex) * PAGE_SIZE;
    for (std::size_t i = first; i < items.size() && i < first + PAGE_SIZE; ++i) {
        const int k = static_cast<int>(i - first);
        auto box = std::make_unique<WorldStoreBox>(items[i], 0.1 * k,
                                                   [this](const std::shared_ptr<Item>& aItem) { onItemClicked(aItem); });
        // Three columns, two rows: box k = 4 lands in column 1, row 1, at x = -120 + 180 = 60 and
        // y = -40 + 150 = 110.
        box->x(-120 + 180 * (k % 3));
        box->y(-40 + 150 * (k / 3));
        box->parent(root);
        _boxes.push_back(std::move(box));
    }
    if (_boxes.size() == PAGE_SIZE && items.size() > first + PAGE_SIZE) {
        _rightButton->alpha = 1;
        _rightButton->touchable = true;
    }
}

// Showing turns both arrows fully on whatever the page, so a redraw through showItemsWithUses must
// follow to set them right.
void WorldStore::setControlsShown(bool aShown) {
    for (auto* a : {&_leftButton, &_rightButton}) {
        if (!*a) continue;
        (*a)->alpha = aShown ? 1 : 0;
        (*a)->touchable = aShown;
    }
    for (auto& b : _leftBtns)
        if (b) b->alpha(aShown ? 1 : 0);
}

void WorldStore::onItemClicked(const std::shared_ptr<Item>& aItem) {
    if (_cleaned || !aItem) return;
    auto item = aItem;  // the box handing it over is removed next
    cleanBoxes();
    setControlsShown(false);
    // A view closed earlier is freed here and not in onCloseBigItem, where its own BACK callback
    // could still be running.
    _retiredDisplay.reset();
    _itemDisplay = std::make_unique<WorldStoreSingleItem>(item, _holderSprite, [this] { onCloseBigItem(); });
}

// aIsCleanUp is true when cleanUp itself calls, and then neither the grid is redrawn nor the store
// closed a second time. In revive-only mode there is no grid to return to, so BACK closes the
// store.
void WorldStore::onCloseBigItem(bool aIsCleanUp) {
    if (_itemDisplay) {
        _itemDisplay->cleanUp();
        _retiredDisplay = std::move(_itemDisplay);  // its BACK may be the caller
    }
    if (_doingReviveOnly) {
        _doingReviveOnly = false;
        if (!aIsCleanUp) cleanUp();
        return;
    }
    if (_cleaned) return;
    setControlsShown(true);
    if (!aIsCleanUp) showItemsWithUses();
}

void WorldStore::cleanUp(bool aCleanUpBG) {
    if (_cleaned) return;
    // Set before any teardown, so a call that comes back into the store from the steps below finds
    // it closed.
    _cleaned = true;
    const bool engine = eng::Engine::current() != nullptr;
    if (BattleEngineBase::BATTLE_ACTIVE && GeneralInterface::REF) GeneralInterface::REF->cleanBattleInterfaceDisplay();
    if (_itemDisplay || _doingReviveOnly) onCloseBigItem(true);
    StoreScreenServices::STORE_OPEN = false;
    // The index is checked too, because another window may have taken over the mark since the
    // store hung it.
    if (GeneralInterface::REF && _hungCloseMark && GeneralInterface::REF->closeButtonIndex() == GeneralInterface::STORE)
        GeneralInterface::REF->hideCloseBtn();
    // Without an engine the boxes are dropped with no closing call.
    if (engine) cleanBoxes();
    _boxes.clear();
    if (_close) _close->cleanUp(), _close.reset();
    // The frame goes after the item view, which was given _holderSprite, the node this call
    // disposes.
    WorldStoreBase::cleanUp(aCleanUpBG);
    if (_softCurrencyBox) _softCurrencyBox->cleanUp(), _softCurrencyBox.reset();
    if (_hardCurrencyBox) _hardCurrencyBox->cleanUp(), _hardCurrencyBox.reset();
    if (_delayedPotions) _delayedPotions->kill(), _delayedPotions.reset();
    if (_self) {
        // Released after the tap that closed the store has been handled.
        auto self = std::move(_self);
        eng::MainQueue::instance().post([self] {});
    }
}
