#pragma once
// The new game's second step: "Enter Your Name" over the phone's native text field and a
// "CONTINUE" button. The return key or the button gives the player record the field's text as
// its name (as typed), takes the screen down and calls the callback.
#include <functional>
#include <memory>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/text/VectorText.h"

class LongButton;
class NativeText;

class EnterName {
public:
    using Callback = std::function<void()>;
    static constexpr const char* DEFAULT_NAME = "Name";
    static constexpr int RETURN_KEY = 13;

    explicit EnterName(Callback aOnNameSelected);
    ~EnterName();
    EnterName(const EnterName&) = delete;
    EnterName& operator=(const EnterName&) = delete;

    // Hangs the screen on the node and puts the native field on the stage.
    void parent(const eng::NodePtr& aParent);
    void next();
    void cleanUp();

    NativeText* field() const { return _field.get(); }
    LongButton* continueButton() const { return _continue.get(); }

private:
    Callback _onNameSelected;
    eng::SpritePtr _titleBox;
    eng::VectorTextPtr _title;
    eng::SpritePtr _inputBox;
    std::unique_ptr<LongButton> _continue;
    std::unique_ptr<NativeText> _field;
    bool _focusSeen = false;
};
