/*
 * Turns packed pictures into textures cached by id in the running engine's registry. The getters
 * ask the registry first and only on a miss go by the asset's kind: bitmaps pass on their pixels,
 * vectors are rendered to a surface, and both end in createFromSurface. The registry lookup throws
 * without an engine, so these getters and sweep need one running. sweep gives the registry a
 * policy that spares a short list of ids.
 */
#include "utils/media/TextureManager.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/gfx/TextureRegistry.h"
#include "utils/media/Assets.h"

namespace {
const std::vector<std::string> kKept = {"icon_dollar", "icon_coin", "stats_internal"};
// Separate from the kept list: sweep does not look at these, so "icon_ranch" is not spared by
// being here, while "icon_dollar" and "icon_coin" are in both.
const std::vector<std::string> kShared = {"icon_dollar",   "interface_bigarrow", "icon_talents",  "icon_coin",
                                          "icon_ranch",    "interface_close",    "npcicon_battle"};

eng::TexturePtr fromVector(const std::string& aName, const AssetClass& aClass, bool aPermanent, int margin) {
    auto pic = aClass.makeVector();
    if (!pic) {
        eng::trace("TextureManager: cannot draw " + aName);
        return nullptr;
    }
    // The margin is added on both sides and the fraction is cut off afterwards: a 40.6 x 20 clip
    // with margin 5 gives 50 x 30 pixels.
    int w = static_cast<int>(pic->width() + 2 * margin);
    int h = static_cast<int>(pic->height() + 2 * margin);
    if (w <= 0 || h <= 0) {
        eng::trace("TextureManager: empty picture " + aName);
        return nullptr;
    }
    SDL_Surface* s = pic->render(w, h, margin, margin);
    if (!s) return nullptr;
    return TextureManager::registry().createFromSurface(aName, s, aPermanent);
}

eng::TexturePtr fromBitmap(const std::string& aName, const AssetClass& aClass, bool aPermanent) {
    auto bmp = aClass.makeBitmap();
    // A picture made for this texture alone gives its pixels over instead of a copy.
    SDL_Surface* s = !bmp ? nullptr : bmp.use_count() == 1 ? bmp->takePixels() : bmp->copyPixels();
    // Covers both a class that yields no bitmap and a bitmap that yields no pixels.
    if (!s) {
        eng::trace("TextureManager: no picture for " + aName);
        return nullptr;
    }
    return TextureManager::registry().createFromSurface(aName, s, aPermanent);
}
}  // namespace

// References to the lists above, so what callers read is what isSharedIcon and sweep use.
const std::vector<std::string>& TextureManager::SWEEP_KEPT_IDS = kKept;
const std::vector<std::string>& TextureManager::SHARED_ICON_IDS = kShared;

bool TextureManager::isSharedIcon(const std::string& aId) {
    return std::find(kShared.begin(), kShared.end(), aId) != kShared.end();
}

eng::TextureRegistry& TextureManager::registry() {
    eng::Engine* e = eng::Engine::current();
    if (!e) throw std::logic_error("TextureManager: no engine");
    return e->textures();
}

eng::TexturePtr TextureManager::getTextureFromBitmapData(const std::string& aName, const AssetClass& aBitmapClass,
                                                         bool aPermanent) {
    // Looked up before the kind is tested, so a cached id is returned even when the class passed
    // in is empty.
    if (auto t = registry().get(aName)) return t;
    // The margin has to match the one in getTextureFromClass, so that an id gets the same pixels
    // whichever of the two makes it.
    if (aBitmapClass.kind() == AssetClass::Kind::Vector) return fromVector(aName, aBitmapClass, aPermanent, 5);
    if (aBitmapClass.kind() == AssetClass::Kind::None) {
        eng::trace("TextureManager: no picture for " + aName);
        return nullptr;
    }
    return fromBitmap(aName, aBitmapClass, aPermanent);
}

eng::TexturePtr TextureManager::getTextureFromClass(const std::string& aName, const AssetClass& aClass,
                                                    bool aPermanent) {
    if (auto t = registry().get(aName)) return t;
    switch (aClass.kind()) {
        case AssetClass::Kind::Bitmap: return fromBitmap(aName, aClass, aPermanent);
        case AssetClass::Kind::Vector: return fromVector(aName, aClass, aPermanent, 5);
        case AssetClass::Kind::None: break;
    }
    eng::trace("TextureManager: no picture for " + aName);
    return nullptr;
}

eng::TexturePtr TextureManager::getTextureFromSprite(const std::string& aName, const AssetClass& aSprite,
                                                     bool aPermanent) {
    if (auto t = registry().get(aName)) return t;
    switch (aSprite.kind()) {
        case AssetClass::Kind::Bitmap: return fromBitmap(aName, aSprite, aPermanent);
        // No margin here, unlike the other getters: a 40 x 20 vector gives 40 x 20 pixels, not 50
        // x 30. Since the id alone is the cache key, asking for one id through both kinds of
        // getter returns the size of whichever came first.
        case AssetClass::Kind::Vector: return fromVector(aName, aSprite, aPermanent, 0);
        case AssetClass::Kind::None: break;
    }
    eng::trace("TextureManager: no picture for " + aName);
    return nullptr;
}

eng::TexturePtr TextureManager::getPictureTexture(const std::string& aName, bool aPermanent) {
    if (auto t = registry().get(aName)) return t;
    AssetClass c = Assets::getPicture(aName);
    // The second table is asked only when the first has nothing, so a name in both resolves to the
    // picture table.
    if (!c) c = Assets::getBitmapClass(aName);
    // Returns null without a trace.
    if (!c) return nullptr;
    return getTextureFromClass(aName, c, aPermanent);
}

std::vector<std::string> TextureManager::sweep() {
    eng::TextureRegistry::SweepPolicy policy;
    // Compares whole ids, so a variant of a kept name is not spared by this test.
    policy.keep = [](const eng::Texture& t) {
        return std::find(kKept.begin(), kKept.end(), t.id()) != kKept.end();
    };
    policy.onPermanent = [](const eng::Texture& t) { eng::trace(t.id()); };
    return registry().sweep(policy);
}
