/*
 * Shows the bag as pages of slots over the map, with the chosen item's details, the ways to use it
 * and the view that follows a level or evolution item. Attaching a bag subscribes to its changes
 * and draws the first page. A slot tap goes to selectItem(), which remembers the item; a creature
 * icon or the use button then spends it, and the bag's change event comes back through
 * onInventoryChanged(), which redraws the page or raises CLOSE for the opener. Methods that may
 * raise CLOSE hold a reference to the screen meanwhile, because the opener may drop its own.
 * cleanUp() gives back the shared state that the constructor took.
 */
#include "library/SpeciesOffset.h"
#include "inventory/bag/DisplayableInventory.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

#include "inter/kit/BarDisplay.h"
#include "creatureinfo/CreatureData.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/NodeTweens.h"
#include "events/CreatureEvent.h"
#include "events/InventoryEvent.h"
#include "inter/kit/KitNodes.h"
#include "inter/kit/PlainButton.h"
#include "inventory/bag/CreatureIconDisplay.h"
#include "inventory/bag/DisplayableInventoryItem.h"
#include "inventory/Item.h"
#include "inventory/ItemsManager.h"
#include "library/CreatureLibraryData.h"
#include "maps/MapBase.h"
#include "maps/MapWithUnits.h"
#include "utils/base/MapGate.h"
#include "utils/media/AssetCreator.h"
#include "utils/media/CleaningUtils.h"
#include "utils/base/InitGame.h"
#include "utils/media/TextureManager.h"

// One flag for the class, not one per screen: the constructor sets it and cleanUp() clears it.
bool DisplayableInventory::OPEN = false;

namespace {
constexpr const char* kTag = "DisplayableInventory";
// Camera group that setGroup() gives the screen's nodes; the creature icons use the same number
// for their frame and picture.
constexpr int kInterface = 2;

// Places of the details, the offers and the follow-up view on the design screen.
constexpr int kDetailsX = -460;
constexpr int kNameY = -280;
// The close-up stands under the name's two lines, fitted into a square, and the description under it.
constexpr double kPictureX = -400, kPictureSize = 96, kDetailsGap = 4;
constexpr int kPromptY = 120;
constexpr double kIconsX = -400, kIconsY = 215, kIconsStep = 120;
constexpr double kUseButtonX = -300, kUseButtonY = 220;
constexpr double kSideViewY = 120;

// Item uses that the screen offers, by case.
const std::vector<std::int32_t> kWildViewUses = {ItemsManager::USAGE_CRYSTAL, ItemsManager::USAGE_BAIT};
// Uses offered when the fixed target is the side view of a creature that is not wild. The creature
// choice below takes the same uses and the healing of a status effect besides.
const std::vector<std::int32_t> kOwnViewUses = {ItemsManager::USAGE_FOOD,          ItemsManager::USAGE_RAISESTAT,
                                                ItemsManager::USAGE_RESTOREHEALTH, ItemsManager::USAGE_RESTOREPP,
                                                ItemsManager::USAGE_REVIVE,        ItemsManager::USAGE_INCREASELEVEL,
                                                ItemsManager::USAGE_EVOLVECREATURE};
const std::vector<std::int32_t> kCreatureUses = {
    ItemsManager::USAGE_HEALSTATUSEFFECT, ItemsManager::USAGE_FOOD,      ItemsManager::USAGE_RAISESTAT,
    ItemsManager::USAGE_RESTOREHEALTH,    ItemsManager::USAGE_RESTOREPP, ItemsManager::USAGE_REVIVE,
    ItemsManager::USAGE_INCREASELEVEL,    ItemsManager::USAGE_EVOLVECREATURE};
// Uses that need no target; onUseItem() carries them out through the player record's services.
const std::vector<std::int32_t> kPlayerUses = {ItemsManager::USAGE_XPSHARE, ItemsManager::USAGE_BOOSTXP,
                                               ItemsManager::USAGE_REPELCREATURES};

bool hasUse(const std::shared_ptr<Item>& aItem, std::int32_t aUse) { return aItem && aItem->hasUses({aUse}); }

// Works on its own copy and changes a to z alone. Other bytes, such as those of an accented letter
// in UTF-8, pass unchanged, so no multi-byte character is broken.
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

void setGroup(const eng::NodePtr& aNode) {
    if (aNode) aNode->cameraGroup = kInterface;
}

// Turns design units into device units and cuts the fraction: at a RESCALE of 1.5, 300 becomes
// 450. Texts are laid out at this size and then scaled by RESCALE_REVERSE.
int device(double aDesign) { return static_cast<int>(aDesign * InitGame::RESCALE); }
}  // namespace

// ---- opening ---------------------------------------------------------------------------------------

