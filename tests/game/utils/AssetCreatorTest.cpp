/*
 * Checks the texts and sprites AssetCreator builds, first by reading their fields, then by
 * measuring the opaque pixels of single rendered texts, and last by probing captured frames of a
 * headless engine. The fixture starts an engine for each test and puts back the static scale in
 * InitGame, which most tests overwrite before they build anything. Tests of the texture font call
 * Assets::init() first, because the glyph atlas they draw from is made there. Surfaces from
 * renderSurface() and capture() belong to the test, which frees them once the last pixel is read.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/gfx/TextureRegistry.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Sprite.h"
#include "lib/Picture.h"
#include "utils/media/AssetCreator.h"
#include "utils/media/Assets.h"
#include "utils/media/CleaningUtils.h"
#include "utils/base/InitGame.h"
#include "utils/media/NativeText.h"

namespace {

// RESCALE and the font atlas are static and outlive a test, so the fixture saves or clears them,
// while the engine is a plain member and dies with the fixture.
class AssetCreatorTest : public ::testing::Test {
protected:
    // The options go in through a static function because the engine is built in the initialiser
    // list, before any constructor body could fill them in.
    AssetCreatorTest() : engine(options()) {}
    static eng::AppOptions options() {
        eng::AppOptions o;
        o.headless = true;
        return o;
    }
    // A failed init() ends SetUp before the scale is saved, and TearDown still runs. The default
    // of 1 in savedR keeps its division valid in that case.
    void SetUp() override {
        ASSERT_TRUE(engine.init());
        savedR = InitGame::RESCALE;
    }
    void TearDown() override {
        InitGame::RESCALE = savedR;
        // Kept as the reciprocal of RESCALE, so both must be written together; a saved scale of 2
        // gives 0.5 here.
        InitGame::RESCALE_REVERSE = 1 / savedR;
        // Cleared while the engine still exists, since the member engine is destroyed only after
        // TearDown.
        Assets::fontTextureAtlas = nullptr;
    }
    eng::Engine engine;
    double savedR = 1;
};

using Factory = std::function<eng::VectorTextPtr(int width, double size)>;

// One row of the factory table: R, size and width are the input, and the fields after make are the
// expected result. A single glowBlur stands for both axes, and the three glow numbers are not
// compared when glow is false.
struct Case {
    const char* name;
    double R;
    double size;
    int width;
    Factory make;
    double fontSize;
    int fieldWidth, fieldHeight;
    eng::TextAlign align;
    bool wrap;
    std::uint32_t colour;
    bool glow;
    double glowAlpha, glowBlur, glowStrength;
};

}  // namespace

// Font sizes follow the scale and drop the fraction: size 33 at R 1.5 is 49.5 and gives 49. Widths
// are not scaled but are capped, so 3000 becomes 2048.
TEST_F(AssetCreatorTest, FactoriesGiveTheSizesWidthsWrapsAlignmentsAndGlows) {
    using A = AssetCreator;
    using eng::TextAlign;
    // The two solid glow rows differ only in R: blur goes from 6 to 12 and strength from 10 to 20,
    // while the field height stays at 88. The white glow keeps blur 8 and strength 2 at R 1 and at
    // R 2.
    const Case cases[] = {
        {"white glow, R 2", 2, 32, 800, [](int w, double s) { return A::CreateCenteredFlashTextWhiteGlow(0, 0, 2, nullptr, w, "", s); },
         64, 800, 70, TextAlign::Center, false, 0x042C43, true, 0.5, 8, 2},
        {"centred no glow, R 1.5", 1.5, 33, 300, [](int w, double s) { return A::CreateCenteredAlignedFlashTextNoGlow(0, 0, 2, nullptr, w, "", s); },
         49, 300, 53, TextAlign::Center, true, 0x000000, false, 0, 0, 0},
        {"left no glow, R 2", 2, 20, 450, [](int w, double s) { return A::CreateLeftAlignedFlashTextNoGlow(0, 0, 2, nullptr, w, "", s, 0x123456); },
         40, 450, 200, TextAlign::Left, true, 0x123456, false, 0, 0, 0},
        {"width capped", 1, 20, 3000, [](int w, double s) { return A::CreateLeftFlashTextWhiteGlowLight(0, 0, 2, nullptr, w, "", s); },
         20, 2048, 26, TextAlign::Left, false, 0x042C43, true, 0.5, 8, 2},
        {"solid glow, R 2", 2, 40, 500, [](int w, double s) { return A::CreateCenteredFlashTextSolidGlow(0, 0, 2, nullptr, w, "", s); },
         80, 500, 88, TextAlign::Center, false, 0x000000, true, 1, 12, 20},
        {"solid glow, R 1", 1, 40, 500, [](int w, double s) { return A::CreateCenteredFlashTextSolidGlow(0, 0, 2, nullptr, w, "", s); },
         40, 500, 88, TextAlign::Center, false, 0x000000, true, 1, 6, 10},
        {"left solid glow, R 1.5", 1.5, 20, 400, [](int w, double s) { return A::CreateLeftFlashTextSolidGlow(0, 0, 2, nullptr, w, "", s); },
         30, 400, 35, TextAlign::Left, false, 0x000000, true, 1, 9, 2},
        {"white glow light, R 2", 2, 32, 440, [](int w, double s) { return A::CreateCenteredFlashTextWhiteGlowLight(0, 0, 2, nullptr, w, "", s, 4, 3, 0xFFFFFF, 0x000000); },
         64, 440, 76, TextAlign::Center, false, 0xFFFFFF, true, 0.5, 4, 3},
        {"right glow light, R 1", 1, 20, 120, [](int w, double s) { return A::CreateRightFlashTextWhiteGlowLight(0, 0, 2, nullptr, w, "", s); },
         20, 120, 26, TextAlign::Right, false, 0x042C43, true, 0.5, 8, 2},
    };
    for (const Case& c : cases) {
        // Set before make() runs, because the factories read the scale while they build the text.
        InitGame::RESCALE = c.R;
        auto t = c.make(c.width, c.size);
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(t->format().size, c.fontSize);
        EXPECT_EQ(t->fieldWidth(), c.fieldWidth);
        EXPECT_EQ(t->fieldHeight(), c.fieldHeight);
        EXPECT_EQ(t->format().align, c.align);
        EXPECT_EQ(t->wordWrap(), c.wrap);
        EXPECT_EQ(t->format().colour, c.colour);
        EXPECT_EQ(t->format().font, "delicious-heavy");
        // The 2 passed as third argument does not end up in cameraGroup for these vector texts,
        // unlike the texture-font texts further down.
        EXPECT_EQ(t->cameraGroup, 0u);
        // Fatal on a mismatch, so the block below never reads a glow that is not there.
        ASSERT_EQ(t->glow().has_value(), c.glow);
        if (c.glow) {
            EXPECT_DOUBLE_EQ(t->glow()->alpha, c.glowAlpha);
            EXPECT_DOUBLE_EQ(t->glow()->blurX, c.glowBlur);
            EXPECT_DOUBLE_EQ(t->glow()->blurY, c.glowBlur);
            EXPECT_DOUBLE_EQ(t->glow()->strength, c.glowStrength);
        }
    }
}

TEST_F(AssetCreatorTest, VectorTextsAttachPlaceWrapAndAlign) {
    InitGame::RESCALE = 1;
    auto parent = eng::Node::create();
    auto t = AssetCreator::CreateLeftAlignedFlashTextNoGlow(12, -7, 2, parent, 120, "one two three four five six", 20);
    EXPECT_EQ(t->parent(), parent.get());
    EXPECT_EQ(t->x, 12);
    EXPECT_EQ(t->y, -7);
    EXPECT_GT(t->numLines(), 1);  // wrapped at the width
    // The wrapped lines must fit in 4 pixels less than the field, here 116.
    EXPECT_LE(t->textWidth(), 120 - 4);
    // The same words in the same width stay on one line, since this factory leaves word wrap off.
    auto one = AssetCreator::CreateCenteredFlashTextWhiteGlow(0, 0, 2, nullptr, 120, "one two three four five six", 20);
    EXPECT_EQ(one->numLines(), 1);

    // Alignment: the ink's centre moves with it.
    auto inkCentre = [](eng::VectorText& v) {
        // The bounds are kept as plain numbers, so the surface can be freed before they are used.
        // Dividing by 2.0 keeps half pixels: x 3 and width 5 give 5.5.
        SDL_Surface* s = v.renderSurface();
        zvtools::PixelRect r = zvtools::opaqueBounds(s);
        SDL_FreeSurface(s);
        return r.x + r.w / 2.0;
    };
    auto left = AssetCreator::CreateLeftAlignedFlashTextNoGlow(0, 0, 2, nullptr, 400, "Hi", 30);
    auto centre = AssetCreator::CreateCenteredAlignedFlashTextNoGlow(0, 0, 2, nullptr, 400, "Hi", 30);
    auto right = AssetCreator::CreateRightFlashTextWhiteGlowLight(0, 0, 2, nullptr, 400, "Hi", 30);
    // In a field 400 wide the left and right limits mirror each other, 60 and 400 - 60 = 340, and
    // the centred text may miss 200 by less than a glyph's width.
    EXPECT_LT(inkCentre(*left), 60);
    EXPECT_NEAR(inkCentre(*centre), 200, 6);
    EXPECT_GT(inkCentre(*right), 340);
}

TEST_F(AssetCreatorTest, GlowDrawsAroundTheText) {
    InitGame::RESCALE = 1;
    // Letter, size, field width and text colour are the same in both texts, so a wider opaque box
    // can only come from the glow.
    auto plain = AssetCreator::CreateCenteredAlignedFlashTextNoGlow(0, 0, 2, nullptr, 200, "O", 40, 0x042C43);
    auto glow = AssetCreator::CreateCenteredFlashTextSolidGlow(0, 0, 2, nullptr, 200, "O", 40, 0x042C43, 0xFFFFFF);
    SDL_Surface* a = plain->renderSurface();
    SDL_Surface* b = glow->renderSurface();
    zvtools::PixelRect ra = zvtools::opaqueBounds(a), rb = zvtools::opaqueBounds(b);
    EXPECT_LT(rb.x, ra.x);  // the glow reaches beyond the glyph
    EXPECT_GT(rb.w, ra.w);
    // Just outside the glyph the glow is white.
    std::uint32_t px = zvtools::pixelAt(b, ra.x - 2, ra.y + ra.h / 2);
    // The sample lies two pixels left of the plain glyph at half its height. Its alpha must exceed
    // a quarter of full, and its colour must be exactly the glow colour passed in, not a mix with
    // the text.
    EXPECT_GT(px >> 24, 0x40u);
    EXPECT_EQ(px & 0xFFFFFF, 0xFFFFFFu);
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
}

TEST_F(AssetCreatorTest, TextureFontTextsScaleTrackAndTint) {
    // Must come before the first texture text, as it fills Assets::fontTextureAtlas, which is also
    // read directly below.
    Assets::init();
    auto std1 = AssetCreator::CreateTextureTextStandard(10, 20, 2, true, "AB", 1);
    auto half = AssetCreator::CreateTextureTextStandard(0, 0, 2, false, "AB", 0.5);
    // The boolean argument decides the parent: true attaches the text to the engine's root, false
    // leaves it without one.
    EXPECT_EQ(std1->parent(), engine.root().get());
    EXPECT_FALSE(half->parent());
    EXPECT_EQ(std1->cameraGroup, 2u);
    EXPECT_DOUBLE_EQ(std1->tracking(), -6);
    const auto* a = Assets::fontTextureAtlas->glyph("A");
    const auto* b = Assets::fontTextureAtlas->glyph("B");
    // Tracking counts between glyphs and not after the last, so two letters take -6 once.
    EXPECT_DOUBLE_EQ(std1->textWidth(), a->width + b->width - 6);
    EXPECT_DOUBLE_EQ(half->scaleX, 0.5);
    EXPECT_DOUBLE_EQ(half->scaleY, 0.5);
    auto blue = AssetCreator::CreateTextureTextLargeBlue(0, 0, 2, false, std::nullopt);
    EXPECT_EQ(blue->text(), "");
    // Large blue is a tint on the shared glyphs: the blue factor rises to 1.5 and red stays at 1.
    EXPECT_DOUBLE_EQ(blue->blue, 1.5);
    EXPECT_DOUBLE_EQ(blue->red, 1);
    auto sprite = AssetCreator::createSprite(1);
    EXPECT_EQ(sprite->cameraGroup, 1u);
    EXPECT_FALSE(sprite->texture());
    // Assigning the result back is what clears the caller's pointer.
    std1 = CleaningUtils::removeNodeAndDisposeText(std1);
    EXPECT_FALSE(std1);
    EXPECT_TRUE(engine.textures().has("orbitron-medium"));  // the shared atlas stays
}

TEST_F(AssetCreatorTest, HeadlessScreenshotOfTextsGlowsTextureFontAndAtlasClip) {
    InitGame::RESCALE = 1;
    Assets::init();
    auto cam = eng::Camera::create(0xFFFFFFFFu, 1);
    engine.root()->addChild(cam);
    // The ground is one opaque colour, so a probed pixel that differs from it must have been drawn
    // by something else.
    auto bg = eng::Sprite::create(engine.textures().createSolid("bg", 960, 640, 0xFF6DAF3Cu));
    engine.root()->addChild(bg);
    auto title = AssetCreator::CreateCenteredFlashTextWhiteGlow(-400, -300, 2, engine.root(), 800, "Vector text with a glow", 48);
    auto solid = AssetCreator::CreateCenteredFlashTextSolidGlow(-400, -200, 2, engine.root(), 800, "SOLID GLOW", 40, 0x042C43);
    auto para = AssetCreator::CreateLeftAlignedFlashTextNoGlow(-400, -100, 2, engine.root(), 380,
                                                               "A left aligned paragraph that wraps its words.", 24);
    auto font = AssetCreator::CreateTextureTextStandard(-400, 100, 0, true, "Texture font: 1234 <OK>!", 1);
    auto blue = AssetCreator::CreateTextureTextLargeBlue(-400, 170, 0, true, std::string("Large blue"), 0.75);
    // An atlas clip: the close button packed beside the coin, one frame shown.
    auto close = Assets::getPicture("interface_close").makeBitmap();
    auto coinPic = Assets::getPicture("icon_coin").makeVector();
    SDL_Surface* coin = coinPic->render(48, 48, 0, 0);
    engine.textures().createAtlasFromSurfaces("uiatlas", {{"close", close->bitmapData()}, {"coin", coin}});
    // The coin surface is freed as soon as the atlas exists, so the sprite below depends on the
    // registry alone.
    SDL_FreeSurface(coin);
    // A packed frame is found under the atlas name, an underscore and the frame name.
    auto clip = eng::Sprite::create(engine.textures().get("uiatlas_coin"));
    clip->setPosition(300, 150);
    clip->setScale(2);
    engine.root()->addChild(clip);

    SDL_Surface* shot = engine.capture();
    ASSERT_TRUE(shot);
    // Takes design coordinates, which may be negative, and maps them to a device pixel before
    // reading, so the probes below can use the same numbers as the texts' positions.
    auto at = [&](double dx, double dy) {
        eng::Point p = engine.designToDevice(dx, dy);
        return zvtools::pixelAt(shot, static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // Teal text and white glow pixels in the solid-glow row, the green ground elsewhere.
    bool teal = false, white = false;
    // Teal needs an exact match, so only pixels fully covered by text count. White needs more than
    // 0xC0 in all three channels, which neither the ground (6D AF 3C) nor the teal reaches.
    for (int x = -380; x < 380; ++x)
        for (int y = -196; y < -150; y += 2) {
            std::uint32_t p = at(x, y) & 0xFFFFFF;
            teal |= p == 0x042C43;
            white |= ((p >> 16) & 0xFF) > 0xC0 && ((p >> 8) & 0xFF) > 0xC0 && (p & 0xFF) > 0xC0;
        }
    EXPECT_TRUE(teal);
    EXPECT_TRUE(white);
    EXPECT_EQ(at(0, 300) & 0xFFFFFF, 0x6DAF3Cu);
    // The texture-font row has glyph pixels; the coin frame sits at its place, gold.
    bool glyph = false;
    for (int x = -400; x < -100 && !glyph; ++x)
        for (int y = 100; y < 150 && !glyph; ++y) glyph = (at(x, y) & 0xFFFFFF) != 0x6DAF3Cu;
    EXPECT_TRUE(glyph);
    std::uint32_t gold = at(300, 150 + 10);
    // Red alone tells the coin from the ground, whose red is 0x6D.
    EXPECT_GT((gold >> 16) & 0xFF, 0xC0u);
    SDL_FreeSurface(shot);

    // Kept for a look by eye beside the test binary's build.
    std::filesystem::path dir = std::filesystem::path(ZV_BIN_DIR).parent_path() / "test-shots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(engine.screenshot((dir / "text-scene.png").string()));
}

TEST_F(AssetCreatorTest, NativeTextGeometryFollowsTheFont) {
    auto saved = NativeText::measureFontHeight;
    // A fixed height of 50 makes the numbers below independent of the real font. The function is
    // static, so it is put back after the block, once the text object is gone.
    NativeText::measureFontHeight = [](const std::string&, double, bool, bool) { return 50.0; };
    {
        NativeText n;
        n.fontSize(42);
        n.width(460);
        n.addTo(engine.root());
        // One line of 50 plus 4, with no border yet. A border of 2 adds its thickness twice,
        // giving the 58 below.
        EXPECT_EQ(n.height(), 54u);
        EXPECT_EQ(n.viewPort().height, 58);
        EXPECT_EQ(n.viewPort().width, 460);
        n.borderThickness(2);
        EXPECT_EQ(n.height(), 58u);
        EXPECT_EQ(n.viewPort().x, 2);
        EXPECT_EQ(n.viewPort().width, 455);
        // The height follows from font and border, so a value set by hand has no effect.
        n.height(999);
        EXPECT_EQ(n.height(), 58u);
        n.visible(false);
        EXPECT_FALSE(n.node()->visible);
        EXPECT_FALSE(n.input()->visible);
        // Typing through SDL text input notices, limited to 12 characters.
        n.assignFocus();
        engine.injectText("Hello World and more");
        EXPECT_EQ(n.text(), "Hello World ");
        n.removeFromStage();
        EXPECT_FALSE(n.input());
        // Called twice, and after the input is already gone, to hold cleanUp() to being
        // repeatable.
        n.cleanUp();
        n.cleanUp();
    }
    NativeText::measureFontHeight = saved;
    // Two lines of 50 plus 4 give 104.
    EXPECT_EQ(NativeText::heightFor(50, 2, 0), 104u);
    EXPECT_EQ(NativeText::viewPortFor(10.5, 0, 100, 50, 42, 2, 1).height, 116);
}

// Every blank of a texture-font line shows as a gap of 5 pixels or more between its words at half
// size, the smallest the game sets its lines, and no gap inside a word is as wide.
TEST_F(AssetCreatorTest, TextureFontBlanksShowAsGapsBetweenWords) {
    InitGame::RESCALE = 1;
    Assets::init();
    auto cam = eng::Camera::create(0xFFFFFFFFu, 1);
    engine.root()->addChild(cam);
    // A white ground lets any pixel that is not pure white count as ink.
    auto bg = eng::Sprite::create(engine.textures().createSolid("bg", 960, 640, 0xFFFFFFFFu));
    engine.root()->addChild(bg);
    struct Line {
        const char* text;
        double scale;
    };
    const Line lines[] = {{"Say hello to Ricky by the village green", 0.5},
                          {"Talk to Jaclyn", 0.5},
                          {"Caught 0/1 Dragonfry (Complete)", 0.5},
                          {"KICK missed! Flofox used TACKLE", 0.5}};
    // Lines start 120 apart, at -280, -160, -40 and 80. The reading loop below repeats the same
    // steps, so both must change together.
    double y = -280;
    std::vector<eng::TextureFontTextPtr> texts;
    for (const Line& l : lines) {
        texts.push_back(AssetCreator::CreateTextureTextLargeBlue(-460, static_cast<int>(y), 0, true, std::string(l.text), l.scale));
        y += 120;
    }
    SDL_Surface* shot = engine.capture();
    ASSERT_TRUE(shot);
    y = -280;
    for (std::size_t i = 0; i < texts.size(); ++i, y += 120) {
        SCOPED_TRACE(lines[i].text);
        // textHeight() is taken before scaling, so it is multiplied to get the rows the line
        // really covers.
        const double height = texts[i]->textHeight() * lines[i].scale;
        // Which device columns of the line hold ink.
        std::vector<bool> ink;
        for (int x = -460; x < 480; ++x) {
            bool any = false;
            for (int dy = 0; dy < height && !any; ++dy) {
                eng::Point p = engine.designToDevice(x, y + dy);
                any = (zvtools::pixelAt(shot, static_cast<int>(p.x), static_cast<int>(p.y)) & 0xFFFFFF) != 0xFFFFFF;
            }
            ink.push_back(any);
        }
        // Runs of empty columns of 5 pixels or more between the first and the last ink.
        const auto first = std::find(ink.begin(), ink.end(), true) - ink.begin();
        // The distance from the reverse hit to rend() is one more than the index: with 940 columns
        // and the last ink at 700, it is 701 - 1. A line without ink gives -1, the loop does not
        // run and the count of 0 fails the check.
        const auto last = ink.rend() - std::find(ink.rbegin(), ink.rend(), true) - 1;
        int gaps = 0, run = 0;
        for (auto x = first; x <= last; ++x) {
            if (!ink[static_cast<std::size_t>(x)]) {
                ++run;
                continue;
            }
            // A run is judged only when ink ends it. Six empty columns between two letters add one
            // gap, two add none.
            if (run >= 5) ++gaps;
            run = 0;
        }
        const auto blanks = std::count(lines[i].text, lines[i].text + std::strlen(lines[i].text), ' ');
        // Equality catches both faults: a blank drawn too narrow lowers the count, and a wide
        // space inside a word raises it. "Talk to Jaclyn" must give 2.
        EXPECT_EQ(gaps, blanks);
    }
    SDL_FreeSurface(shot);
}
