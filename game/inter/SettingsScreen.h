#pragma once
// The settings screen. Filled by the game screens: this first cut shows the three setting toggles
// ("Music", "Sounds", "Pwr Wheel") on a box with a close mark, which calls the close callback with
// the tap and then closes the screen. Only one can be open (OPEN).
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class PlainButton;

class SettingsScreen {
public:
    using Callback = std::function<void(const eng::TouchEvent&)>;
    static bool OPEN;

    explicit SettingsScreen(Callback aMainMenu = nullptr, Callback aOnClose = nullptr);
    ~SettingsScreen();
    void cleanUp();

    const std::vector<std::unique_ptr<PlainButton>>& toggles() const { return _toggles; }
    eng::SpritePtr closeMark() const { return _close; }

private:
    Callback _onClose;
    eng::SpritePtr _box;
    eng::SpritePtr _close;
    std::vector<std::unique_ptr<PlainButton>> _toggles;
};
