#pragma once
// The texture cache: a texture is made once per id from a packed picture, a vector clip or a
// vector sprite, and shared by id afterwards (whoever asks first decides its pixels and its
// permanent flag). Also the texture sweep that every map teardown runs.
#include <string>
#include <vector>

#include "engine/gfx/Texture.h"
#include "utils/media/AssetClass.h"

namespace eng {
class TextureRegistry;
}

class TextureManager {
public:
    // Ids the sweep keeps besides the permanent textures.
    static const std::vector<std::string>& SWEEP_KEPT_IDS;  // "icon_dollar", "icon_coin", "stats_internal"
    // Shared icon textures that removeNodeAndDispose never disposes.
    static const std::vector<std::string>& SHARED_ICON_IDS;
    static bool isSharedIcon(const std::string& aId);

    // The registry of the running engine. Throws std::logic_error when no engine exists.
    static eng::TextureRegistry& registry();

    // The texture under aName, else a new one from the picture's pixel data (a vector picture is
    // drawn as by getTextureFromClass). Null (traced) when the class is empty or cannot be drawn.
    static eng::TexturePtr getTextureFromBitmapData(const std::string& aName, const AssetClass& aBitmapClass,
                                                    bool aPermanent = false);
    // As above; a vector clip is drawn into transparent pixels (width + 10) x (height + 10), its
    // bounds beginning 5 pixels in from the top left corner.
    static eng::TexturePtr getTextureFromClass(const std::string& aName, const AssetClass& aClass,
                                               bool aPermanent = false);
    // A vector sprite drawn at its own bounds, no margin.
    static eng::TexturePtr getTextureFromSprite(const std::string& aName, const AssetClass& aSprite,
                                                bool aPermanent = false);

    // Shorthand: the texture of a packed picture of either table of Assets, by the picture's
    // name (texture id = name). Null when no such picture is packed.
    static eng::TexturePtr getPictureTexture(const std::string& aName, bool aPermanent = false);

    // The texture sweep: frees every uploaded plain texture that is not permanent, not one of the
    // kept ids and not shown by a live node; atlases and frames stay. Permanent ids are traced.
    // Returns the freed ids.
    static std::vector<std::string> sweep();
};