DisplayableInventory::DisplayableInventory(std::optional<std::vector<std::int32_t>> aShowOnly, bool aAutoClose)
    : _showOnly(std::move(aShowOnly)), _autoClose(aAutoClose) {
    // The flag, the world bar, the quest sprites, the map gate and the frozen mouse each have a
    // counterpart in cleanUp(). A further piece of shared state taken here needs one there as
    // well.
    OPEN = true;
    BagScreenServices::call(BagScreenServices::hooks().removeWorldBar);
    BagScreenServices::cleanActiveQuestSprite();
    MapGate::cover(this);

    auto root = KitNodes::root();
    // The fade shares its texture with the forced dialog's fade: whoever closes last frees it.
    int fw = static_cast<int>(std::trunc(InitGame::STAGE_WIDTH * InitGame::RESCALE_REVERSE));
    int fh = static_cast<int>(std::trunc(MapBase::STAGE_HEIGHT * InitGame::RESCALE_REVERSE));
    _fade = eng::Sprite::create(KitNodes::solidTexture("fade_black", fw, fh, 0xFF000000u));
    _fade->alpha = FADE_ALPHA;
    setGroup(_fade);
    root->addChild(_fade);

    MapWithUnits::FREEZE_MOUSE = true;

    // Called without a child, this builds the background and the close button. It has to come
    // after the fade has joined the root, so that the bag stands in front of it, and before the
    // arrows, which hang on the background.
    addChild();
    eng::TexturePtr arrow = TextureManager::getPictureTexture("interface_bigarrow");
    _upArrow = eng::Sprite::create(arrow);
    _downArrow = eng::Sprite::create(arrow);
    for (auto& a : {_upArrow, _downArrow}) {
        setGroup(a);
        a->setScale(0.6);
        a->rotation = std::numbers::pi / 2;  // the picture points right; turned, it points down
    }
    _upArrow->scaleX = -_upArrow->scaleX;  // mirrored first, so that it points up
    _upArrow->setPosition(0, -188);
    _downArrow->setPosition(0, 168);
    _upArrow->onTap().add(this, kTag, [this](const eng::TouchEvent& e) { onUpClick(&e); });
    _downArrow->onTap().add(this, kTag, [this](const eng::TouchEvent& e) { onDownClick(&e); });
    // No bag is attached yet, so pageList() is empty and setArrowStates() leaves both arrows as
    // they are set here. They get their real state with the first page drawn from a list that has
    // entries.
    setArrow(_upArrow, true);
    setArrow(_downArrow, true);
    moveArrowsToFront();
    setArrowStates();
}

DisplayableInventory::~DisplayableInventory() {
    // cleanUp() writes state shared with other screens, such as OPEN and FREEZE_MOUSE. Running it
    // again here could undo what a newer screen has set in the meantime.
    if (!_cleaned) cleanUp();
}

// Builds the background and the close button if they do not exist, then hangs the child on the
// background if there is one. The draw methods call it without a child, to be sure that both are
// there before slots are placed.
void DisplayableInventory::addChild(const eng::NodePtr& aChild) {
    if (!_background) {
        _background = eng::Sprite::create(TextureManager::getPictureTexture("interface_bag"));
        setGroup(_background);
        _background->setPosition(BAG_X, BAG_Y);
        KitNodes::root()->addChild(_background);
    }
    if (!_closeButton) {
        _closeButton = eng::Sprite::create(TextureManager::getPictureTexture("interface_close", true));
        setGroup(_closeButton);
        _closeButton->setPosition(205, -185);
        _closeButton->touchable = true;
        _closeButton->onTap().add(this, kTag, [this](const eng::TouchEvent& e) { onInventoryClose(&e); });
        _background->addChild(_closeButton);
    }
    if (aChild) _background->addChild(aChild);
}

// The bag is borrowed, not owned: it must stay alive until another one, or null, is passed or
// cleanUp() has run. Changing bags first drops the listeners on the old one, so that its changes
// no longer redraw this screen. Null detaches the screen and draws nothing.
void DisplayableInventory::playerInventory(PlayerInventory* aInventory) {
    if (_cleaned) return;
    if (_inventory && _inventory != aInventory) _inventory->removeListenersOf(this);
    _inventory = aInventory;
    if (!_inventory) return;
    _inventory->addEventListener(InventoryEvent::INVENTORY_CHANGED, this, kTag,
                                 [this](const eng::Event&) { onInventoryChanged(); });
    drawPage();
}

// With a fixed target, onUseItem() serves that target and selectItem() offers no choice of
// creatures. Slots already on a filtered page receive the target here; slots drawn later receive
// it in drawFilteredPage().
void DisplayableInventory::setClickTarget(std::shared_ptr<IItemConsumer> aTarget) {
    _fixedTarget = std::move(aTarget);
    if (_showOnly)
        for (auto& s : _slots) s->target(_fixedTarget);
}

// The listeners run inside this call, and the opener may clean the screen up or let go of it
// there. Callers therefore hold a reference across the call and must expect _cleaned to be set
// afterwards.
void DisplayableInventory::raiseClose() {
    eng::Event e(CLOSE);
    dispatchEvent(e);
}

// ---- pages -----------------------------------------------------------------------------------------

const std::vector<InventoryPair>& DisplayableInventory::pageList() const {
    // Gives the returned reference something lasting to refer to when no bag is attached.
    static const std::vector<InventoryPair> none;
    if (_showOnly) return _filteredList;
    return _inventory ? _inventory->allItems() : none;
}

int DisplayableInventory::entriesPerPage() const {
    // On a filtered page the store shortcut takes one of the twelve visible places; the page then
    // holds one entry less, so that no entry of the list is drawn out of sight.
    return _showOnly && _shortcutShown ? PAGE_SIZE - 1 : PAGE_SIZE;
}

void DisplayableInventory::drawPage() {
    if (_cleaned) return;
    if (_showOnly)
        drawFilteredPage();
    else
        drawWholeBag();
}

// aX and aY are a running position that carries over from slot to slot. The wrap is tested before
// placing, so a new row begins when a slot needs it and not as soon as the last row is full.
void DisplayableInventory::placeSlot(const std::shared_ptr<DisplayableInventoryItem>& aSlot, double& aX,
                                     double& aY) {
    if (aX > GRID_WRAP_X) {
        aX = GRID_X;
        aY += GRID_STEP_Y;
    }
    auto node = aSlot->node();
    node->setPosition(aX, aY);
    if (aY < GRID_Y || aY > GRID_VISIBLE_BOTTOM) {
        // Beyond the three visible rows: out of sight, and not answering taps either.
        node->alpha = 0;
        node->touchable = false;
    }
    _background->addChild(node);
    aX += GRID_STEP_X;
}

void DisplayableInventory::drawWholeBag() {
    cleanSlots();
    addChild();
    if (!_inventory) return;
    double x = GRID_X, y = GRID_Y;
    const int size = _inventory->bagSize();
    // Starts at the page's first entry (i = 12 for an offset of 1 with twelve places) and runs to
    // the end of the bag, not of the page. placeSlot() hides whatever falls below the visible
    // rows.
    for (int i = PAGE_SIZE * _offset; i < size; ++i) {
        auto item = _inventory->getItemAt(i);
        if (!item) continue;  // an id the catalogue no longer knows
        auto slot = std::make_shared<DisplayableInventoryItem>(
            item, _inventory, i, [this](DisplayableInventoryItem& s) { selectItem(s.item()); });
        placeSlot(slot, x, y);
        _slots.push_back(slot);
    }
    _itemSlotsDrawn = static_cast<int>(_slots.size());
    moveArrowsToFront();
    setArrowStates();
}

