#pragma once
// The settings window: music, sounds and the battle power wheel switched on and off (toggle
// buttons that store the setting themselves), the quest table reloaded from the server, and, when
// opened with a main-menu callback (from the world), a "Main Menu" button. Only one can be open
// (OPEN); constructing another while one is open builds nothing. While open, map input is off and
// the map counts as inactive.
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "engine/text/VectorText.h"

class PlainButton;

class SettingsScreen {
public:
    static constexpr double STATUS_Y = 205;
    // The close callback gets the close sign's tap, or an empty event (no target) when the window
    // closes for "Main Menu".
    using Callback = std::function<void(const eng::TouchEvent&)>;
    using MainMenuCallback = std::function<void()>;
    static bool OPEN;

    static constexpr double CLOSE_X = 340, CLOSE_Y = -210;

    explicit SettingsScreen(MainMenuCallback aMainMenu = nullptr, Callback aOnClose = nullptr);
    ~SettingsScreen();
    // Takes the window down without calling anybody (a second call does nothing).
    void cleanUp();

    // False when the constructor found another window open and built nothing.
    bool built() const { return _built; }
    // Music, Sounds, Reload Quests, Pwr Wheel.
    const std::vector<std::unique_ptr<PlainButton>>& buttons() const { return _buttons; }
    PlainButton* mainMenuButton() const { return _mainMenuButton.get(); }
    eng::SpritePtr closeMark() const { return _close; }
    eng::SpritePtr panel() const { return _panel; }
    eng::VectorTextPtr statusLine() const { return _status; }

private:
    void reloadQuests();
    void close(const eng::TouchEvent& aTap);

    bool _built = false;
    MainMenuCallback _mainMenu;
    Callback _onClose;
    eng::SpritePtr _panel;
    eng::NodePtr _shield;
    eng::SpritePtr _close;
    eng::VectorTextPtr _title;
    eng::VectorTextPtr _status;
    std::vector<std::unique_ptr<PlainButton>> _buttons;
    std::unique_ptr<PlainButton> _mainMenuButton;
    // Server answers that come after the window closed still update the quest table; they only
    // write the status line while this window is the one open.
    std::shared_ptr<SettingsScreen*> _alive;
};
