#include <gtest/gtest.h>

#include "effects/PivotSprite.h"
#include "engine/gfx/TextureRegistry.h"
#include "library/SpeciesOffset.h"

namespace {

// Where the picture's point (px, py), counted from its top left corner, lands in the parent.
eng::Point whereIs(const eng::Sprite& s, double px, double py) {
    const eng::Rect b = s.localBounds();
    eng::Point p = s.localTransform().apply(b.x + px, b.y + py);
    return p;
}

TEST(SpeciesOffset, TheOffsetPointOfThePictureStandsOnTheSpritesPosition) {
    eng::TextureRegistry textures;
    auto picture = textures.createSolid("creature_test", 200, 100, 0xFFFFFFFFu);
    const SpeciesPoint feet{120, 90};
    struct Case {
        const char* what;
        double scaleX, scaleY;
    };
    for (Case c : {Case{"plain", 1, 1}, Case{"scaled", 0.5, 0.5}, Case{"flipped", -2, 2}}) {
        SCOPED_TRACE(c.what);
        auto s = eng::Sprite::create(picture);
        s->setPosition(-300, 150);
        s->scaleX = c.scaleX;
        s->scaleY = c.scaleY;
        SpeciesOffset::place(*s, feet);
        eng::Point p = whereIs(*s, feet.x, feet.y);
        EXPECT_NEAR(p.x, -300, 1e-9);
        EXPECT_NEAR(p.y, 150, 1e-9);
        // The top left corner lies up and to the left of the feet by the offset (times the scale).
        eng::Point corner = whereIs(*s, 0, 0);
        EXPECT_NEAR(corner.x, -300 - feet.x * c.scaleX, 1e-9);
        EXPECT_NEAR(corner.y, 150 - feet.y * c.scaleY, 1e-9);
    }
    // A battle sprite that already anchors its picture on another point is moved the same way.
    auto battle = PivotSprite::create(picture);
    PivotSprite::setTexturePivot(picture, 100, 100);
    SpeciesOffset::place(*battle, feet);
    eng::Point p = whereIs(*battle, feet.x, feet.y);
    EXPECT_NEAR(p.x, 0, 1e-9);
    EXPECT_NEAR(p.y, 0, 1e-9);
    PivotSprite::clearTexturePivot(picture.get());
}

}  // namespace