void DisplayableInventory::drawFilteredPage() {
    cleanSlots();
    // playerInventory() attaches the bag and calls drawPage(), which comes back here with
    // _inventory set, so the nesting goes one level deep and this outer call has nothing left to
    // draw.
    if (!_inventory) {
        // Taking the player's bag draws the page.
        if (PlayerInventory* bag = BagScreenServices::playerInventory()) return playerInventory(bag);
        // No record, no bag: an empty page.
        _filteredList.clear();
        addChild();
        return;
    }
    // Fetched afresh for each draw, because the bag may have changed since the last one. The index
    // i below counts places in this list, not slots of the bag.
    _filteredList = _inventory->getItemsWithUses(*_showOnly);
    addChild();
    double x = GRID_X, y = GRID_Y;
    // The shortcut is left out while the tutorial waits for a particular click. This must be
    // settled before entriesPerPage() is asked, since the answer depends on it.
    _shortcutShown = BagScreenServices::wantedClick() == 0;
    if (_shortcutShown) {
        auto shortcut = std::make_shared<DisplayableInventoryItem>(
            nullptr, _inventory, -1, [this](DisplayableInventoryItem&) { onStoreShortcut(); }, true);
        placeSlot(shortcut, x, y);
        _slots.push_back(shortcut);
    }
    const int perPage = entriesPerPage();
    // With the shortcut shown a page takes 11 of the twelve places, so an offset of 2 starts at
    // entry 22; without it the same offset starts at entry 24.
    const int first = perPage * _offset;
    const int count = static_cast<int>(_filteredList.size());
    _itemSlotsDrawn = 0;
    for (int i = first; i < count && _itemSlotsDrawn < perPage; ++i) {
        auto item = ItemsManager::ref ? ItemsManager::ref->getItem(_filteredList[i].itemID) : nullptr;
        if (!item) continue;
        auto slot = std::make_shared<DisplayableInventoryItem>(
            item, _inventory, i, [this](DisplayableInventoryItem& s) { selectItem(s.item()); }, true);
        if (_fixedTarget) slot->target(_fixedTarget);
        placeSlot(slot, x, y);
        _slots.push_back(slot);
        ++_itemSlotsDrawn;
    }
    moveArrowsToFront();
    setArrowStates();
}

void DisplayableInventory::cleanSlots() {
    // The list is taken out of the member first, so code reached from a slot's cleanUp() finds an
    // empty _slots and not a list that is being walked.
    auto slots = std::move(_slots);
    _slots.clear();
    for (auto& s : slots) s->cleanUp();
}

bool DisplayableInventory::arrowActive(const eng::SpritePtr& aArrow) {
    // setArrow() writes exactly 1 or 0.5, so the comparison with 1 is exact.
    return aArrow && aArrow->touchable && aArrow->alpha == 1;
}

void DisplayableInventory::setArrow(const eng::SpritePtr& aArrow, bool aActive) {
    if (!aArrow) return;
    aArrow->alpha = aActive ? 1 : 0.5;
    aArrow->touchable = aActive;
}

void DisplayableInventory::setArrowStates() {
    const auto& list = pageList();
    if (list.empty()) return;  // both arrows stay as they were
    const int n = static_cast<int>(list.size());
    // Down is active while entries remain behind this page. With 25 entries and 12 a page, offset
    // 0 tests 12 < 25 and offset 1 tests 24 < 25, both active; offset 2 tests 36 < 25 and dims the
    // arrow.
    setArrow(_downArrow, (_offset + 1) * entriesPerPage() < n);
    setArrow(_upArrow, _offset > 0);
}

// Adding a child again moves it behind its siblings in the child order, which draws it in front,
// so this has to run after the slots are placed. While a follow-up view shows, the arrows are off
// the background on purpose and must not be put back.
void DisplayableInventory::moveArrowsToFront() {
    if (!_background || _followUpOpen) return;
    _background->addChild(_upArrow);
    _background->addChild(_downArrow);
}

void DisplayableInventory::onUpClick(const eng::TouchEvent*) {
    if (_cleaned || _offset <= 0) return;
    --_offset;
    drawPage();
}

void DisplayableInventory::onDownClick(const eng::TouchEvent*) {
    if (_cleaned) return;
    const int n = static_cast<int>(pageList().size());
    // The same test that dims the arrow, so a call that arrives at the last page does not step
    // past the end of the list.
    if ((_offset + 1) * entriesPerPage() >= n) return;
    ++_offset;
    drawPage();
}

// ---- bag changes and the store ---------------------------------------------------------------------

void DisplayableInventory::onInventoryChanged() {
    // Raising CLOSE may make the opener drop its last reference; this one keeps the screen alive
    // until the method returns.
    auto keep = weak_from_this().lock();
    cleanSlots();
    const bool target = _fixedTarget || _servedTarget;
    // A use on a target ends the screen, with three exceptions: level and evolution items, whose
    // view is still to come, and an open store, where the change can come from a purchase.
    if (target && !_levelIncrease && !_evolution && !_store) {
        raiseClose();
        return;
    }
    // Tested before the follow-up view, so an auto-closing screen asks to close after a level or
    // evolution item too. useOnCreature() and onUseItem() check _cleaned before opening a view for
    // that reason.
    if (_autoClose) {
        raiseClose();
        return;
    }
    if (_followUpOpen) return;  // the page is gone while the level-up or evolution view shows
    drawPage();
}

