#pragma once
// Dark smoke puffs drifting over the whole design screen for as long as it lives: before every
// drawn frame a puff appears with a chance of 0.15 somewhere on the 960 x 640 screen around the
// container's origin and lives 1.3 s. The story dialogs run one behind their box.
#include <functional>
#include <memory>

#include "engine/scene/Sprite.h"

class ScreenSmoke {
public:
    // The scale is reduced to its sign (1 above 0, else -1) for the container.
    ScreenSmoke(const eng::NodePtr& aParent, double aScaleX, int aCamera);
    ~ScreenSmoke();
    ScreenSmoke(const ScreenSmoke&) = delete;
    ScreenSmoke& operator=(const ScreenSmoke&) = delete;

    // Stops the puffing and removes the container (puffs still fading go with it).
    void onCleanUp();
    // One frame's puff roll (the pre-render notice calls it).
    void puff();
    const eng::SpritePtr& container() const { return _moveSprite; }

    // The dialogs' smoke hook: starts a smoke and answers its stop.
    static std::function<void()> start(const eng::NodePtr& aParent, int aDirection, int aCamera);

private:
    eng::NodePtr _parent;
    eng::SpritePtr _moveSprite;
    bool _listening = false;
};
