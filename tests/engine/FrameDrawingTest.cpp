// Which frames the loop draws, and what a fixed-step frame waits for.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/app/Engine.h"
#include "tests/support/HeadlessOptions.h"
#include "engine/core/MainQueue.h"
#include "engine/scene/Camera.h"
#include "engine/scene/FrameClip.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TileLayer.h"
#include "engine/storage/StorageThread.h"
#include "engine/text/VectorText.h"

using namespace eng;

namespace {


// The pixel at (x, y) of the frame drawn now (0xAARRGGBB).
std::uint32_t framePixel(Engine& e, int x, int y) {
    std::uint32_t px = 0;
    SDL_Rect r{x, y, 1, 1};
    // The format yields one native 32-bit value, and the pitch of 4 is the byte length of the
    // one-pixel row. SDL wants the read after drawing and before the frame is presented, so
    // callers do it inside afterDraw.
    SDL_RenderReadPixels(e.renderer(), &r, SDL_PIXELFORMAT_ARGB8888, &px, 4);
    return px;
}

}  // namespace

TEST(FrameDrawing, AHeadlessRunDrawsOnlyTheFramesWhosePictureIsRead) {
    Engine e(headlessOptions());
    ASSERT_TRUE(e.init());
    EXPECT_EQ(e.drawPolicy(), DrawPolicy::WhenRead);
    e.root()->addChild(Camera::create(1));
    auto sprite = Sprite::create(e.textures().createSolid("red", 8, 8, 0xFFFF0000));
    // Group 1 shares a bit with the camera's mask of 1; otherwise the camera would not show the
    // sprite and the pixel read below would not be red.
    sprite->cameraGroup = 1;
    e.root()->addChild(sprite);
    int pre = 0, post = 0;
    e.onPreRender().add(nullptr, "", [&] { ++pre; });
    e.onPostRender().add(nullptr, "", [&] { ++post; });
    for (int i = 0; i < 3; ++i) e.runFrame();
    EXPECT_EQ(e.framesDrawn(), 0u);
    // The render signals are the frame's, drawn or not.
    EXPECT_EQ(pre, 3);
    EXPECT_EQ(post, 3);

    std::uint32_t seen = 0;
    // Asking for the drawn picture is what makes the next frame draw under WhenRead. The request
    // serves one frame: the runFrame after it draws nothing and the count stays at 1.
    e.afterDraw([&] { seen = framePixel(e, 24, 16); });
    e.runFrame();
    EXPECT_TRUE(e.frameDrawn());
    EXPECT_EQ(e.framesDrawn(), 1u);
    EXPECT_EQ(seen, 0xFFFF0000u);
    e.runFrame();
    EXPECT_FALSE(e.frameDrawn());
    EXPECT_EQ(e.framesDrawn(), 1u);
}

TEST(FrameDrawing, AFixedStepFrameTakesEveryStorageAnswerAskedForBeforeIt) {
    Engine e(headlessOptions());
    ASSERT_TRUE(e.init());
    // Empties the shared queue first, so that nothing left in it runs during the frame under test.
    MainQueue::instance().drainAll();
    bool answered = false;
    // However slow the storage thread is, the answer comes in the next frame.
    StorageThread::instance().post([&] {
        // The delay makes sure the answer is not yet queued when runFrame starts. The frame has to
        // wait for the storage thread and then run what that thread posted, both within one call.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        MainQueue::instance().post([&] { answered = true; });
    });
    e.runFrame();
    EXPECT_TRUE(answered);
}

namespace {

// A headless engine drawing by the window's rule, with a camera, a sprite, a tile layer, a text
// and a frame clip on stage; the first frame (always drawn) is behind it.
struct StillScene {
    Engine e{headlessOptions()};
    SpritePtr sprite;
    TileLayerPtr tiles;
    VectorTextPtr text;
    FrameClipPtr clip;
    TexturePtr red, blue;
    double tweened = 0;  // a value only a tween moves
    StillScene() {
        EXPECT_TRUE(e.init());
        // A headless engine starts with WhenRead, which would leave every change below undrawn, so
        // the policy is set before the first frame.
        e.setDrawPolicy(DrawPolicy::OnChange);
        red = e.textures().createSolid("red", 4, 4, 0xFFFF0000);
        blue = e.textures().createSolid("blue", 4, 4, 0xFF0000FF);
        e.root()->addChild(Camera::create(1));
        sprite = Sprite::create(red);
        tiles = TileLayer::create();
        tiles->setGrid(2, 2, 4, 4);
        text = VectorText::create();
        text->setText("a");
        clip = FrameClip::create();
        clip->setFrames({red, blue});
        // A rate of 0 keeps the clip on its frame; a running clip would change the picture by
        // itself and the scene would not be still.
        clip->setFrameRate(0);
        // With the camera added first, the root's children are camera 0, sprite 1, tiles 2, text 3
        // and clip 4. The reordering case relies on this when it moves the sprite to index 4.
        for (NodePtr n : std::initializer_list<NodePtr>{sprite, tiles, text, clip}) {
            n->cameraGroup = 1;
            e.root()->addChild(n);
        }
        e.runFrame();
        EXPECT_TRUE(e.frameDrawn());
    }
    // Frames drawn of the next n.
    std::uint64_t drawnOf(int n) {
        // Counts by the difference, because framesDrawn runs on from the engine's start and
        // already includes the constructor's frame.
        std::uint64_t before = e.framesDrawn();
        for (int i = 0; i < n; ++i) e.runFrame();
        return e.framesDrawn() - before;
    }
};

}  // namespace