void DisplayableInventory::onStoreShortcut() {
    if (!BagScreenServices::allowClick(BagTutorialButtons::BUTTON_WORLD_STORE)) return;
    auto keep = weak_from_this().lock();
    // Page and details go before the store opens; onStoreClosed() draws the page again.
    cleanSlots();
    cleanDetails();
    BagScreenServices::call(BagScreenServices::hooks().closeHighResistanceWarning);
    auto& open = BagScreenServices::hooks().openWorldStore;
    // The store is asked for a single use, the first one listed; an empty filter asks for use 0.
    const int use = _showOnly && !_showOnly->empty() ? (*_showOnly)[0] : 0;
    if (open) _store = open(use, [this] { onStoreClosed(); });
    // No hook, or a hook that returned null. The slots are already gone, so the page is drawn
    // again at once.
    if (!_store) {
        eng::trace("DisplayableInventory: no world store to open");
        drawPage();
    }
}

// Called by the store itself. The local reference keeps the store alive until this method returns,
// and _store is emptied before cleanUp() runs, so a nested call finds nothing to clean a second
// time.
void DisplayableInventory::onStoreClosed() {
    auto store = std::move(_store);
    _store.reset();
    if (store) store->cleanUp();
    if (_cleaned) return;
    // The store may have released the interface pictures: the slots ask for them again.
    if (_closeButton) _closeButton->setTexture(TextureManager::getPictureTexture("interface_close", true));
    drawPage();
}

// ---- closing ---------------------------------------------------------------------------------------

void DisplayableInventory::onInventoryClose(const eng::TouchEvent*) {
    // The tutorial may refuse the close button; the screen then stays as it is and no CLOSE is
    // raised.
    if (!BagScreenServices::allowClick(BagTutorialButtons::BUTTON_INVENTORY_CLOSE)) return;
    auto keep = weak_from_this().lock();
    // CLOSE goes out before the clean-up, so the listeners are told while bag and target are still
    // attached. `keep` carries the screen through to cleanUp() even if the opener lets go of it.
    raiseClose();
    cleanUp();
}

// Gives back the shared state, takes the nodes down and drops the borrowed bag and the targets. It
// may run in the middle of a use, when the bag's change makes the opener close the screen, so
// callers higher up work on local copies and test _cleaned.
void DisplayableInventory::cleanUp() {
    auto& hooks = BagScreenServices::hooks();
    OPEN = false;
    BagScreenServices::call(hooks.reAddWorldBar);
    // The quest sprites return only while MapWithUnits::REF is set.
    if (MapWithUnits::REF) BagScreenServices::createActiveQuestSprite();

    // Details and follow-up view hang on the root, not on the background, so removing the
    // background would leave them standing.
    cleanDetails();
    cleanFollowUp();
    stopCannotUse();

    _fade = KitNodes::removeAndDisposeUnshared(_fade);
    MapWithUnits::FREEZE_MOUSE = false;

    // The children go before the background that carries them. After a follow-up view the arrows
    // have no parent any more and are still released here.
    _closeButton = CleaningUtils::removeNodeAndDispose(_closeButton, false);
    _upArrow = CleaningUtils::removeNodeAndDispose(_upArrow, false);
    _downArrow = CleaningUtils::removeNodeAndDispose(_downArrow, false);
    _background = KitNodes::removeAndDisposeUnshared(_background);

    cleanSlots();
    if (_store) {
        auto store = std::move(_store);
        _store.reset();
        store->cleanUp();
    }
    // The bag can outlive the screen; a listener left on it would call into a destroyed object at
    // the next change.
    if (_inventory) _inventory->removeListenersOf(this);
    _inventory = nullptr;
    _fixedTarget.reset();
    _servedTarget.reset();
    MapGate::uncover(this);
    // From here on drawPage() and the arrow taps return at once, and the store, talent and
    // learn-move callbacks stop after releasing their window.
    _cleaned = true;
}

// ---- selecting an item -----------------------------------------------------------------------------

