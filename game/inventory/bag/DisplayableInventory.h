#pragma once
// The bag screen: the bag picture right of the centre of the interface camera with a grid of item
// slots, page arrows and a close mark, over a dark fade. It shows the whole bag or only the items
// of some use types (then with a shortcut into the world store), shows the details of a tapped
// item and uses it on a team creature, on the player (boosts) or on the fixed target its opener
// gave, and follows a level or evolution item with the level-up and evolution views.
//
// The opener makes the screen (std::make_shared), hands it the player's bag with
// playerInventory(), sets the fixed target where it has one and listens to "close"; on "close" it
// cleans the screen up and forgets it. The screen then runs its own cleanUp too, so a second
// cleanUp must do (and does) no harm. "close" is raised synchronously, also from inside a bag
// change in the middle of a use; the rest of that use then runs on the cleaned-up screen and
// shows nothing.
//
// While the screen is open map input is off: ALLOW_INPUT of MapGate false, FREEZE_MOUSE of
// MapWithUnits true; its clean-up switches both back on.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/text/VectorText.h"
#include "inventory/bag/BagScreenServices.h"
#include "inventory/PlayerInventory.h"

class BarDisplay;
class CreatureData;
class CreatureIconDisplay;
class DisplayableInventoryItem;
class IItemConsumer;
class Item;
class PlainButton;
class SideviewCreature;

class DisplayableInventory : public eng::EventDispatcher, public std::enable_shared_from_this<DisplayableInventory> {
public:
    static constexpr const char* CLOSE = "close";
    // Entries on a page; the grid has four columns, three rows visible.
    static constexpr int PAGE_SIZE = 12;
    static constexpr int COLUMNS = 4;
    // Grid layout in the background's coordinates.
    static constexpr double GRID_X = -160, GRID_STEP_X = 110, GRID_WRAP_X = 250;
    static constexpr double GRID_Y = -115, GRID_STEP_Y = 90, GRID_VISIBLE_BOTTOM = 115;
    // The background's place on the design screen and the fade's opacity.
    static constexpr double BAG_X = 215, BAG_Y = 0;
    static constexpr double FADE_ALPHA = 0.2;
    static constexpr double MESSAGE_SECONDS = 1.5;

    // True from the construction of a bag screen to its cleanUp.
    static bool OPEN;

    // aShowOnly: the use types to show, none for the whole bag (a list beginning with 0 also
    // shows the items without uses).
    explicit DisplayableInventory(std::optional<std::vector<std::int32_t>> aShowOnly = std::nullopt,
                                  bool aAutoClose = false);
    ~DisplayableInventory() override;
    DisplayableInventory(const DisplayableInventory&) = delete;
    DisplayableInventory& operator=(const DisplayableInventory&) = delete;

    // Keeps the bag, draws the page and follows the bag's "inv_changed".
    void playerInventory(PlayerInventory* aInventory);
    PlayerInventory* playerInventory() const { return _inventory; }
    // The fixed target of every use of an item on this screen.
    void setClickTarget(std::shared_ptr<IItemConsumer> aTarget);

    // The page arrows' taps.
    void onUpClick(const eng::TouchEvent* aEvent = nullptr);
    void onDownClick(const eng::TouchEvent* aEvent = nullptr);
    // Closes the screen: raises "close", then cleans up. Does nothing while the tutorial wants
    // another click.
    void onInventoryClose(const eng::TouchEvent* aEvent = nullptr);
    // Makes sure the background and its close mark exist; a given node goes onto the background.
    void addChild(const eng::NodePtr& aChild = nullptr);
    // Takes the screen down and switches map input back on. A second call only repeats the gate
    // and bar resets.
    void cleanUp();

    // ---- state, for the opener and for tests ----
    const std::optional<std::vector<std::int32_t>>& showOnly() const { return _showOnly; }
    int offset() const { return _offset; }
    // The entries the pages step through: the bag's own list, or the filtered list last drawn.
    const std::vector<InventoryPair>& pageList() const;
    // Entries on one page of this screen (one less on a filtered page with the store shortcut).
    int entriesPerPage() const;
    const std::vector<std::shared_ptr<DisplayableInventoryItem>>& slots() const { return _slots; }
    eng::SpritePtr fade() const { return _fade; }
    eng::SpritePtr background() const { return _background; }
    eng::SpritePtr closeButton() const { return _closeButton; }
    eng::SpritePtr upArrow() const { return _upArrow; }
    eng::SpritePtr downArrow() const { return _downArrow; }
    static bool arrowActive(const eng::SpritePtr& aArrow);
    const std::shared_ptr<IItemConsumer>& fixedTarget() const { return _fixedTarget; }
    bool levelIncrease() const { return _levelIncrease; }
    bool evolution() const { return _evolution; }
    bool cleanedUp() const { return _cleaned; }

