#pragma once
// The new game's first step: two boxes, the male and the female avatar. A tap on one sets the
// player record's gender ("m" or "f"), stores it, takes the screen down and calls the callback.
#include <functional>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/text/VectorText.h"

class GenderSelectScreen {
public:
    using Callback = std::function<void()>;
    static constexpr double BOX_X = 200, BOX_Y = 20;
    static constexpr double BOX_WIDTH = 340, BOX_HEIGHT = 400;

    explicit GenderSelectScreen(Callback aOnGenderSelected);
    ~GenderSelectScreen();
    GenderSelectScreen(const GenderSelectScreen&) = delete;
    GenderSelectScreen& operator=(const GenderSelectScreen&) = delete;

    void parent(const eng::NodePtr& aParent);
    void cleanUp();
    // The choice is only held on the player record, not stored (a new game started over a saved
    // slot stores it once the player has confirmed the name).
    void holdOnly(bool aHold) { _holdOnly = aHold; }

    eng::SpritePtr maleBox() const { return _male; }
    eng::SpritePtr femaleBox() const { return _female; }
    eng::VectorTextPtr title() const { return _title; }

private:
    void choose(const char* aGender);

    Callback _onGenderSelected;
    bool _holdOnly = false;
    eng::SpritePtr _titleBox;
    eng::VectorTextPtr _title;
    eng::SpritePtr _male, _female;
    eng::SpritePtr _maleAvatar, _femaleAvatar;
};