void DisplayableInventory::selectItem(std::shared_ptr<Item> aItem) {
    if (!BagScreenServices::allowClick(BagTutorialButtons::BUTTON_INVENTORY_ITEM)) return;
    auto& hooks = BagScreenServices::hooks();
    BagScreenServices::call(hooks.closeTutorialDialog);
    BagScreenServices::call(hooks.closeHighResistanceWarning);
    // The old details go before the item is checked. A call for an item of which none is left
    // therefore clears them and shows nothing new, which is what useOnCreature() and onUseItem()
    // rely on after a use.
    cleanDetails();
    // The background is gone while a level or evolution view shows, so the selectItem() at the end
    // of a use does not put the details over that view.
    if (!aItem || !_inventory || !_background || _cleaned) return;
    const int held = _inventory->hasItem(aItem->id);
    if (held < 1) return;

    auto root = KitNodes::root();
    const double r = InitGame::RESCALE;
    _nameText = AssetCreator::CreateLeftFlashTextWhiteGlowLight(kDetailsX, kNameY, kInterface, root, device(300),
                                                                upper(aItem->name) + " x " + std::to_string(held), 40);
    _nameText->setWordWrap(true);
    // Room for two lines of size 40 with 6 units of air each: at a RESCALE of 1 that is 2 * 46 =
    // 92.
    _nameText->setFieldSize(_nameText->fieldWidth(), static_cast<int>(2 * (40 * r + 6)));
    // A word wider than the field is set smaller; two lines of the font can stand taller than the
    // field: it grows to hold them.
    AssetCreator::shrinkToFit(_nameText, _nameText->format().size,
                              _nameText->fieldWidth() - 2 * eng::VectorText::GUTTER);
    const int nameHeight = static_cast<int>(std::ceil(_nameText->textHeight() + 2 * eng::VectorText::GUTTER));
    if (nameHeight > _nameText->fieldHeight()) _nameText->setFieldSize(_nameText->fieldWidth(), nameHeight);
    _nameText->setScale(InitGame::RESCALE_REVERSE);
    setGroup(_nameText);

    // Picture and description are stacked from this edge. With both scales at 1 and a field 92
    // high it lies at -280 + 92 = -188; the picture's middle comes to -188 + 4 + 48 = -136 and the
    // description to -188 + 8 + 96 = -84.
    const double nameBottom = kNameY + _nameText->fieldHeight() * InitGame::RESCALE_REVERSE;
    _closeUpPicture = eng::Sprite::create(aItem->closeUp());
    const double side = std::max(_closeUpPicture->textureWidth(), _closeUpPicture->textureHeight());
    // Shrinks the longer side to 96 and leaves smaller pictures alone: 192 by 96 gets a scale of
    // 0.5.
    if (side > kPictureSize) _closeUpPicture->setScale(kPictureSize / side);
    _closeUpPicture->setPosition(kPictureX, nameBottom + kDetailsGap + kPictureSize / 2);
    setGroup(_closeUpPicture);
    root->addChild(_closeUpPicture);

    const int descriptionY = static_cast<int>(nameBottom + 2 * kDetailsGap + kPictureSize);
    _descriptionText = AssetCreator::CreateLeftFlashTextSolidGlow(kDetailsX, descriptionY, kInterface, root,
                                                                  device(370), aItem->description, 32, 0xFFFFFF,
                                                                  AssetCreator::TEXT_COLOUR);
    _descriptionText->setWordWrap(true);
    _descriptionText->setFieldSize(_descriptionText->fieldWidth(), device(400));
    _descriptionText->setScale(InitGame::RESCALE_REVERSE);
    setGroup(_descriptionText);

    // Set before a button or icon appears, because their handlers read the item from here and not
    // from the slot.
    _itemToUse = aItem;

    // A fixed target settles the offer alone. A wild creature's view takes crystals and bait, any
    // other side view takes the uses for an own creature, and a target that is no side view gets
    // the details without a button. The last case also covers an empty describeTarget hook.
    if (_fixedTarget) {
        auto info = BagScreenServices::describeTarget(_fixedTarget.get());
        if (info.sideView && info.wild) {
            if (aItem->hasUses(kWildViewUses)) showUseButton();
        } else if (info.sideView) {
            if (aItem->hasUses(kOwnViewUses)) showUseButton();
        }
        return;
    }
    // Creature uses are tested first, so an item with both kinds of use offers the choice of
    // creatures.
    if (aItem->hasUses(kCreatureUses))
        showCreatureChoice(aItem);
    else if (aItem->hasUses(kPlayerUses))
        showUseButton();
}

void DisplayableInventory::showCreatureChoice(const std::shared_ptr<Item>& aItem) {
    // Marked before the item is used: the change event arrives while the bag is still in
    // consumeItem(), and onInventoryChanged() must know by then that a view is to follow, or it
    // would raise CLOSE for the served target.
    if (hasUse(aItem, ItemsManager::USAGE_INCREASELEVEL)) _levelIncrease = true;
    if (hasUse(aItem, ItemsManager::USAGE_EVOLVECREATURE)) _evolution = true;
    auto root = KitNodes::root();
    _promptText = AssetCreator::CreateLeftFlashTextWhiteGlowLight(kDetailsX, kPromptY, kInterface, root, device(370),
                                                                  "CHOOSE A MONSTER", 32);
    _promptText->setScale(InitGame::RESCALE_REVERSE);
    setGroup(_promptText);
    double x = kIconsX;
    for (const auto& creature : BagScreenServices::creaturesForBattle()) {
        // An empty team slot takes no place in the row: with slots 0 and 2 filled, the icons stand
        // at -400 and -280.
        if (!creature) continue;
        auto icon = std::make_unique<CreatureIconDisplay>(creature);
        icon->x(x);
        icon->y(kIconsY);
        icon->parent(root);
        icon->onClick([this](const std::shared_ptr<CreatureData>& c) { useOnCreature(c); });
        _icons.push_back(std::move(icon));
        x += kIconsStep;
    }
}

void DisplayableInventory::showUseButton() {
    _useButton = std::make_unique<PlainButton>("USE ITEM");
    _useButton->x(kUseButtonX);
    _useButton->y(kUseButtonY);
    _useButton->parent(KitNodes::root());  // in front of everything
    _useButton->mouseClick([this](const eng::TouchEvent&) { onUseItem(); });
}

// Runs at each new selection, on opening the store or a follow-up view, and at clean-up, whether
// details are shown or not.
void DisplayableInventory::cleanDetails() {
    _nameText = CleaningUtils::removeNodeAndDisposeFlashText(_nameText);
    _descriptionText = CleaningUtils::removeNodeAndDisposeFlashText(_descriptionText);
    _promptText = CleaningUtils::removeNodeAndDisposeFlashText(_promptText);
    // The close-up is the item's own (or a registered) picture: only the node goes.
    _closeUpPicture = CleaningUtils::removeNodeAndDispose(_closeUpPicture, false);
    auto icons = std::move(_icons);
    _icons.clear();
    for (auto& icon : icons) icon->cleanUp();
    // A tap on the button can itself lead here through selectItem(), so the member is emptied
    // before the button is cleaned up.
    if (_useButton) {
        auto button = std::move(_useButton);
        button->cleanUp();
    }
}

// ---- using an item ---------------------------------------------------------------------------------

void DisplayableInventory::saveCreatures() { BagScreenServices::saveCreatures(); }

