#pragma once
// A sprite that honours the pivot of the texture it shows. A texture's pivot belongs to the
// picture, so every sprite showing it is anchored the same way: it is the point of the picture,
// counted in pixels from the picture's top left corner, that stands on the sprite's origin.
// A texture without a pivot is drawn centred, as plain sprites draw it. Children are not moved
// by the pivot; only the picture is.
#include <memory>
#include <optional>

#include "engine/scene/Sprite.h"

class PivotSprite : public eng::Sprite {
public:
    PivotSprite() = default;
    static std::shared_ptr<PivotSprite> create(eng::TexturePtr aTexture = nullptr) {
        auto s = std::make_shared<PivotSprite>();
        s->setTexture(std::move(aTexture));
        return s;
    }

    // Sets the pivot of a texture for every sprite that shows it.
    static void setTexturePivot(const eng::TexturePtr& aTexture, double aX, double aY);
    // Sets the vertical part only (the horizontal part stays, the centre when none was set).
    static void setTexturePivotY(const eng::TexturePtr& aTexture, double aY);
    static void clearTexturePivot(const eng::Texture* aTexture);
    // The pivot set for a texture, if any.
    static std::optional<eng::Point> texturePivot(const eng::Texture* aTexture);
    // The pivot in use: the one set, else the picture's centre; (0, 0) without a texture.
    static eng::Point pivotOf(const eng::Texture* aTexture);

    eng::Rect localBounds() const override;
    void draw(eng::RenderContext& rc) override;
    void hashLook(eng::LookHash& h) const override;
};

using PivotSpritePtr = std::shared_ptr<PivotSprite>;
