/*
 * Draws pictures shifted by a pivot kept per texture in one map for the whole program. Bounds,
 * drawing and look hash all take the pivot from pivotOf, so they agree on where the picture
 * stands.
 */
#include "effects/PivotSprite.h"

#include <map>

namespace {

struct Entry {
    // Weak, so that a stored pivot doesn't keep its texture alive.
    std::weak_ptr<eng::Texture> texture;
    eng::Point pivot;
};

// By texture address; an entry whose texture has gone is stale and dropped on sight.
std::map<const eng::Texture*, Entry>& pivots() {
    static std::map<const eng::Texture*, Entry> m;
    return m;
}

}  // namespace

void PivotSprite::setTexturePivot(const eng::TexturePtr& aTexture, double aX, double aY) {
    if (!aTexture) return;
    auto& m = pivots();
    // Each set first sweeps out the entries of textures that are gone, which keeps the map from
    // growing without end.
    for (auto it = m.begin(); it != m.end();) it = it->second.texture.expired() ? m.erase(it) : std::next(it);
    m[aTexture.get()] = Entry{aTexture, {aX, aY}};
}

void PivotSprite::setTexturePivotY(const eng::TexturePtr& aTexture, double aY) {
    if (!aTexture) return;
    // Without an earlier pivot a texture 100 wide gets x 50 here, and from then on that centre is
    // stored as a set value.
    setTexturePivot(aTexture, pivotOf(aTexture.get()).x, aY);
}

void PivotSprite::clearTexturePivot(const eng::Texture* aTexture) { pivots().erase(aTexture); }

std::optional<eng::Point> PivotSprite::texturePivot(const eng::Texture* aTexture) {
    auto& m = pivots();
    auto it = m.find(aTexture);
    if (it == m.end()) return std::nullopt;
    auto live = it->second.texture.lock();
    // A new texture can be given the address of a freed one; the failed lock keeps it from
    // inheriting the old pivot.
    if (!live || live.get() != aTexture) {
        m.erase(it);
        return std::nullopt;
    }
    return it->second.pivot;
}

eng::Point PivotSprite::pivotOf(const eng::Texture* aTexture) {
    if (!aTexture) return {0, 0};
    if (auto p = texturePivot(aTexture)) return *p;
    return {aTexture->width() / 2.0, aTexture->height() / 2.0};
}

eng::Rect PivotSprite::localBounds() const {
    const auto& t = texture();
    if (!t) return {};
    eng::Point p = pivotOf(t.get());
    // A 100 x 40 picture with pivot (50, 40) starts at (-50, -40), so its bottom edge lies on the
    // origin.
    return {-p.x, -p.y, static_cast<double>(t->width()), static_cast<double>(t->height())};
}

void PivotSprite::hashLook(eng::LookHash& h) const {
    Sprite::hashLook(h);
    // The pivot can change while the texture stays the same, so it has to count in the hash.
    const eng::Point p = pivotOf(texture().get());
    h.add(p.x), h.add(p.y);
}

void PivotSprite::draw(eng::RenderContext& rc) {
    const auto& t = texture();
    if (!t) return;
    eng::Point p = pivotOf(t.get());
    rc.drawTexture(*t, -p.x, -p.y);
}