void DisplayableInventory::useOnCreature(const std::shared_ptr<CreatureData>& aCreature) {
    auto keep = weak_from_this().lock();
    // Copies for the whole use: the bag's change may clean the screen up, which sets _inventory to
    // null while this method still has work to do.
    auto item = _itemToUse;
    PlayerInventory* bag = _inventory;
    if (!aCreature || !item || !bag) return;
    // Tells onInventoryChanged() that this change serves a target, so the screen closes after an
    // ordinary item. It is cleared at the end, when later changes no longer belong to this use.
    _servedTarget = aCreature;
    // The creature is asked first whether it takes the item, and the bag gives one up after a yes,
    // so a refused item is not lost.
    if (aCreature->consumeItem(item, bag)) {
        _usedText = showMessage("ITEM USED!");
        // The bag's change may close the screen through its opener; the use goes on regardless.
        bag->consumeItem(item->id);
        if (!_cleaned) {
            // Level comes before evolution: an item with both uses opens the level-up view, which
            // can go on to an evolution by itself.
            if (hasUse(item, ItemsManager::USAGE_INCREASELEVEL))
                openLevelUpView(aCreature);
            else if (hasUse(item, ItemsManager::USAGE_EVOLVECREATURE))
                openEvolutionView(aCreature);
        }
        saveCreatures();
        // Shows the new count, or clears the details when the last one has been used.
        selectItem(item);
    } else {
        showCannotUse();
    }
    _servedTarget.reset();
}

void DisplayableInventory::onUseItem() {
    auto keep = weak_from_this().lock();
    auto item = _itemToUse;
    PlayerInventory* bag = _inventory;
    if (!item || !bag) return;
    if (_fixedTarget) {
        // A reference of its own, since cleanUp() resets _fixedTarget when the bag's change closes
        // the screen, and the target is needed once more below.
        auto target = _fixedTarget;
        if (target->consumeItem(item, bag)) {
            const bool level = hasUse(item, ItemsManager::USAGE_INCREASELEVEL);
            // Must precede the bag's consumeItem(), whose change event would otherwise close this
            // targeted screen before the level-up view could open.
            if (level) _levelIncrease = true;
            bag->consumeItem(item->id);
            saveCreatures();
            if (level && !_cleaned) openLevelUpView(BagScreenServices::describeTarget(target.get()).creature);
        } else {
            showCannotUse();
        }
        selectItem(item);
        return;
    }
    // Without a target the item's own data decide. The three tests do not exclude one another, and
    // an item with none of these effects leaves the screen open.
    bool used = false;
    if (auto boost = item->getXPBoostData()) {
        // The data hold the seconds first and the percentage second, while xpBoost() takes the
        // percentage first, hence the crossed indexes.
        BagScreenServices::xpBoost((*boost)[1], (*boost)[0]);
        bag->consumeItem(item->id);
        used = true;
    }
    if (auto share = item->getXPShareData()) {
        BagScreenServices::shareXP((*share)[0]);
        bag->consumeItem(item->id);
        used = true;
    }
    auto repel = item->getRepelData();
    if (!repel.empty()) {
        // Strength and seconds come from the first entry; further entries are not read.
        BagScreenServices::creatureRepel(repel[0][0], repel[0][1]);
        bag->consumeItem(item->id);
        used = true;
    }
    // Takes the same way as the close button, so the tutorial is asked here too, and a refusal
    // leaves the screen open although the item is spent.
    if (used) onInventoryClose();
}

// Shows a centred text that moves up to -100 while it fades out. The completion callback holds a
// reference to the text, so the node lasts until then, whoever drops the returned pointer.
eng::VectorTextPtr DisplayableInventory::showMessage(const std::string& aText) {
    auto root = KitNodes::root();
    auto text = AssetCreator::CreateCenteredFlashTextWhiteGlow(0, 0, kInterface, root, device(840), aText);
    KitNodes::centre(text);
    text->setScale(InitGame::RESCALE_REVERSE);
    setGroup(text);
    // Each message takes itself down when its own fade ends, also after the screen has gone.
    auto& tweens = KitNodes::tweens();
    tweens.to(text.get(), MESSAGE_SECONDS,
              {eng::nodeProp(text, eng::NodeProp::Y, -100), eng::nodeProp(text, eng::NodeProp::Alpha, 0)})
        ->onComplete([text] { CleaningUtils::removeNodeAndDisposeFlashText(text); });
    return text;
}

void DisplayableInventory::showCannotUse() {
    // The previous refusal goes first, so repeated taps do not pile messages on one another.
    stopCannotUse();
    _cannotText = showMessage("CANNOT USE ITEM");
}

void DisplayableInventory::stopCannotUse() {
    if (!_cannotText) return;
    // The tween is stopped before its text is removed, so that it does not go on moving a disposed
    // node. With no current engine there is no tween list to ask.
    if (eng::Engine* e = eng::Engine::current()) e->tweens().killTweensOf(_cannotText.get());
    _cannotText = CleaningUtils::removeNodeAndDisposeFlashText(_cannotText);
}

// ---- the level-up and evolution views --------------------------------------------------------------

void DisplayableInventory::openFollowUpView(const std::shared_ptr<CreatureData>& aCreature) {
    // Switched off before they are hidden, so that arrowActive() and the taps agree that there is
    // no page to turn.
    setArrow(_upArrow, false);
    setArrow(_downArrow, false);
    for (auto& a : {_upArrow, _downArrow}) {
        if (!a) continue;
        a->visible = false;
        // Kept off the background, which goes now; the clean-up removes them.
        a->removeFromParent();
    }
    // Set before anything is torn down: from here on onInventoryChanged() does not redraw the page
    // and moveArrowsToFront() leaves the arrows alone.
    _followUpOpen = true;
    cleanDetails();
    cleanSlots();
    _closeButton = CleaningUtils::removeNodeAndDispose(_closeButton, false);
    _background = KitNodes::removeAndDisposeUnshared(_background);

    auto root = KitNodes::root();
    // Level text, bar, talent button and close button hang on this layer. It must exist before
    // openLevelUpView() adds them, which is why that method opens this view first.
    _viewLayer = eng::Node::create();
    setGroup(_viewLayer);
    root->addChild(_viewLayer);

    _viewCreature = aCreature;
    auto& hooks = BagScreenServices::hooks();
    // The ranch's side view is preferred; a new one is made when there is none.
    _sideView = hooks.ranchSideView ? hooks.ranchSideView() : nullptr;
    // Remembers who owns the side view for cleanFollowUp(). It is true as well when no side view
    // could be made at all.
    _ownSideView = !_sideView;
    if (!_sideView && hooks.makeSideView && aCreature) _sideView = hooks.makeSideView(aCreature);
    if (_sideView && hooks.sideViewDisplay) _sideViewDisplay = hooks.sideViewDisplay(_sideView);
    if (_sideViewDisplay) root->addChild(_sideViewDisplay);
    if (aCreature) {
        // Paired with cleanRanch() in cleanFollowUp(), which runs unless the ranch's own side view
        // was borrowed.
        aCreature->initForRanch();
        _ranchHealing = true;
    }
    placeSideView();
}

