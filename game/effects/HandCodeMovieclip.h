#pragma once
// A small base for code-driven sequences of tweens on sprites at the scene root: it remembers the
// completion callback, the camera group of every sprite it makes, and a name its owner reads.
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Sprite.h"

class HandCodeMovieclip {
public:
    using Complete = std::function<void()>;

    HandCodeMovieclip(Complete aOnComplete, int aCamera, std::string aName)
        : _onComplete(std::move(aOnComplete)), _defaultCamera(aCamera), name(std::move(aName)) {}
    virtual ~HandCodeMovieclip() = default;

    // A sprite on the clip's camera group, added to the scene root in front of its other children.
    eng::SpritePtr initSpriteForClip(const eng::TexturePtr& aTexture);
    static double degreesToRadians(int aDegrees) { return aDegrees * 0.0174532925; }
    // Forgets the completion callback.
    virtual void cleanUp() { _onComplete = nullptr; }

protected:
    Complete _onComplete;
    int _defaultCamera;

public:
    std::string name;
};
