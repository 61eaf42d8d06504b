/*
 * Finds textures by trying the cheapest source first and going on to the next when it has none.
 * Screen pictures go from the registry to the packed artwork to a built-in SVG drawing; species
 * pictures go from the record's own texture to the registry to a PNG file under the assets. Both
 * lookups can end in a null texture, which callers have to expect. Loading needs a current engine,
 * since the texture registry belongs to it.
 */
#include "inter/kit/StoreScreenServices.h"

#include <fstream>
#include <sstream>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/gfx/TextureRegistry.h"
#include "library/CreatureLibraryData.h"
#include "utils/media/AssetClass.h"
#include "utils/media/Assets.h"
#include "utils/media/TextureManager.h"

bool StoreScreenServices::STORE_OPEN = false;

namespace {

// Drawings of the pictures that no other screen packs yet.
std::string drawingOf(const std::string& aName) {
    // Names are matched exactly; one that matches no drawing ends in the empty string, which
    // picture() takes as having no drawing.
    if (aName == "battlebg")
        return R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 960 640" width="960" height="640">
<rect width="960" height="400" fill="#9fd8f2"/><rect y="400" width="960" height="240" fill="#6cae4e"/>
<ellipse cx="200" cy="420" rx="260" ry="40" fill="#7dbb5a"/><ellipse cx="760" cy="430" rx="280" ry="44" fill="#7dbb5a"/>
<ellipse cx="180" cy="110" rx="90" ry="28" fill="#ffffff" opacity="0.8"/><ellipse cx="720" cy="80" rx="120" ry="30" fill="#ffffff" opacity="0.7"/>
</svg>)svg";
    if (aName == "interface_itemhold")
        return R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 90" width="100" height="90">
<rect x="2" y="2" width="96" height="86" rx="12" fill="#fdf6df" stroke="#2a5d7c" stroke-width="4"/>
<rect x="8" y="8" width="84" height="74" rx="8" fill="#e8f4fb"/>
</svg>)svg";
    if (aName == "interface_bottomwhitebit")
        return R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1000 100" width="1000" height="100">
<rect width="1000" height="100" rx="40" fill="#ffffff"/>
</svg>)svg";
    return "";
}

}  // namespace

eng::TexturePtr StoreScreenServices::picture(const std::string& aName) {
    if (!eng::Engine::current()) return nullptr;
    // The registry is asked first, so a texture already held under this name is reused, not built
    // again.
    if (auto t = TextureManager::registry().get(aName)) return t;
    if (auto t = TextureManager::getPictureTexture(aName)) return t;
    std::string svg = drawingOf(aName);
    if (svg.empty()) {
        // Nothing is remembered about a failed lookup, so each further request for the same name
        // searches and traces again.
        eng::trace("store: no picture " + aName);
        return nullptr;
    }
    // The lambda keeps its own copy of the SVG text, because the local string ends with this call
    // and the drawing may be made later.
    AssetClass drawing = AssetClass::ofVector(aName, [svg] { return VectorPicture::fromSvg(svg); });
    return TextureManager::getTextureFromSprite(aName, drawing);
}

eng::SpritePtr StoreScreenServices::pictureSprite(const std::string& aName) {
    return eng::Sprite::create(picture(aName));
}

eng::TexturePtr StoreScreenServices::speciesPicture(const CreatureLibraryData& aSpecies) {
    // Ids of zero or below stand for no species and end the search before the record is asked for
    // a picture.
    if (aSpecies.id <= 0) return nullptr;
    if (auto t = aSpecies.sideViewClass()) return t;
    eng::Engine* engine = eng::Engine::current();
    if (!engine) return nullptr;
    const std::string id = aSpecies.sideViewName();
    auto& registry = engine->textures();
    if (auto t = registry.get(id)) return t;
    // Binary mode keeps the PNG bytes unchanged on platforms that translate line endings.
    std::ifstream in(Assets::root() / "creatures" / (id + ".png"), std::ios::binary);
    if (!in) return nullptr;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string data = bytes.str();
    // A missing or empty file quietly means no picture; only bytes that fail to become a texture
    // are traced below.
    if (data.empty()) return nullptr;
    // Registered under the same id that was looked up above, so the next request for this species
    // is answered without reading the file.
    auto t = registry.createFromImage(id, data.data(), data.size());
    if (!t) eng::trace("store: broken species picture " + id);
    return t;
}
