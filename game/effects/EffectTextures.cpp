/*
 * Looks a picture up in the shared registry first and builds its texture from the packed picture
 * only on a miss. Exceptions are traced and become null, so callers get a null texture instead of
 * a throw.
 */
#include "effects/EffectTextures.h"

#include "engine/core/Log.h"
#include "engine/gfx/TextureRegistry.h"
#include "utils/media/Assets.h"
#include "utils/media/TextureManager.h"

eng::TexturePtr EffectTextures::plain(const std::string& aId) {
    try {
        if (auto t = TextureManager::registry().get(aId)) return t;
        AssetClass c = Assets::getPicture(aId);
        if (!c) {
            eng::trace("No effect picture " + aId);
            return nullptr;
        }
        return TextureManager::getTextureFromSprite(aId, c);
    } catch (const std::exception& e) {
        eng::trace("Effect picture " + aId + ": " + e.what());
        return nullptr;
    }
}
