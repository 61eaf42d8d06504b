/*
 * Builds text fields, bitmap-font texts and sprites with the game's standard looks, and fits text
 * into its field. The vector text creators turn their arguments into a TextStyle and pass it to
 * make, differing in alignment, wrapping, glow and field height; font sizes arrive unscaled and
 * are multiplied by R() on the way. The texture text creators share makeTextureText in the same
 * manner. For fitting, fieldRoom gives the usable width, shrinkToFit lowers the size to it, and
 * centreShrunk then sets the pivot from the size that resulted.
 */
#include "utils/media/AssetCreator.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Engine.h"
#include "utils/media/Assets.h"
#include "utils/base/InitGame.h"

namespace {

// Sizes here are final: the creators have already applied R(), and make scales nothing further.
struct TextStyle {
    eng::TextAlign align;
    bool wordWrap;
    std::uint32_t colour;
    double size;
    // Height of the field, not of the glyphs; its fraction is cut off when the field is sized.
    double height;
    std::optional<eng::GlowFilter> glow;
};

// Uses the same blur on both axes, which lets fieldRoom judge the side margins from blurX alone.
eng::GlowFilter glow(std::uint32_t colour, double alpha, double blur, double strength) {
    eng::GlowFilter g;
    g.colour = colour;
    g.alpha = alpha;
    g.blurX = g.blurY = blur;
    g.strength = strength;
    g.quality = 1;
    g.knockout = false;
    return g;
}

// Position and width are used as given, without R(), so callers pass them already scaled.
eng::VectorTextPtr make(int aX, int aY, const eng::NodePtr& aParent, int aWidth, const std::string& aText,
                        const TextStyle& s) {
    // The fonts must be registered before the format below names their family.
    Assets::registerFonts();
    auto t = eng::VectorText::create();
    t->setGlow(s.glow);
    t->setEmbedFonts(true);
    eng::TextFormat f;
    f.font = Assets::FONT_FAMILY;
    f.size = s.size;
    f.colour = s.colour;
    f.align = s.align;
    t->setFormat(f);
    t->setText(aText);
    t->blend = eng::BlendMode::Normal;
    t->setWordWrap(s.wordWrap);
    // Wider requests are cut to the largest field VectorText allows, so the resulting field can be
    // narrower than aWidth.
    t->setFieldSize(std::min(aWidth, eng::VectorText::MAX_SIZE), static_cast<int>(s.height));
    // Without a parent the text is returned unattached and the caller has to add it to the scene.
    if (aParent) aParent->addChild(t);
    t->setPosition(aX, aY);
    return t;
}

// Read on every call instead of being cached, so texts made after RESCALE changes use the new
// factor; existing ones keep their size.
double R() { return InitGame::RESCALE; }

}  // namespace

// The unnamed third int is ignored, here and in the other vector text creators. The text wraps,
// and the field height is a fixed NEW_FIELD_HEIGHT scaled by R(), whatever the font size.
eng::VectorTextPtr AssetCreator::CreateLeftAlignedFlashTextNoGlow(int aX, int aY, int, const eng::NodePtr& aParent,
                                                                  int aWidth, const std::string& aDefaultText,
                                                                  double aFontSize, std::uint32_t aFontColour) {
    // The scaled size is cut to a whole number: 15 at a factor of 1.5 is 22.5 and becomes 22. The
    // glow variants keep the fraction.
    double size = std::trunc(aFontSize * R());
    return make(aX, aY, aParent, aWidth, aDefaultText,
                {eng::TextAlign::Left, true, aFontColour, size, NEW_FIELD_HEIGHT * R(), std::nullopt});
}

// Wraps as well, but the field is only 4 taller than the font size, so a size of 22 gives a height
// of 26.
eng::VectorTextPtr AssetCreator::CreateCenteredAlignedFlashTextNoGlow(int aX, int aY, int,
                                                                      const eng::NodePtr& aParent, int aWidth,
                                                                      const std::string& aDefaultText,
                                                                      double aFontSize, std::uint32_t aFontColour) {
    double size = std::trunc(aFontSize * R());
    return make(aX, aY, aParent, aWidth, aDefaultText,
                {eng::TextAlign::Center, true, aFontColour, size, size + 4, std::nullopt});
}

