#pragma once
// A node showing one texture (a plain texture or an atlas frame), centred on the node's origin.
// While it shows a texture the texture counts it as a user, so the sweep leaves it alone.
#include "engine/scene/Node.h"

namespace eng {

class Sprite : public Node {
public:
    Sprite() = default;
    explicit Sprite(TexturePtr texture) { setTexture(std::move(texture)); }
    static std::shared_ptr<Sprite> create(TexturePtr texture = nullptr) {
        return std::make_shared<Sprite>(std::move(texture));
    }

    void setTexture(TexturePtr texture) { _texture = TextureUse(std::move(texture)); }
    const TexturePtr& texture() const { return _texture.get(); }
    // Size of the texture's frame (0 without one), before the node's scale.
    double textureWidth() const { return _texture ? _texture->width() : 0; }
    double textureHeight() const { return _texture ? _texture->height() : 0; }

    // The part of the frame shown, from its left edge: 1 the whole frame, 0.5 its left half. The
    // rest is cut away (the picture is not squeezed); bounds and hit tests keep the whole frame.
    double showLeft = 1;

    Rect localBounds() const override;
    void draw(RenderContext& rc) override;
    void hashLook(LookHash& h) const override;

protected:
    void onDispose() override { _texture.reset(); }

private:
    TextureUse _texture;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace eng
