/*
 * Makes sprites for tween sequences and puts them in the scene.
 */
#include "effects/HandCodeMovieclip.h"

#include "engine/app/Engine.h"

eng::SpritePtr HandCodeMovieclip::initSpriteForClip(const eng::TexturePtr& aTexture) {
    auto s = eng::Sprite::create(aTexture);
    s->cameraGroup = static_cast<std::uint32_t>(_defaultCamera);
    // Without a running engine the sprite is still returned, but has no parent.
    if (auto* engine = eng::Engine::current()) engine->root()->addChild(s);
    return s;
}