void DisplayableInventory::placeSideView() {
    if (!_sideViewDisplay) return;
    // Also called when a window hands the view back, to return the picture to its place. The plain
    // position comes first and the species' offset is applied on top of it.
    _sideViewDisplay->setPosition(0, kSideViewY);
    if (_viewCreature)
        if (auto species = _viewCreature->creatureLibraryData()) {
            SpeciesOffset::place(*_sideViewDisplay, species->ranchTextureOffset);
        }
}

void DisplayableInventory::openLevelUpView(const std::shared_ptr<CreatureData>& aCreature) {
    if (!aCreature) return;
    _levelIncrease = true;
    openFollowUpView(aCreature);

    _xpBar = std::make_unique<BarDisplay>(0.8, 1, 5);
    _xpBar->parent(_viewLayer);
    _xpBar->setPosition(0, -80);
    _levelText = AssetCreator::CreateCenteredFlashTextWhiteGlow(0, -200, kInterface, _viewLayer, device(400), "");
    _levelText->setScale(InitGame::RESCALE_REVERSE);
    setGroup(_levelText);
    // Fills the text, which was created empty, and the bar before the first event arrives.
    refreshLevel();

    CreatureData* c = aCreature.get();
    // An experience change refreshes text and bar; a status change may mean that the level
    // animation has ended. Both listeners are dropped together by stopFollowingCreature().
    c->addEventListener(CreatureEvent::CREATURE_XP_CHANGE, this, kTag, [this](const eng::Event&) { refreshLevel(); });
    c->addEventListener(CreatureEvent::CREATURE_STATUS_CHANGE, this, kTag,
                        [this](const eng::Event&) { onLevelUpStatusChange(); });
    // A level change that did not animate sends no status change: go on at once.
    if (!(c->flags() & CreatureData::FLAG_XP_CHANGING)) onLevelUpStatusChange();
}

void DisplayableInventory::refreshLevel() {
    if (!_viewCreature) return;
    // An exception while reading the level is logged and leaves the display stale, so it does not
    // break off the event that called this.
    try {
        if (_levelText) {
            _levelText->setText("LEVEL " + std::to_string(_viewCreature->level()));
            // The width changes with the digits, so the text is centred again after each change.
            KitNodes::centre(_levelText);
        }
        if (_xpBar) _xpBar->setFillSize(_viewCreature->percentageToNext());
    } catch (const std::exception& e) {
        eng::trace(std::string("DisplayableInventory: level display: ") + e.what());
    }
}

void DisplayableInventory::onLevelUpStatusChange() {
    auto c = _viewCreature;
    // Still animating: the listeners stay, and a later status change comes back here.
    if (!c || (c->flags() & CreatureData::FLAG_XP_CHANGING)) return;
    // Dropped before the next step, so that changes made by an evolution or a new move do not
    // start these steps a second time.
    stopFollowingCreature();
    auto& hooks = BagScreenServices::hooks();
    bool windowOpened = false;
    try {
        // One step is taken per level change: evolution before a new move, and a new move before
        // unspent talent points.
        if (c->doEvolveCreature) {
            if (hooks.openEvolveWindow)
                _evolveWindow = hooks.openEvolveWindow(_sideView, [this](int) { onEvolveWindowDone(); }, 1);
            // Taken from the pointer and not from the branch, so an empty hook or one that
            // returned null counts as no window and the close button shows.
            windowOpened = static_cast<bool>(_evolveWindow);
        } else if (c->learnThisMove != 0) {
            if (!_learnMoveWindow && hooks.openLearnMoveWindow)
                _learnMoveWindow = hooks.openLearnMoveWindow(_sideView, [this](int) { onLearnMoveDone(); }, 1);
            windowOpened = static_cast<bool>(_learnMoveWindow);
        } else if (c->getAvailableTalentPoints() > 0) {
            _talentButton = eng::Sprite::create(TextureManager::getPictureTexture("icon_talents"));
            setGroup(_talentButton);
            _talentButton->setPosition(0, -30);
            _talentButton->touchable = true;
            _talentButton->onTap().add(this, kTag, [this](const eng::TouchEvent&) { onTalentButton(); });
            _viewLayer->addChild(_talentButton);
            _talentCaption = AssetCreator::CreateCenteredFlashTextWhiteGlow(0, 30, kInterface, _talentButton,
                                                                            device(300), "UNSPENT TALENTS", 22);
            KitNodes::centre(_talentCaption);
            _talentCaption->setScale(InitGame::RESCALE_REVERSE);
            setGroup(_talentCaption);
        }
    } catch (const std::exception& e) {
        eng::trace(std::string("DisplayableInventory: after the level change: ") + e.what());
    }
    // Built in each case, also after an exception above, so that the view can be left.
    _closeFollowUp = std::make_unique<PlainButton>("CLOSE");
    _closeFollowUp->y(220);
    _closeFollowUp->parent(_viewLayer);
    if (windowOpened) {
        // Hidden and without a tap handler while a window is open. The learn-move callback reveals
        // it through showCloseButton(); the evolution callback closes the whole screen and needs
        // no button.
        _closeFollowUp->alpha(0);
        showLevelDisplay(false);
    } else {
        showCloseButton(true);
    }
}

