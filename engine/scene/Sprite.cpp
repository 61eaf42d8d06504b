/*
 * Draws a sprite's texture centred on the origin, whole or as the left part set by showLeft.
 */
#include "engine/scene/Sprite.h"

namespace eng {

Rect Sprite::localBounds() const {
    if (!_texture) return {};
    double w = _texture->width(), h = _texture->height();
    return {-w / 2, -h / 2, w, h};
}

void Sprite::hashLook(LookHash& h) const {
    h.add(_texture.get().get());
    // Disposal can change the picture while the pointer stays the same, so it is hashed
    // separately.
    h.add(static_cast<std::uint64_t>(_texture && _texture->disposed()));
    h.add(showLeft);
}

void Sprite::draw(RenderContext& rc) {
    if (!_texture) return;
    if (showLeft >= 1) return rc.drawTextureCentred(*_texture.get());
    auto& t = *_texture.get();
    rc.drawTextureLeftPart(t, -t.width() / 2.0, -t.height() / 2.0, showLeft);
}

}  // namespace eng