// Does not wrap, so a long text stays on one line; shrinkToFit can bring it within the width.
eng::VectorTextPtr AssetCreator::CreateCenteredFlashTextWhiteGlow(int aX, int aY, int, const eng::NodePtr& aParent,
                                                                  int aWidth, const std::string& aDefaultText,
                                                                  double aFontSize) {
    double size = aFontSize * R();
    return make(aX, aY, aParent, aWidth, aDefaultText,
                {eng::TextAlign::Center, false, TEXT_COLOUR, size, size + 6, glow(0xFFFFFF, 0.5, 8, 2)});
}

// The glow's size and strength are used as passed, while the font size and the 6 of extra height
// are scaled. At a factor of 2, a font size of 20 gives 40 and a height of 52.
eng::VectorTextPtr AssetCreator::CreateCenteredFlashTextWhiteGlowLight(int aX, int aY, int,
                                                                       const eng::NodePtr& aParent, int aWidth,
                                                                       const std::string& aDefaultText,
                                                                       double aFontSize, int aGlowSize, int aStrength,
                                                                       std::uint32_t aFontColour,
                                                                       std::uint32_t aGlowColour) {
    double size = aFontSize * R();
    return make(aX, aY, aParent, aWidth, aDefaultText,
                {eng::TextAlign::Center, false, aFontColour, size, size + 6 * R(),
                 glow(aGlowColour, 0.5, aGlowSize, aStrength)});
}

// The left-aligned twin of CreateCenteredFlashTextWhiteGlow, with the same colour, glow and
// height.
eng::VectorTextPtr AssetCreator::CreateLeftFlashTextWhiteGlowLight(int aX, int aY, int, const eng::NodePtr& aParent,
                                                                   int aWidth, const std::string& aDefaultText,
                                                                   double aFontSize) {
    double size = aFontSize * R();
    return make(aX, aY, aParent, aWidth, aDefaultText,
                {eng::TextAlign::Left, false, TEXT_COLOUR, size, size + 6, glow(0xFFFFFF, 0.5, 8, 2)});
}

// Glow size and strength are not scaled here, so a caller wanting them to follow R() multiplies
// them first.
eng::VectorTextPtr AssetCreator::CreateRightFlashTextWhiteGlowLight(int aX, int aY, int, const eng::NodePtr& aParent,
                                                                    int aWidth, const std::string& aDefaultText,
                                                                    double aFontSize, std::uint32_t aFontColour,
                                                                    double aGlowSize, double aStrength,
                                                                    std::uint32_t aGlowColour) {
    double size = aFontSize * R();
    return make(aX, aY, aParent, aWidth, aDefaultText,
                {eng::TextAlign::Right, false, aFontColour, size, size + 6,
                 glow(aGlowColour, 0.5, aGlowSize, aStrength)});
}

// Full alpha and a high strength turn the glow into something close to an outline. Its blur
// follows R(), which keeps it in proportion to the letters.
eng::VectorTextPtr AssetCreator::CreateCenteredFlashTextSolidGlow(int aX, int aY, int, const eng::NodePtr& aParent,
                                                                  int aWidth, const std::string& aDefaultText,
                                                                  double aFontSize, std::uint32_t aFontColour,
                                                                  std::uint32_t aGlowColour) {
    double size = aFontSize * R();
    auto g = glow(aGlowColour, 1, 6 * R(), 10 * R());
    return make(aX, aY, aParent, aWidth, aDefaultText,
                {eng::TextAlign::Center, false, aFontColour, size, aFontSize + 48, g});
}

eng::VectorTextPtr AssetCreator::CreateLeftFlashTextSolidGlow(int aX, int aY, int, const eng::NodePtr& aParent,
                                                              int aWidth, const std::string& aDefaultText,
                                                              double aFontSize, std::uint32_t aFontColour,
                                                              std::uint32_t aGlowColour) {
    double size = aFontSize * R();
    return make(aX, aY, aParent, aWidth, aDefaultText,
                {eng::TextAlign::Left, false, aFontColour, size, size + 5, glow(aGlowColour, 1, 6 * R(), 2)});
}

