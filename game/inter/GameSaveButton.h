#pragma once
// One save slot of the save-slot window: "NEW GAME" or the saved player's name and map, with a
// delete mark on a saved slot that deletes the slot after a second tap. The caption comes from the
// slot's key-value store at once and from its row of the saves table when that answer arrives.
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SqlDatabase.h"
#include "engine/text/VectorText.h"

class GameSaveButton {
public:
    using MouseCallback = std::function<void(int aIndex, bool aIsNewGame)>;
    static constexpr const char* NEW_GAME = "NEW GAME";
    static constexpr const char* DELETE_QUESTION = "Tap Delete Again \nto Confirm!";
    static constexpr double SCALE = 1.25;
    static constexpr double MARK_X = 115;

    explicit GameSaveButton(int aIndex);
    ~GameSaveButton();
    GameSaveButton(const GameSaveButton&) = delete;
    GameSaveButton& operator=(const GameSaveButton&) = delete;

    void parent(const eng::NodePtr& aParent);
    void x(double aX);
    void y(double aY);
    void onMouseClick(MouseCallback aCallback);
    void cleanUp();

    int index() const { return _index; }
    bool isNewGame() const;
    bool deleting() const { return _deletingGame; }
    std::string captionText() const;
    eng::VectorTextPtr caption() const { return _caption; }
    eng::SpritePtr background() const { return _background; }
    eng::SpritePtr deleteMark() const { return _deleteMark; }

private:
    void showSaved(const std::string& aName, const std::string& aMap);
    void onCaptionRow(const eng::SqlResult& aResult);
    void onSlotTap(const eng::TouchEvent& aTap);
    void onDeleteTap();

    int _index;
    eng::SpritePtr _background;
    eng::VectorTextPtr _caption;
    eng::SpritePtr _deleteMark;
    std::string _originalText;
    bool _deletingGame = false;
    int _originalHeight = 0;
    MouseCallback _mouseCallback;
    // Answers of the saves table that come after the slot is gone are dropped.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