    // The item details and the use offer.
    const std::shared_ptr<Item>& itemToUse() const { return _itemToUse; }
    eng::VectorTextPtr detailsName() const { return _nameText; }
    eng::VectorTextPtr detailsDescription() const { return _descriptionText; }
    eng::SpritePtr detailsPicture() const { return _closeUpPicture; }
    eng::VectorTextPtr prompt() const { return _promptText; }
    const std::vector<std::unique_ptr<CreatureIconDisplay>>& creatureIcons() const { return _icons; }
    PlainButton* useItemButton() const { return _useButton.get(); }
    // The last "CANNOT USE ITEM" message while it fades (null or disposed afterwards).
    eng::VectorTextPtr cannotUseMessage() const { return _cannotText; }
    eng::VectorTextPtr itemUsedMessage() const { return _usedText; }

    // The follow-up view.
    eng::VectorTextPtr levelText() const { return _levelText; }
    BarDisplay* xpBar() const { return _xpBar.get(); }
    eng::SpritePtr talentButton() const { return _talentButton; }
    PlainButton* followUpCloseButton() const { return _closeFollowUp.get(); }
    const std::shared_ptr<BagWindow>& evolveWindow() const { return _evolveWindow; }
    const std::shared_ptr<BagWindow>& learnMoveWindow() const { return _learnMoveWindow; }
    const std::shared_ptr<BagWindow>& talentScreen() const { return _talentScreen; }
    const std::shared_ptr<BagWindow>& worldStore() const { return _store; }

private:
    void raiseClose();
    void drawPage();
    void drawWholeBag();
    void drawFilteredPage();
    void placeSlot(const std::shared_ptr<DisplayableInventoryItem>& aSlot, double& aX, double& aY);
    void cleanSlots();
    void setArrowStates();
    void setArrow(const eng::SpritePtr& aArrow, bool aActive);
    void moveArrowsToFront();
    void onInventoryChanged();
    void onStoreShortcut();
    void onStoreClosed();

    // Using items.
    void selectItem(std::shared_ptr<Item> aItem);
    void cleanDetails();
    void showCreatureChoice(const std::shared_ptr<Item>& aItem);
    void showUseButton();
    void useOnCreature(const std::shared_ptr<CreatureData>& aCreature);
    void onUseItem();
    eng::VectorTextPtr showMessage(const std::string& aText);
    void showCannotUse();
    void stopCannotUse();
    void saveCreatures();

    // The follow-up views.
    void openFollowUpView(const std::shared_ptr<CreatureData>& aCreature);
    void openLevelUpView(const std::shared_ptr<CreatureData>& aCreature);
    void openEvolutionView(const std::shared_ptr<CreatureData>& aCreature);
    void onLevelUpStatusChange();
    void refreshLevel();
    void showCloseButton(bool aWithTap);
    void showLevelDisplay(bool aOn);
    void placeSideView();
    void onTalentButton();
    void onTalentScreenDone();
    void onLearnMoveDone();
    void onEvolveWindowDone();
    void stopFollowingCreature();
    void cleanFollowUp();

    std::optional<std::vector<std::int32_t>> _showOnly;
    bool _autoClose = false;
    PlayerInventory* _inventory = nullptr;
    std::vector<InventoryPair> _filteredList;
    int _offset = 0;
    bool _shortcutShown = false;
    int _itemSlotsDrawn = 0;
    std::vector<std::shared_ptr<DisplayableInventoryItem>> _slots;

    std::shared_ptr<IItemConsumer> _fixedTarget;
    std::shared_ptr<IItemConsumer> _servedTarget;  // a creature while an item is used on it
    bool _levelIncrease = false;
    bool _evolution = false;
    std::shared_ptr<BagWindow> _store;
    bool _cleaned = false;

    eng::SpritePtr _fade;
    eng::SpritePtr _background;
    eng::SpritePtr _closeButton;
    eng::SpritePtr _upArrow;
    eng::SpritePtr _downArrow;

    // Details.
    std::shared_ptr<Item> _itemToUse;
    eng::VectorTextPtr _nameText;
    eng::SpritePtr _closeUpPicture;
    eng::VectorTextPtr _descriptionText;
    eng::VectorTextPtr _promptText;
    std::vector<std::unique_ptr<CreatureIconDisplay>> _icons;
    std::unique_ptr<PlainButton> _useButton;
    eng::VectorTextPtr _usedText;
    eng::VectorTextPtr _cannotText;

    // Follow-up view.
    bool _followUpOpen = false;
    std::shared_ptr<CreatureData> _viewCreature;
    std::shared_ptr<SideviewCreature> _sideView;
    eng::SpritePtr _sideViewDisplay;
    bool _ownSideView = false;
    bool _ranchHealing = false;
    eng::NodePtr _viewLayer;
    std::unique_ptr<BarDisplay> _xpBar;
    eng::VectorTextPtr _levelText;
    eng::SpritePtr _talentButton;
    eng::VectorTextPtr _talentCaption;
    std::unique_ptr<PlainButton> _closeFollowUp;
    std::shared_ptr<BagWindow> _evolveWindow;
    std::shared_ptr<BagWindow> _learnMoveWindow;
    std::shared_ptr<BagWindow> _talentScreen;
};
