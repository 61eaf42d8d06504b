/*
 * Checks drawing by its pixels: each test builds a small scene on a headless 64x48 engine,
 * captures the picture and compares single points. The fixture's camera sees all groups at zoom 1,
 * so the root's origin falls on device pixel (32, 24). Most expected values follow from a 10x10
 * grey sprite of 128 per channel centred there, which covers columns 27 to 36 and rows 19 to 28.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

#include "engine/app/Engine.h"
#include "engine/gfx/Image.h"
#include "engine/scene/Camera.h"
#include "engine/scene/FrameClip.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TileLayer.h"

using namespace eng;

namespace {

struct RenderFixture : ::testing::Test {
    std::unique_ptr<Engine> engine;
    void SetUp() override {
        AppOptions o;
        o.headless = true;
        o.width = 64;
        o.height = 48;
        engine = std::make_unique<Engine>(o);
        ASSERT_TRUE(engine->init());
        engine->root()->addChild(Camera::create(0xFFFFFFFF, 1));
    }
    std::uint32_t pixel(int x, int y) {
        // Each call captures a new surface that the caller must free, so the value is copied out
        // first. The alpha byte is dropped, which lets tests compare plain RGB.
        SDL_Surface* s = engine->capture();
        std::uint32_t p = pixelAt(s, x, y);
        SDL_FreeSurface(s);
        return p & 0xFFFFFF;
    }
    SpritePtr grey(double mulR = 1, double mulG = 1, double mulB = 1) {
        // The texture is made once per engine and shared by later sprites under the same name.
        auto tex = engine->textures().get("grey");
        if (!tex) tex = engine->textures().createSolid("grey", 10, 10, 0xFF808080);
        auto s = Sprite::create(tex);
        s->setColour(mulR, mulG, mulB);
        engine->root()->addChild(s);
        return s;
    }
};

int channel(std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

}  // namespace

TEST_F(RenderFixture, SpriteIsDrawnCentredAndBlackElsewhere) {
    grey();
    EXPECT_EQ(pixel(32, 24), 0x808080u);
    EXPECT_EQ(pixel(27, 19), 0x808080u);  // top-left pixel of the 10x10 sprite
    EXPECT_EQ(pixel(26, 24), 0u);
    EXPECT_EQ(pixel(37, 24), 0u);
}

TEST_F(RenderFixture, ShowingTheLeftPartCutsThePictureWithoutSqueezingIt) {
    auto s = grey();
    s->showLeft = 0.5;  // the left 5 of its 10 pixels, where they stood
    // Half of ten pixels leaves columns 27 to 31, so 31 is the last grey one and 32 the first
    // black one.
    EXPECT_EQ(pixel(27, 24), 0x808080u);
    EXPECT_EQ(pixel(31, 24), 0x808080u);
    EXPECT_EQ(pixel(32, 24), 0u);
    s->alpha = 0.5;  // the faded copy is cut the same way
    EXPECT_NEAR(channel(pixel(31, 24), 8), 64, 1);
    EXPECT_EQ(pixel(33, 24), 0u);
    s->showLeft = 0;
    EXPECT_EQ(pixel(27, 24), 0u);
}

TEST_F(RenderFixture, MultipliersAboveOneAddASecondPass) {
    grey(1.5, 0.5, 2.0);
    // Green's multiplier of 0.5 is below one and only darkens, 128 to 64; red and blue need the
    // extra pass.
    std::uint32_t p = pixel(32, 24);
    EXPECT_NEAR(channel(p, 16), 128 + 64, 1);   // c*m = c + c*(m-1)
    EXPECT_NEAR(channel(p, 8), 64, 1);
    EXPECT_NEAR(channel(p, 0), 255, 1);         // 128 + 128, clamped
}

TEST_F(RenderFixture, MultipliersMultiplyDownTheTree) {
    auto parent = Node::create();
    parent->setColour(2, 1, 1);
    engine->root()->addChild(parent);
    auto s = grey(0.75, 1, 1);
    // The helper has already put the sprite under the root; adding it here moves it. The
    // multipliers then combine to 2 * 0.75 = 1.5, so the parent's 2 must not be cut to 1 on the
    // way down.
    parent->addChild(s);
    EXPECT_NEAR(channel(pixel(32, 24), 16), 192, 1);  // 128 * 1.5
}

TEST_F(RenderFixture, AlphaAboveOneCountsAsOneAndHalfAlphaBlends) {
    auto s = grey();
    s->alpha = 2;
    EXPECT_EQ(pixel(32, 24), 0x808080u);
    s->alpha = 0.5;
    EXPECT_NEAR(channel(pixel(32, 24), 8), 64, 1);
    s->alpha = 0;
    EXPECT_EQ(pixel(32, 24), 0u);
}

TEST_F(RenderFixture, CamerasDrawOnlyTheirGroupsAndZoom) {
    // Also removes the fixture's camera, which sees every group and would show the sprite whatever
    // its group.
    engine->root()->removeAllChildren();
    auto cam = Camera::create(1, 2.0);
    engine->root()->addChild(cam);
    auto s = grey();
    s->cameraGroup = 2;
    EXPECT_EQ(pixel(32, 24), 0u);
    s->cameraGroup = 1;
    EXPECT_EQ(pixel(32, 24), 0x808080u);
    EXPECT_EQ(pixel(23, 24), 0x808080u);  // zoom 2: 20 pixels wide
    EXPECT_EQ(pixel(21, 24), 0u);
    // At zoom 2 this shifts the picture 200 pixels left, off the 64-pixel device.
    cam->x = 100;  // the camera looks elsewhere
    EXPECT_EQ(pixel(32, 24), 0u);
}

TEST_F(RenderFixture, TileLayerDrawsEachTileCentredOnItsCell) {
    auto& reg = engine->textures();
    auto red = reg.createSolid("tr", 8, 8, 0xFFFF0000), green = reg.createSolid("tg", 8, 8, 0xFF00FF00);
    auto tiles = TileLayer::create();
    // The grid is centred on the node: two 8-pixel cells cover columns 24 to 39, with their
    // centres at 28 and 36. A tile can be set by its index or by column and row.
    tiles->setGrid(2, 1, 8, 8);
    tiles->setTile(0, red);
    tiles->setTile(1, 0, green);
    tiles->blend = BlendMode::None;
    engine->root()->addChild(tiles);
    EXPECT_EQ(pixel(28, 24), 0xFF0000u);
    EXPECT_EQ(pixel(36, 24), 0x00FF00u);
    tiles->setTile(0, nullptr);
    EXPECT_EQ(pixel(28, 24), 0u);
}

TEST_F(RenderFixture, ScreenshotWritesAPngOfTheDeviceSize) {
    grey();
    // The process id keeps test runs going on at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("zv_shot_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "a.png").string();
    ASSERT_TRUE(engine->screenshot(path));
    SDL_Surface* back = loadImageFile(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 64);
    EXPECT_EQ(back->h, 48);
    EXPECT_EQ(pixelAt(back, 32, 24) & 0xFFFFFF, 0x808080u);
    SDL_FreeSurface(back);
    std::filesystem::remove_all(dir);
}

TEST_F(RenderFixture, RotatedAndMirroredSpritesStillCoverTheirArea) {
    auto s = grey();
    s->rotation = 3.14159265358979323846 / 4;
    EXPECT_EQ(pixel(32, 24), 0x808080u);
    // Half the diagonal is 5 * 1.414, about 7.07, so the corner reaches up to about row 17.
    // Unturned, the sprite starts at row 19 and this pixel would be black.
    EXPECT_EQ(pixel(32, 18), 0x808080u);  // a corner of the turned square points up
    s->rotation = 0;
    s->scaleX = -1;
    EXPECT_EQ(pixel(28, 24), 0x808080u);
}
