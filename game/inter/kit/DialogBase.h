#pragma once
// The base of the modal boxes: the dialog box picture in the middle of the interface camera with
// its close mark at the lower right, and the flag DIALOG_OPEN that the map reads to ignore taps
// while a box is up. DIALOG_OPEN is one flag, not a count: closing any dialog clears it.
#include <functional>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/text/VectorText.h"

class DialogBase {
public:
    static bool DIALOG_OPEN;
    static constexpr double CLOSE_X = 262;
    static constexpr double CLOSE_Y = 140;

    DialogBase();
    virtual ~DialogBase() = default;
    DialogBase(const DialogBase&) = delete;
    DialogBase& operator=(const DialogBase&) = delete;

    // Subclasses clean their own parts first and call this last. A second call does no harm.
    virtual void cleanUp();

    eng::SpritePtr box() const { return _sprite; }
    eng::SpritePtr closeButton() const { return _close; }
    eng::VectorTextPtr titleField() const { return _titleText; }
    eng::VectorTextPtr bodyField() const { return _bodyText; }

protected:
    // Replaces the close mark by a new one on the engine root (in front of everything added
    // before), touchable and without a callback.
    void recreateCloseButton();

    eng::NodePtr _shield;
    eng::SpritePtr _sprite;
    eng::SpritePtr _close;
    std::function<void()> _onClose;
    eng::VectorTextPtr _titleText;
    eng::VectorTextPtr _bodyText;
    int _cameraRef = 2;
};
