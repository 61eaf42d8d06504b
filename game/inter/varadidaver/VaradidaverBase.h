#pragma once
// The encyclopedia's frame: the stretched background with the two page arrows on it and the ten
// filter buttons down the left. OPEN is true from the constructor until the frame's clean-up.
#include <array>
#include <memory>

#include "engine/scene/Sprite.h"
#include "inter/kit/PlainButton.h"

class VaradidaverBase {
public:
    static bool OPEN;
    static constexpr int FILTER_COUNT = 10;
    // The page arrows' places on the screen, as the store's.
    static constexpr double LEFT_ARROW_X = -245, RIGHT_ARROW_X = 370, ARROW_Y = 45;

    VaradidaverBase();
    virtual ~VaradidaverBase();
    VaradidaverBase(const VaradidaverBase&) = delete;
    VaradidaverBase& operator=(const VaradidaverBase&) = delete;

    virtual void cleanUp();

    eng::SpritePtr background() const { return _bg; }
    eng::SpritePtr leftButton() const { return _leftButton; }
    eng::SpritePtr rightButton() const { return _rightButton; }
    PlainButton* filterButton(int aIndex) const;

protected:
    void cleanUpFrame();

    eng::SpritePtr _leftButton, _rightButton;
    eng::SpritePtr _bg;
    std::array<std::unique_ptr<PlainButton>, FILTER_COUNT> _leftBtns;
    bool _frameCleaned = false;
};
