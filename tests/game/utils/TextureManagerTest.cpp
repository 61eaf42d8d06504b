/*
 * Checks how textures are made, shared and freed by id in a headless engine. A request goes
 * through TextureManager into the engine's registry, and the tests then look at the returned
 * pointer, the registry and the surface pixels. Textures go away in two ways: through the
 * CleaningUtils calls, which take down one node and hand back an empty pointer for the caller's
 * field, and through the sweep over the whole registry. The permanent flag holds against both. The
 * interface camera hook is static, unlike the engine, so it has to be cleared after a test.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/gfx/TextureRegistry.h"
#include "engine/scene/Camera.h"
#include "engine/scene/FrameClip.h"
#include "engine/scene/Sprite.h"
#include "lib/Picture.h"
#include "utils/media/AssetCreator.h"
#include "utils/media/Assets.h"
#include "utils/media/CleaningUtils.h"
#include "utils/base/InitGame.h"
#include "utils/media/TextureManager.h"

namespace {

// The picture is drawn by the lambda, not here, so colour and size are captured by value and stay
// valid after this helper has returned.
AssetClass solidBitmap(const std::string& key, std::uint32_t argb, int w = 8, int h = 8) {
    return AssetClass::ofBitmap(key, [argb, w, h] {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, argb);
        return std::make_shared<Bitmap>(s);
    });
}

// A vector clip whose own bounds run from (-20, -30) to (40, 50), filled red.
AssetClass boundedClip() {
    return AssetClass::ofVector("clip", [] {
        return VectorPicture::fromSvg(
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="-20 -30 60 80"><rect x="-20" y="-30" width="60" height="80" fill="#FF0000"/></svg>)");
    });
}

class TextureManagerTest : public ::testing::Test {
protected:
    // The engine is built in the initialiser list, before the fixture body runs, so its options
    // come from a static function that needs no finished object.
    TextureManagerTest() : engine(options()) {}
    static eng::AppOptions options() {
        eng::AppOptions o;
        o.headless = true;
        return o;
    }
    void SetUp() override { ASSERT_TRUE(engine.init()); }
    // The hook outlives the fixture and may hold a camera through its capture. TearDown runs
    // before the engine member is destroyed, so the camera is let go while the engine still
    // exists.
    void TearDown() override { CleaningUtils::interfaceCamera = nullptr; }
    eng::TextureRegistry& reg() { return engine.textures(); }
    eng::Engine engine;
};

}  // namespace

TEST_F(TextureManagerTest, ATextureMadeTwiceIsSharedAndFreedOnce) {
    auto a = TextureManager::getTextureFromBitmapData("pic", solidBitmap("x", 0xFF00FF00u), true);
    // The id alone is the key: another picture and another permanent flag under "pic" still give
    // the first texture.
    auto b = TextureManager::getTextureFromBitmapData("pic", solidBitmap("y", 0xFFFF0000u), false);
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(b->permanent());  // the first request decides
    // An empty picture is enough here, since a known id is answered from the registry.
    EXPECT_EQ(TextureManager::getTextureFromClass("pic", AssetClass()), a);

    auto s1 = eng::Sprite::create(TextureManager::getTextureFromClass("plain", solidBitmap("p", 0xFF0000FFu)));
    auto s2 = eng::Sprite::create(TextureManager::getTextureFromClass("plain", solidBitmap("p", 0xFF0000FFu)));
    EXPECT_EQ(s1->texture(), s2->texture());
    // This extra pointer keeps the object alive after the registry has dropped it, so its disposed
    // state can still be read.
    eng::TexturePtr plain = s1->texture();
    engine.root()->addChild(s1);
    // The result is assigned back so that the caller's variable no longer points at the removed
    // sprite. The texture goes with it, although s2 was made from the same one.
    s1 = CleaningUtils::removeNodeAndDispose(s1);
    EXPECT_FALSE(s1);
    EXPECT_FALSE(reg().has("plain"));
    EXPECT_TRUE(plain->disposed());
    // Taking the second sprite down again frees nothing more and does no harm.
    s2 = CleaningUtils::removeNodeAndDispose(s2);
    EXPECT_FALSE(s2);
    EXPECT_EQ(CleaningUtils::removeNodeAndDispose(eng::SpritePtr()), nullptr);
    // The id is free: the next request makes it again.
    auto again = TextureManager::getTextureFromClass("plain", solidBitmap("p", 0xFF0000FFu));
    ASSERT_TRUE(again);
    // The old texture is still held by the test, so its address can't be reused and a different
    // pointer proves a new object.
    EXPECT_NE(again, plain);
}

TEST_F(TextureManagerTest, VectorClipsGetAFivePixelMarginAndSpritesNone) {
    auto t = TextureManager::getTextureFromClass("clipmargin", boundedClip());
    ASSERT_TRUE(t);
    // The bounds are 60 by 80, and five pixels on each side make 70 by 90.
    EXPECT_EQ(t->width(), 70);
    EXPECT_EQ(t->height(), 90);
    // The clip's corner (-20, -30) lands at (5, 5), the first red pixel; the shift by 24 below
    // leaves only the alpha, which is 0 in the margin.
    EXPECT_EQ(zvtools::pixelAt(t->surface(), 5, 5), 0xFFFF0000u);
    EXPECT_EQ(zvtools::pixelAt(t->surface(), 4, 4) >> 24, 0u);
    // The last red pixel is at 5 + 60 - 1 = 64 across and 5 + 80 - 1 = 84 down.
    EXPECT_EQ(zvtools::pixelAt(t->surface(), 64, 84), 0xFFFF0000u);
    EXPECT_EQ(zvtools::pixelAt(t->surface(), 65, 85) >> 24, 0u);

    auto s = TextureManager::getTextureFromSprite("clipsprite", boundedClip());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->width(), 60);
    EXPECT_EQ(s->height(), 80);
    EXPECT_EQ(zvtools::pixelAt(s->surface(), 0, 0), 0xFFFF0000u);

    // The packed coin is a vector picture: drawn with the margin.
    auto coin = TextureManager::getTextureFromClass("icon_coin", Assets::getPicture("icon_coin"));
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->width(), 58);
    // With an unknown id and an empty picture there is nothing to draw, and the result is an empty
    // pointer.
    EXPECT_FALSE(TextureManager::getTextureFromClass("nothing", AssetClass()));
}

TEST_F(TextureManagerTest, SweepKeepsPermanentKeptAtlasesAndWhatLiveNodesShow) {
    // None of these is asked for as permanent. The first three survive the sweep by their ids,
    // "shown" survives through its sprite, and the two plain ones are left to be freed.
    for (const char* id : {"icon_dollar", "icon_coin", "stats_internal", "plain1", "plain2", "shown"})
        TextureManager::getTextureFromBitmapData(id, solidBitmap(id, 0xFF808080u));
    TextureManager::getTextureFromBitmapData("forever", solidBitmap("f", 0xFF808080u), true);
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    eng::FrameDesc fd;
    fd.name = "f0";
    fd.rect = {0, 0, 8, 8};
    // The frame is registered beside its sheet as "sheet_f0": atlas id, underscore, frame name.
    reg().createAtlas("sheet", sheet, {fd});
    auto live = eng::Sprite::create(reg().get("shown"));
    engine.root()->addChild(live);
    engine.render();  // uploads what is drawn

    auto text = AssetCreator::CreateCenteredFlashTextWhiteGlow(0, 0, 2, engine.root(), 300, "Hello", 20);
    eng::TexturePtr textTexture = text->texture();
    ASSERT_TRUE(textTexture);
    // Asks for the SDL texture of each registered id, so swept and kept textures enter the sweep
    // alike in that respect.
    for (const auto& id : reg().ids())
        if (auto t = reg().get(id)) t->sdlTexture(engine.renderer());

    // Capturing starts only now, so a line with "forever" comes from the sweep and not from the
    // set-up.
    eng::TraceCapture trace;
    auto freed = TextureManager::sweep();
    // A set drops the order of the returned ids, which the test doesn't rely on; the comparison is
    // still exact, so any further freed id would fail it.
    std::set<std::string> gone(freed.begin(), freed.end());
    EXPECT_EQ(gone, (std::set<std::string>{"plain1", "plain2"}));
    EXPECT_TRUE(trace.contains("forever"));
    for (const char* id : {"icon_dollar", "icon_coin", "stats_internal", "forever", "shown", "sheet", "sheet_f0"})
        EXPECT_TRUE(reg().has(id)) << id;
    // A live vector text keeps its texture; once taken down, it is gone.
    EXPECT_FALSE(textTexture->disposed());
    text = CleaningUtils::removeNodeAndDisposeFlashText(text);
    EXPECT_TRUE(textTexture->disposed());
    EXPECT_FALSE(reg().has(textTexture->id()));
    // A freed plain id is made again from its picture.
    EXPECT_TRUE(TextureManager::getTextureFromBitmapData("plain1", solidBitmap("p", 0xFF808080u)));
}

TEST_F(TextureManagerTest, SharedIconsSurviveTheirSpritesCleanUp) {
    auto close = TextureManager::getTextureFromBitmapData("interface_close", Assets::getPicture("interface_close"), true);
    ASSERT_TRUE(close);
    auto sprite = eng::Sprite::create(close);
    engine.root()->addChild(sprite);
    int taps = 0;
    sprite->onTap().add(this, "t", [&](const eng::TouchEvent&) { ++taps; });
    sprite->userData["sprite"] = eng::Value(1.0);
    // A second pointer to the same sprite plays the caller's field: it is emptied, while "sprite"
    // stays for the checks below.
    eng::SpritePtr field = sprite;
    field = CleaningUtils::removeNodeAndDispose(field);
    EXPECT_FALSE(field);
    EXPECT_FALSE(sprite->parent());
    EXPECT_FALSE(sprite->onTap().size() > 0);
    EXPECT_FALSE(sprite->userData.has("sprite"));
    EXPECT_TRUE(reg().has("interface_close"));
    // On a permanent texture the sprite is only stripped of parent, listeners and user data, not
    // disposed, which is why it can be shown again.
    EXPECT_FALSE(sprite->disposed());
    EXPECT_EQ(sprite->texture(), close);
    engine.root()->addChild(sprite);  // the owner shows it again
    EXPECT_TRUE(sprite->onStage());

    // Without texture deletion the texture stays whatever it is.
    auto other = eng::Sprite::create(TextureManager::getTextureFromBitmapData("plainkeep", solidBitmap("k", 0xFF010203u)));
    // False spares the texture, but the sprite itself is still disposed.
    CleaningUtils::removeNodeAndDispose(other, false);
    EXPECT_TRUE(other->disposed());
    EXPECT_TRUE(reg().has("plainkeep"));
}

TEST_F(TextureManagerTest, ClipCleanUpFreesItsAtlasAndFrames) {
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 32, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    std::vector<eng::FrameDesc> frames(2);
    frames[0].name = "a";
    frames[0].rect = {0, 0, 16, 16};
    frames[1].name = "b";
    frames[1].rect = {16, 0, 16, 16};
    auto atlas = reg().createAtlas("fxclip", sheet, frames);
    auto clip = eng::FrameClip::create();
    clip->setFrames(atlas->frames());
    // The id ties the clip to its sheet; the clean-up is expected to free the sheet and both frame
    // ids along with the clip.
    clip->setAtlasId("fxclip");
    bool called = false;
    clip->setFrameCallback([&](int) { called = true; });
    engine.root()->addChild(clip);
    clip = CleaningUtils::removeNodeAndDisposeMovieClip(clip);
    EXPECT_FALSE(clip);
    for (const char* id : {"fxclip", "fxclip_a", "fxclip_b"}) EXPECT_FALSE(reg().has(id)) << id;
    EXPECT_EQ(CleaningUtils::removeNodeAndDisposeMovieClip(nullptr), nullptr);
    // Taking the clip down must not run its frame callback.
    EXPECT_FALSE(called);
}

TEST_F(TextureManagerTest, TheInterfaceCameraIsRefused) {
    auto ui = eng::Camera::create(2, 1);
    auto other = eng::Camera::create(1, 1);
    engine.root()->addChild(ui);
    engine.root()->addChild(other);
    // The lambda holds the camera by value, so the static hook shares its ownership until
    // TearDown.
    CleaningUtils::interfaceCamera = [ui] { return ui; };
    eng::TraceCapture trace;
    // Even a refusal returns an empty pointer: the caller's field is cleared while the camera
    // stays on stage.
    EXPECT_EQ(CleaningUtils::removeNodeAndDisposeCamera(ui), nullptr);
    EXPECT_TRUE(trace.contains("Removing Interface Camera!"));
    EXPECT_TRUE(ui->onStage());
    EXPECT_EQ(CleaningUtils::removeNodeAndDisposeCamera(other), nullptr);
    EXPECT_FALSE(other->parent());
    EXPECT_EQ(CleaningUtils::removeNodeAndDisposeCamera(nullptr), nullptr);
    EXPECT_EQ(CleaningUtils::removeNodeAndDisposeText(nullptr), nullptr);
    EXPECT_EQ(CleaningUtils::removeNodeAndDisposeFlashText(nullptr), nullptr);
}