TEST(DrawOnChange, AStillSceneDrawsNothing) {
    StillScene s;
    EXPECT_EQ(s.drawnOf(30), 0u);
    // Invisible and transparent nodes may change at will.
    auto hidden = Sprite::create(s.red);
    hidden->visible = false;
    s.e.root()->addChild(hidden);
    // Adding a node changes the tree and costs one frame even though the node is invisible. That
    // frame must be used up here, or it would be counted among the five below.
    EXPECT_EQ(s.drawnOf(1), 1u);  // a node added
    hidden->x = 50;
    hidden->setTexture(s.blue);
    EXPECT_EQ(s.drawnOf(5), 0u);
}

TEST(DrawOnChange, EachKindOfChangeDrawsTheNextFrameOnly) {
    struct Case {
        const char* what;
        std::function<void(StillScene&)> change;
    };
    // Each change acts on a fresh scene. The tween case moves a plain double that no node shows,
    // so the tween's step itself has to count as a change; likewise input draws a frame although
    // nothing here listens to it.
    const std::vector<Case> cases = {
        {"node moved", [](StillScene& s) { s.sprite->x += 1; }},
        {"node scaled", [](StillScene& s) { s.sprite->scaleY = 2; }},
        {"node faded", [](StillScene& s) { s.sprite->alpha = 0.5; }},
        {"node tinted", [](StillScene& s) { s.clip->red = 2; }},
        {"node hidden", [](StillScene& s) { s.tiles->visible = false; }},
        {"node added", [](StillScene& s) { s.e.root()->addChild(Sprite::create(s.blue)); }},
        {"node removed", [](StillScene& s) { s.sprite->removeFromParent(); }},
        {"children reordered", [](StillScene& s) { s.e.root()->setChildIndex(s.sprite.get(), 4); }},
        {"texture swapped", [](StillScene& s) { s.sprite->setTexture(s.blue); }},
        {"tile set", [](StillScene& s) { s.tiles->setTile(1, s.blue); }},
        {"text set", [](StillScene& s) { s.text->setText("b"); }},
        {"clip frame shown", [](StillScene& s) { s.clip->gotoAndStop(1); }},
        {"camera moved", [](StillScene& s) { Scene::cameras(s.e.root())[0]->x = 3; }},
        {"tween step", [](StillScene& s) { s.e.tweens().to(&s, 1, {prop("v", s.tweened, 1)}); }},
        {"touch", [](StillScene& s) { s.e.injectTouch(TouchPhase::Began, 1, 1); }},
        {"key", [](StillScene& s) { s.e.injectKey(SDLK_a); }},
        {"text typed", [](StillScene& s) { s.e.injectText("x"); }},
        {"asked", [](StillScene& s) { s.e.requestRedraw(); }},
    };
    for (const auto& c : cases) {
        // Built anew for each case, so a change left by one case can't draw a frame in the next.
        StillScene s;
        c.change(s);
        EXPECT_EQ(s.drawnOf(1), 1u) << c.what;
        // The tween lasts 1 second, far longer than three frames, so the stillness check below
        // would not hold for it.
        if (std::string(c.what) == "tween step") continue;  // it moves on for a second
        EXPECT_EQ(s.drawnOf(3), 0u) << c.what << ": still again afterwards";
    }
}

TEST(DrawOnChange, ARunningTweenDrawsEveryFrameUntilItEnds) {
    StillScene s;
    // Six steps of 16 ms make 96 ms, short of the 100 ms asked for, so the seventh step, at 112
    // ms, is the one that ends the tween.
    s.e.tweens().to(s.sprite.get(), 0.1, {prop("x", s.sprite->x, 10)});
    EXPECT_EQ(s.drawnOf(6), 6u);  // 16 ms steps: over after the seventh
    // Uses up the seventh step and one spare frame, so the count below starts after the tween's
    // last change.
    s.drawnOf(2);
    EXPECT_EQ(s.drawnOf(5), 0u);
}

TEST(DrawOnChange, AShotAlwaysDraws) {
    StillScene s;
    // Nothing in the scene changes, so under OnChange and WhenRead the pending afterDraw call is
    // the only reason for the frame to be drawn.
    for (DrawPolicy p : {DrawPolicy::OnChange, DrawPolicy::WhenRead, DrawPolicy::Always}) {
        s.e.setDrawPolicy(p);
        // Declared inside the loop so each policy must run its own hook; a flag left true by the
        // policy before would hide a missed one.
        bool shot = false;
        s.e.afterDraw([&] { shot = true; });
        s.e.runFrame();
        EXPECT_TRUE(s.e.frameDrawn());
        EXPECT_TRUE(shot);
    }
}

// The telling word may stand anywhere in the name, as softpipe does at the end of the second one.
// LLVM alone decides nothing, since a hardware driver's name in the list contains it too.
TEST(RendererChoice, SoftwareRasterisersAreKnownByTheirGlName) {
    struct Case {
        const char* name;
        bool software;
    };
    for (const Case& c : std::vector<Case>{{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
                                           {"Gallium 0.4 on softpipe", true},
                                           {"Software Rasterizer (swrast)", true},
                                           {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                                           {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", false},
                                           {"", false}})
        EXPECT_EQ(isSoftwareRasteriser(c.name), c.software) << c.name;
}
