#pragma once
// The in-world HUD bar: eight icons and two currency boxes across the top of the screen. The
// exploring controller builds it and sets the six callbacks; the bar owns the bag window, the quest
// log and the lineup screen, and hangs a close mark on the icon of the window that is open.
//
// Icons by index: 0 ranch, 1 lineup, 2 encyclopedia, 3 world map, 4 quest log, 5 bag, 6 store,
// 7 settings. Every icon but the settings ignores taps while an NPC dialog is open. The close mark
// index survives cleanUp(), so every rebuild hangs the mark again; a tap on the mark reaches the
// icon it hangs on. While a battle runs, recreate() and reAdd() build nothing.
//
// cleanUp() only takes the bar off the screen: the callbacks, the mark's index and the owned
// windows stay. It is safe twice and from inside an icon's own tap.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Sprite.h"
#include "engine/text/VectorText.h"

class CurrencyHolder;
class DisplayableInventory;
class QuestLog;
class SettingsScreen;

class GeneralInterface {
public:
    // A window of the ranch's that the bar opens over the map (the lineup screen).
    class Window {
    public:
        virtual ~Window() = default;
        // A second call does no harm.
        virtual void cleanUp() = 0;
    };
    // What the bar reaches of the ranch, which stands above it; the start-up wiring fills them.
    struct Hooks {
        // The lineup screen over the map: on the scene root, no bottom bar, no callbacks, with its
        // background. Empty: the lineup cannot open.
        std::function<std::shared_ptr<Window>()> openLineup;
        // Whether the ranch is open. Empty: it is not.
        std::function<bool()> ranchOpen;
    };
    static Hooks& hooks();

    static constexpr int ICON_COUNT = 8;
    static constexpr int RANCH = 0, LINEUP = 1, ENCYCLOPEDIA = 2, WORLD_MAP = 3, QUEST_LOG = 4, BAG = 5, STORE = 6,
                         SETTINGS = 7;
    static constexpr double BAR_X = 0, BAR_Y = -264;
    static constexpr double ICON_X0 = -100, ICON_STEP = 80, ICON_Y = -10;
    static constexpr double SOFT_BOX_X = -400, PREMIUM_BOX_X = -235, BOX_Y = -10, BOX_SCALE = 0.8;
    static constexpr double BATTLE_BOX_Y = -269;
    // The least room kept between the bar's ends and the screen's sides, in design units.
    static constexpr double EDGE_MARGIN = 4;
    static constexpr double MARK_X = 30, MARK_Y = -25, MARK_SCALE = 0.6;
    static constexpr double FLOAT_TO_Y = -150, FLOAT_SECONDS = 1.5;
    static constexpr const char* UNAVAILABLE = "CURRENTLY UNAVAILABLE";

    // The bar built last.
    static GeneralInterface* REF;

    GeneralInterface();
    virtual ~GeneralInterface();
    GeneralInterface(const GeneralInterface&) = delete;
    GeneralInterface& operator=(const GeneralInterface&) = delete;

    std::function<void()> onOpenRanch;
    std::function<void()> onOpenStore;
    std::function<void(bool aCloseOnly)> onOpenVaradidaver;
    std::function<bool()> onLineupChange;
    std::function<void()> onMapOpen;
    std::function<void()> onCleanAll;

    // Builds the bar (unattached) unless a battle runs; hangs the close mark again.
    void recreate();
    // Rebuilds the bar and puts it on the scene root at (0, -264), unless a battle runs.
    void reAdd();
    // The bar's scale on the current screen: 1 where the icons and boxes fit across it at their
    // places; on a screen narrower than that (960 by 640) the whole bar, boxes included, is drawn
    // smaller about its centre so that both ends stay EDGE_MARGIN inside the screen.
    static double fitScale();
    void cleanUp();
    void showCloseBtn(int aIndex);
    void hideCloseBtn();
    // Takes the mark off only when it is remembered on that index (or on none).
    void hideCloseFrom(int aIndex);
    // The two currency boxes on their own, on the scene root (a store opened from a battle).
    void onBattleInterface();
    void cleanBattleInterfaceDisplay();
    // Closes the bar's lineup screen as the lineup icon's second tap does.
    void cleanChangeLineup();
    // Closes the bag, quest log and lineup screens the bar holds (the world is leaving: they show
    // the player record, which goes next).
    void closeWindows();
    // The camera group of the bar node.
    void defaultCamera(int aGroup);

    // ---- state, for the controller and tests ----
    const eng::SpritePtr& bar() const { return _bar; }
    eng::SpritePtr icon(int aIndex) const;
    const eng::SpritePtr& closeMark() const { return _closeMark; }
    int closeButtonIndex() const { return _closeButtonIndex; }
    CurrencyHolder* softBox() const { return _softBox.get(); }
    CurrencyHolder* premiumBox() const { return _premiumBox.get(); }
    DisplayableInventory* inventory() const { return _inventory.get(); }
    QuestLog* questLog() const { return _questLog.get(); }
    Window* changeLineup() const { return _changeLineup.get(); }
    // The "CURRENTLY UNAVAILABLE" texts still rising.
    const std::vector<eng::VectorTextPtr>& floatingTexts() const { return _floating; }

private:
    void onRanchClick();
    void onChangeLineup();
    void onVaradidaverOpen();
    void onOpenWorldMap();
    void onQuestLogClick();
    void onInventoryClick();
    void onStoreClick();
    void onSettingsClick();
    void onTap(int aIndex);

    void cleanOpenWindows(bool aWasVaradidaverOpen = false, bool aInventoryOpening = false);
    void onInventoryClose();
    void onCloseQuestLog();
    void closeLineup();
    void showUnavailable();
    void makeBoxes();
    void cleanBoxes();

    eng::SpritePtr _bar;
    std::array<eng::SpritePtr, ICON_COUNT> _icons{};
    eng::SpritePtr _closeMark;
    int _closeButtonIndex = -1;
    std::unique_ptr<CurrencyHolder> _softBox, _premiumBox;
    std::shared_ptr<DisplayableInventory> _inventory;
    std::shared_ptr<QuestLog> _questLog;
    std::shared_ptr<Window> _changeLineup;
    std::shared_ptr<SettingsScreen> _settings;
    std::vector<eng::VectorTextPtr> _floating;
};
