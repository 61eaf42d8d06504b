#pragma once
// The plain-sprite pictures of the effects, by texture id (made once from the packed vector
// picture of the same name at its own bounds, then shared).
#include <string>

#include "engine/gfx/Texture.h"

class EffectTextures {
public:
    // The texture of an effect picture, or null (traced) when none is packed or there is no engine.
    static eng::TexturePtr plain(const std::string& aId);
};
