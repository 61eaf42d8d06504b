#pragma once
// The store's frame: the stretched background, the two page arrows on it, the six category
// buttons down the left and the holder node in which the item view is laid out unstretched.
#include <array>
#include <memory>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "inter/kit/PlainButton.h"

class WorldStoreBase {
public:
    static constexpr int CATEGORY_COUNT = 6;
    // The page arrows' places on the screen, in design units.
    static constexpr double LEFT_ARROW_X = -245, RIGHT_ARROW_X = 370, ARROW_Y = 45;

    WorldStoreBase();
    virtual ~WorldStoreBase();
    WorldStoreBase(const WorldStoreBase&) = delete;
    WorldStoreBase& operator=(const WorldStoreBase&) = delete;

    // The argument is not used: the background texture is shared and always kept.
    virtual void cleanUp(bool aCleanUpBG = true);

    eng::SpritePtr background() const { return _bg; }
    eng::SpritePtr leftButton() const { return _leftButton; }
    eng::SpritePtr rightButton() const { return _rightButton; }
    eng::NodePtr holder() const { return _holderSprite; }
    PlainButton* categoryButton(int aIndex) const;

protected:
    eng::SpritePtr _bg;
    eng::SpritePtr _leftButton, _rightButton;
    std::array<std::unique_ptr<PlainButton>, CATEGORY_COUNT> _leftBtns;
    eng::NodePtr _holderSprite;
    bool _frameCleaned = false;
};
