#pragma once
// The save-slot window. Filled by the game screens: this first cut shows only the "Main Menu"
// button, which hands 10 to the close callback, so that the title screen's flow runs end to end.
#include <functional>
#include <memory>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class PlainButton;

class LoadGameWindow {
public:
    // 0: a game was entered; 10: back to the title screen.
    using CloseCallback = std::function<void(int aValue)>;

    explicit LoadGameWindow(CloseCallback aOnClose);
    ~LoadGameWindow();
    void parent(const eng::NodePtr& aParent);
    void cleanUp();

    PlainButton* mainMenuButton() const { return _mainMenu.get(); }

private:
    CloseCallback _onClose;
    eng::NodePtr _layer;
    std::unique_ptr<PlainButton> _mainMenu;
};
