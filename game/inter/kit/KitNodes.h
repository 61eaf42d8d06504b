#pragma once
// Small helpers the interface widgets share: the engine's root, its tweens, sprites of packed
// pictures, centring a text on its position, and taking down a sprite whose texture other live
// nodes may still show.
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/text/VectorText.h"
#include "engine/tween/TweenManager.h"

class KitNodes {
public:
    // The running engine's root node; throws std::logic_error without an engine.
    static eng::NodePtr root();
    static eng::TweenManager& tweens();
    // A sprite showing the packed picture of that name (texture id = name), shared by id. A
    // picture that is not packed gives an empty sprite (traced).
    static eng::SpritePtr pictureSprite(const std::string& aName, bool aPermanent = false);
    // A solid-colour texture of that id, made when no texture of that id exists.
    static eng::TexturePtr solidTexture(const std::string& aId, int aWidth, int aHeight, std::uint32_t aArgb);
    // Puts the text's pivot at its field's centre, so that its position is the field's centre.
    static void centre(const eng::VectorTextPtr& aText);
    // Removes and disposes the sprite; its texture is disposed too, unless another node still
    // shows it (then the next texture sweep frees it when it is no longer used).
    static eng::SpritePtr removeAndDisposeUnshared(const eng::SpritePtr& aSprite);
    // An invisible node over the whole screen, in the interface camera's group and in front of
    // everything on the root: a window hangs it behind its own nodes so that, while it is up, only
    // the window takes taps. Take it down with removeShield.
    static eng::NodePtr modalShield();
    static eng::NodePtr removeShield(const eng::NodePtr& aShield);
};