namespace {
// Unlike the vector texts, this applies no R(): aScale is the complete scale.
eng::TextureFontTextPtr makeTextureText(int aX, int aY, int aDefaultCamera, bool aAddToRoot, const std::string& aText,
                                        double aScale) {
    auto t = eng::TextureFontText::create(Assets::fontTextureAtlas);
    t->cameraGroup = static_cast<std::uint32_t>(aDefaultCamera);
    if (aAddToRoot) {
        // With no engine running, the text is still made and returned, just not attached to a
        // root.
        if (eng::Engine* e = eng::Engine::current()) e->root()->addChild(t);
    }
    t->setText(aText);
    t->setPosition(aX, aY);
    t->setTracking(AssetCreator::TEXTURE_TEXT_TRACKING);
    t->setScale(aScale);
    return t;
}
}  // namespace

eng::TextureFontTextPtr AssetCreator::CreateTextureTextStandard(int aX, int aY, int aDefaultCamera, bool aAddToRoot,
                                                                const std::string& aDefaultText,
                                                                double aDefaultScale) {
    return makeTextureText(aX, aY, aDefaultCamera, aAddToRoot, aDefaultText, aDefaultScale);
}

// The standard texture text with blue raised to 1.5. A missing default text is treated as an empty
// one.
eng::TextureFontTextPtr AssetCreator::CreateTextureTextLargeBlue(int aX, int aY, int aDefaultCamera, bool aAddToRoot,
                                                                 const std::optional<std::string>& aDefaultText,
                                                                 double aDefaultScale) {
    auto t = makeTextureText(aX, aY, aDefaultCamera, aAddToRoot, aDefaultText.value_or(""), aDefaultScale);
    t->blue = 1.5;
    return t;
}

eng::SpritePtr AssetCreator::createSprite(int aCameraGroup) {
    auto s = eng::Sprite::create();
    s->cameraGroup = static_cast<std::uint32_t>(aCameraGroup);
    return s;
}

// Lowers the font size until the text is no wider than aMaxWidth or MIN_FIT_SIZE is reached, where
// it may still be too wide. A starting size at or below that minimum is left alone.
void AssetCreator::shrinkToFit(const eng::VectorTextPtr& aText, double aFontSize, double aMaxWidth) {
    if (!aText) return;
    eng::TextFormat f = aText->format();
    double size = aFontSize;
    // Starts again from the full size, so a text shrunk for a long string grows back when given a
    // shorter one. Setting the format is skipped when nothing changes.
    if (f.size != size) {
        f.size = size;
        aText->setFormat(f);
    }
    while (size > MIN_FIT_SIZE && aText->textWidth() > aMaxWidth) {
        // Jump close to the fitting size, then go on a pixel at a time (glyph widths do not scale
        // exactly with the size).
        double guess = std::floor(size * aMaxWidth / aText->textWidth());
        // At size 40, a text 130 wide with room for 100 gives a guess of floor(30.77) = 30. If it
        // then measures 101, the next guess is 29. The cap of ceil(size) - 1 makes the size drop
        // on every round, so the loop ends.
        size = std::max(MIN_FIT_SIZE, std::min(std::ceil(size) - 1, guess));
        f.size = size;
        aText->setFormat(f);
    }
}

// The width to hand to shrinkToFit: the field less the gutter on both sides. Null gives 0, and a
// very narrow field can give a negative result, which shrinks the text to the minimum.
double AssetCreator::fieldRoom(const eng::VectorTextPtr& aText) {
    if (!aText) return 0;
    double room = aText->fieldWidth() - 2.0 * eng::VectorText::GUTTER;
    // The glow spreads past the letters on both sides, so a blurX of 8 costs 16.
    if (const auto& g = aText->glow()) room -= 2 * g->blurX;
    return room;
}

// Call it after shrinkToFit with the same aFontSize, because it compares that with the size now in
// the format.
void AssetCreator::centreShrunk(const eng::VectorTextPtr& aText, double aFontSize) {
    if (!aText) return;
    aText->pivotX = aText->fieldWidth() / 2.0;
    // The field keeps its height when the font shrinks, so the pivot moves up by half the lost
    // size. For a field 46 high, shrinking from 40 to 30 gives 23 - 5 = 18. A font larger than
    // aFontSize moves nothing.
    aText->pivotY = aText->fieldHeight() / 2.0 - std::max(0.0, aFontSize - aText->format().size) / 2;
}
