#include "engine/scene/Sprite.h"

namespace eng {

Rect Sprite::localBounds() const {
    if (!_texture) return {};
    double w = _texture->width(), h = _texture->height();
    return {-w / 2, -h / 2, w, h};
}

void Sprite::draw(RenderContext& rc) {
    if (_texture) rc.drawTextureCentred(*_texture.get());
}

}  // namespace eng
