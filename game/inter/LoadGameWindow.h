#pragma once
// The save-slot window: "SELECT A SAVE SLOT" over four slots and a "Main Menu" button. A saved
// slot is loaded and the world entered (waiting for the slot's row of the saves table when its
// key-value store holds no game); an empty slot starts a new game through the gender and name
// screens. The close callback gets 0 once a game was entered and 10 for "Main Menu".
#include <array>
#include <functional>
#include <memory>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SqlDatabase.h"
#include "engine/text/VectorText.h"

class EnterName;
class GameSaveButton;
class GameStatePlayer;
class GenderSelectScreen;
class PlainButton;

class LoadGameWindow {
public:
    using CloseCallback = std::function<void(int aValue)>;
    static constexpr int CODE_ENTERED = 0;
    static constexpr int CODE_MAIN_MENU = 10;
    static constexpr const char* NEW_GAME_MAP = "Dittisham";

    explicit LoadGameWindow(CloseCallback aOnClose);
    ~LoadGameWindow();
    LoadGameWindow(const LoadGameWindow&) = delete;
    LoadGameWindow& operator=(const LoadGameWindow&) = delete;

    // Hangs the window on the node (remembered for the new-game screens).
    void parent(const eng::NodePtr& aParent);
    // Takes the window down, with any open new-game screen, and drops the close callback.
    void cleanUp();

    void gameSelected(int aIndex, bool aIsNewGame);
    void onSQLResult(const eng::SqlResult& aResult);

    PlainButton* mainMenuButton() const { return _mainMenu.get(); }
    GameSaveButton* slot(int aIndex) const;
    GenderSelectScreen* genderScreen() const { return _genderScreen.get(); }
    EnterName* nameScreen() const { return _nameScreen.get(); }
    eng::SpritePtr background() const { return _background; }

private:
    // Takes the window's own nodes down; the close callback stays.
    void takeDown();
    void openGenderScreen();
    // A new game over a slot that holds a save: what a new game writes waits for the name.
    void commitRestart(GameStatePlayer& aRecord);
    void onGenderSelected();
    void onNameSelected();
    void passCode(int aCode);

    CloseCallback _onClose;
    eng::SpritePtr _background;
    eng::VectorTextPtr _heading;
    std::array<std::unique_ptr<GameSaveButton>, 4> _slots;
    std::unique_ptr<PlainButton> _mainMenu;
    std::weak_ptr<eng::Node> _parentRef;
    // The new-game screens stay alive (taken down) until the window goes: their callbacks run
    // from inside their own handlers.
    std::unique_ptr<GenderSelectScreen> _genderScreen;
    bool _restartPending = false;
    std::unique_ptr<EnterName> _nameScreen;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