void DisplayableInventory::showCloseButton(bool aWithTap) {
    if (!_closeFollowUp) return;
    // The handler is attached when the button is first shown, not when it is built.
    if (aWithTap) _closeFollowUp->mouseClick([this](const eng::TouchEvent& e) { onInventoryClose(&e); });
    _closeFollowUp->alpha(1);
}

void DisplayableInventory::showLevelDisplay(bool aOn) {
    if (_xpBar) _xpBar->visible(aOn);
    if (_levelText) _levelText->visible = aOn;
}

void DisplayableInventory::openEvolutionView(const std::shared_ptr<CreatureData>& aCreature) {
    if (!aCreature) return;
    _evolution = true;
    openFollowUpView(aCreature);
    auto& hooks = BagScreenServices::hooks();
    // The window's callback ends the whole screen, so a close button is built only when no window
    // opened.
    if (hooks.openEvolveWindow)
        _evolveWindow = hooks.openEvolveWindow(_sideView, [this](int) { onEvolveWindowDone(); }, 1);
    if (!_evolveWindow) {
        // Without an evolution window the view can still be left.
        _closeFollowUp = std::make_unique<PlainButton>("CLOSE");
        _closeFollowUp->y(220);
        _closeFollowUp->parent(_viewLayer);
        showCloseButton(true);
    }
}

void DisplayableInventory::onTalentButton() {
    // The caption hangs on the button and therefore goes first.
    _talentCaption = CleaningUtils::removeNodeAndDisposeFlashText(_talentCaption);
    _talentButton = CleaningUtils::removeNodeAndDispose(_talentButton, false);
    if (_sideViewDisplay) {
        auto display = _sideViewDisplay;
        // The picture starts invisible and fades back in over one second, after a delay of 0.1,
        // while it moves to the middle.
        display->alpha = 0;
        KitNodes::tweens()
            .to(display.get(), 1.0, {eng::nodeProp(display, eng::NodeProp::Alpha, 1), eng::nodeProp(display, eng::NodeProp::X, 0)})
            ->delay(0.1);
    }
    auto& open = BagScreenServices::hooks().openTalentScreen;
    if (open) _talentScreen = open(KitNodes::root(), _viewCreature, [this] { onTalentScreenDone(); });
    // Returns before the close button is hidden, so the view can still be left when no talent
    // screen opens.
    if (!_talentScreen) {
        eng::trace("DisplayableInventory: no talent screen to open");
        return;
    }
    if (_closeFollowUp) _closeFollowUp->alpha(0);
    showLevelDisplay(false);
}

void DisplayableInventory::onTalentScreenDone() {
    // The call comes from the talent screen, so a local reference holds it until this method ends.
    auto screen = std::move(_talentScreen);
    _talentScreen.reset();
    if (screen) screen->cleanUp();
    if (_cleaned) return;
    showCloseButton(true);
    showLevelDisplay(true);
    placeSideView();
}

void DisplayableInventory::onLearnMoveDone() {
    _learnMoveWindow.reset();  // it has cleaned itself up
    if (_cleaned) return;
    // The first time this button gets its tap, since it was built hidden while the window was
    // open.
    showCloseButton(true);
    showLevelDisplay(true);
    placeSideView();
}

// Unlike the talent and learn-move callbacks, which return to the level display, this one ends the
// screen.
void DisplayableInventory::onEvolveWindowDone() {
    auto keep = weak_from_this().lock();
    // A failure while the window closes is logged, and the screen is closed all the same.
    try {
        auto window = std::move(_evolveWindow);
        _evolveWindow.reset();
        if (window) window->cleanUp();
        placeSideView();
    } catch (const std::exception& e) {
        eng::trace(std::string("DisplayableInventory: after the evolution: ") + e.what());
    }
    raiseClose();
    cleanUp();
}

void DisplayableInventory::stopFollowingCreature() {
    if (_viewCreature) _viewCreature->removeListenersOf(this);
}

// Part of each clean-up, also when no follow-up view was opened, so the steps test for what they
// remove.
void DisplayableInventory::cleanFollowUp() {
    stopFollowingCreature();
    auto& hooks = BagScreenServices::hooks();
    if (_closeFollowUp) {
        auto button = std::move(_closeFollowUp);
        button->cleanUp();
    }
    if (_sideViewDisplay) {
        // Stops the fade begun in onTalentButton() before the picture is handed back or removed.
        if (eng::Engine* e = eng::Engine::current()) e->tweens().killTweensOf(_sideViewDisplay.get());
    }
    // The second argument asks for a full clean-up when the screen made the side view itself, and
    // a partial one for the ranch's. Without the hook, an own picture is merely taken off its
    // parent.
    if (_sideView && hooks.cleanUpSideView) hooks.cleanUpSideView(_sideView, _ownSideView);
    else if (_sideViewDisplay && _ownSideView) _sideViewDisplay->removeFromParent();
    _sideView.reset();
    _sideViewDisplay.reset();
    // The creature healed at the ranch's pace while the view showed it; the ranch's own creature
    // stays with the ranch.
    if (_ranchHealing && _ownSideView && _viewCreature) _viewCreature->cleanRanch();
    _ranchHealing = false;
    _levelText = CleaningUtils::removeNodeAndDisposeFlashText(_levelText);
    _talentCaption = CleaningUtils::removeNodeAndDisposeFlashText(_talentCaption);
    _talentButton = CleaningUtils::removeNodeAndDispose(_talentButton, false);
    if (_xpBar) _xpBar->cleanUp();
    _xpBar.reset();
    if (_evolveWindow) {
        auto window = std::move(_evolveWindow);
        _evolveWindow.reset();
        window->cleanUp();
    }
    _learnMoveWindow.reset();  // it closes itself
    if (_talentScreen) {
        auto screen = std::move(_talentScreen);
        _talentScreen.reset();
        screen->cleanUp();
    }
    // The layer goes after the parts that hung on it, and the creature last, since removing its
    // listeners and cleanRanch() above still needed it.
    _viewLayer = CleaningUtils::removeNodeAndDispose(_viewLayer, false);
    _viewCreature.reset();
}
