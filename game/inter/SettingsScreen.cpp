/*
 * Builds a modal panel on the root node and takes it down again. The constructor claims the static
 * OPEN flag, covers the map and hangs the buttons; taps then lead to reloadQuests or close. Both
 * ways out, close and the destructor, go through cleanUp, which gives back the flag and the map
 * and runs its body once per built window. A server answer may outlive the window, so it reaches
 * the status line only through a weak pointer to _alive.
 */
#include "inter/SettingsScreen.h"

#include "engine/core/Log.h"
#include "inter/kit/KitNodes.h"
#include "inter/kit/PlainButton.h"
#include "inter/kit/ScreenKit.h"
#include "maps/MapBase.h"
#include "quests/QuestDB.h"
#include "utils/base/MapGate.h"
#include "utils/media/CleaningUtils.h"
#include "utils/services/Remoting.h"

bool SettingsScreen::OPEN = false;

SettingsScreen::SettingsScreen(MainMenuCallback aMainMenu, Callback aOnClose) {
    // A refused window keeps _built false, so its destructor's cleanUp returns at once and leaves
    // OPEN and the map state to the window that is up.
    if (OPEN) return;
    OPEN = true;
    _built = true;
    _mainMenu = std::move(aMainMenu);
    _onClose = std::move(aOnClose);
    _alive = std::make_shared<SettingsScreen*>(this);
    MapGate::cover(this);
    MapBase::MAP_ACTIVE = false;

    auto root = KitNodes::root();
    // While the window is up, only it takes taps.
    _shield = KitNodes::modalShield();
    _panel = ScreenKit::picture("interface_questlogbg", 760, 500, 0xFFDDEFF8);
    _panel->cameraGroup = 2;
    root->addChild(_panel);
    _title = ScreenKit::text(ScreenKit::Style::CentredGlow, _panel, 0, -200, 600, "SETTINGS", 48);

    _close = KitNodes::pictureSprite("interface_close", true);
    _close->cameraGroup = 2;
    _close->touchable = true;
    _close->setPosition(CLOSE_X, CLOSE_Y);
    root->addChild(_close);
    _close->onTap().add(this, "SettingsScreen.close", [this](const eng::TouchEvent& aTap) { close(aTap); });

    struct TogglePlace {
        const char* caption;
        double x, y;
    };
    const TogglePlace places[] = {{"Music", -140, -110}, {"Sounds", 140, -110}, {"Reload Quests", -140, -10}, {"Pwr Wheel", 140, -10}};
    for (const TogglePlace& s : places) {
        auto b = std::make_unique<PlainButton>(s.caption);
        b->x(s.x);
        b->y(s.y);
        b->parent(_panel);
        _buttons.push_back(std::move(b));
    }
    // Index 2 is "Reload Quests" by its position in places, so reordering that table moves this
    // handler to another button.
    _buttons[2]->mouseClick([this](const eng::TouchEvent&) { reloadQuests(); });

    if (_mainMenu) {
        _mainMenuButton = std::make_unique<PlainButton>("Main Menu");
        _mainMenuButton->y(80);
        _mainMenuButton->parent(_panel);
        _mainMenuButton->mouseClick([this](const eng::TouchEvent&) {
            // Copied to a local first: close empties _mainMenu through cleanUp, and its callback
            // may destroy this window, so nothing after it may read a member.
            MainMenuCallback mainMenu = _mainMenu;
            close(eng::TouchEvent{});
            if (mainMenu) mainMenu();
        });
    }
    // The status line stands inside the panel, above its bottom edge.
    _status = ScreenKit::text(ScreenKit::Style::CentredGlow, _panel, 0, STATUS_Y, 700, "", 48);
}

SettingsScreen::~SettingsScreen() {
    cleanUp();
}

void SettingsScreen::reloadQuests() {
    ScreenKit::setText(_status, "Connecting to Quests Server");
    // One reload at a time: taps while a call is under way wait for its answer.
    static bool underWay = false;
    if (underWay) return;
    underWay = true;
    std::weak_ptr<SettingsScreen*> alive = _alive;
    // Runs for success and failure alike, so underWay is released even when the window has gone.
    // cleanUp resets _alive, after which lock gives null and no text is written.
    auto show = [alive](const char* aText) {
        underWay = false;
        auto a = alive.lock();
        if (a && *a && (*a)->_status) ScreenKit::setText((*a)->_status, aText);
    };
    Remoting::doCall(
        "quests", "loadquests",
        [show](const eng::Value& aResult) {
            // A table the quest store refuses leaves the current one; that is no update.
            bool updated = QuestDB::REF && QuestDB::REF->doForceQuestUpdate(aResult);
            if (!QuestDB::REF) eng::trace("SettingsScreen: no quest table to update");
            show(updated ? "Quests Updated!" : "Failed! Check internet connection and retry");
        },
        [show](const eng::Value&) { show("Failed! Check internet connection and retry"); });
}

void SettingsScreen::close(const eng::TouchEvent& aTap) {
    if (!_built || !_panel) return;
    // Everything comes down before the opener hears of it, so it may drop this window at once.
    Callback onClose = _onClose;
    cleanUp();
    if (onClose) onClose(aTap);
}

void SettingsScreen::cleanUp() {
    if (!_built) return;
    // Cleared before the rest, so that a later call, such as the destructor's after close, stops
    // at the test above and cannot reset OPEN for a newer window.
    _built = false;
    if (_panel || _close) {
        OPEN = false;
        MapGate::uncover(this);
        MapBase::MAP_ACTIVE = true;
    }
    _alive.reset();
    _onClose = nullptr;
    _mainMenu = nullptr;
    for (auto& b : _buttons) b->cleanUp();
    _buttons.clear();
    if (_mainMenuButton) _mainMenuButton->cleanUp();
    _mainMenuButton.reset();
    _title = CleaningUtils::removeNodeAndDisposeFlashText(_title);
    _status = CleaningUtils::removeNodeAndDisposeFlashText(_status);
    if (_close) _close->onTap().remove(this, "SettingsScreen.close");
    _close = CleaningUtils::removeNodeAndDispose(_close, false);
    _panel = KitNodes::removeAndDisposeUnshared(_panel);
    _shield = KitNodes::removeShield(_shield);
}
