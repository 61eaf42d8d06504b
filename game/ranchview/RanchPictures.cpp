/*
 * Finds the visible part of a sprite by scanning its pixels, and sets the pivot of a side view
 * from the offsets kept with its species. The two pose functions go from the view to its creature
 * and on to the species, and hand one offset to usePivot(), which writes it to the texture. A view
 * with no creature, species, display or texture is left as it is.
 */
#include "ranchview/RanchPictures.h"

#include <algorithm>
#include <cstdint>

#include "creatureinfo/CreatureData.h"
#include "creatureinfo/sideview/SideviewCreature.h"
#include "effects/PivotSprite.h"
#include "library/CreatureLibraryData.h"

#include <SDL.h>

namespace RanchPictures {

eng::Rect drawnPart(const eng::Sprite& aSprite) {
    const eng::Rect whole = aSprite.localBounds();
    const eng::TexturePtr& texture = aSprite.texture();
    if (!texture || whole.empty()) return whole;
    SDL_Surface* surface = texture->surface();
    const eng::IntRect region = texture->region();
    if (!surface || surface->format->BytesPerPixel != 4 || region.w <= 0 || region.h <= 0 ||
        region.x + region.w > surface->w || region.y + region.h > surface->h)
        return whole;
    // The box starts inside out, so right is still -1 after the scan when no pixel has any alpha.
    int left = region.w, top = region.h, right = -1, bottom = -1;
    const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
    for (int y = 0; y < region.h; ++y) {
        // The pitch counts bytes and may be more than the row's pixels take, so the row is found
        // in bytes before the cast to 32-bit pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(pixels + (region.y + y) * surface->pitch) + region.x;
        for (int x = 0; x < region.w; ++x) {
            if ((row[x] & surface->format->Amask) == 0) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {};
    // Pixels are scaled to the sprite's units. With whole.w 50 and a texture width of 100, sx is
    // 0.5; columns 10 to 29 are 20 pixels, both ends counted, and come out 10 wide.
    const double sx = whole.w / texture->width(), sy = whole.h / texture->height();
    return {whole.x + (texture->offsetX() + left) * sx, whole.y + (texture->offsetY() + top) * sy,
            (right - left + 1) * sx, (bottom - top + 1) * sy};
}

void usePivot(SideviewCreature& aView, double aX, double aY) {
    if (!aView.display() || !aView.display()->texture()) return;
    PivotSprite::setTexturePivot(aView.display()->texture(), aX, aY);
}

void useRanchPivot(SideviewCreature& aView) {
    if (!aView.creatureData()) return;
    if (auto species = aView.creatureData()->creatureLibraryData())
        usePivot(aView, species->ranchTextureOffset.x, species->ranchTextureOffset.y);
}

void useBattlePivot(SideviewCreature& aView) {
    if (!aView.creatureData()) return;
    if (auto species = aView.creatureData()->creatureLibraryData())
        usePivot(aView, species->battleTextureOffset.x, species->battleTextureOffset.y);
}

}  // namespace RanchPictures
