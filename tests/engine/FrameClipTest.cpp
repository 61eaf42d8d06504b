/*
 * Tests a frame clip's clock by feeding it milliseconds, first straight through advance and then
 * through Scene::update from a stage root. The frame numbers collected by the callback show which
 * changes are reported, while currentFrame shows where the clip stands. The textures only fill the
 * frame list; no pixels are read.
 */
#include <gtest/gtest.h>

#include "engine/gfx/TextureRegistry.h"
#include "engine/scene/FrameClip.h"
#include "engine/scene/Scene.h"

using namespace eng;

namespace {
std::vector<TexturePtr> frames(TextureRegistry& reg, int n) {
    std::vector<TexturePtr> out;
    for (int i = 0; i < n; ++i) out.push_back(reg.createSolid("f" + std::to_string(i), 2, 2, 0xFFFFFFFF));
    return out;
}
}  // namespace

TEST(FrameClip, ClockReportsOnlyChangedFramesAndCarriesTheRemainder) {
    TextureRegistry reg;
    auto clip = FrameClip::create();
    clip->setFrames(frames(reg, 4));
    clip->setFrameRate(10);  // 100 ms a frame
    std::vector<int> reported;
    clip->setFrameCallback([&](int f) { reported.push_back(f); });
    EXPECT_EQ(clip->currentFrame(), 0);
    clip->advance(99);
    EXPECT_TRUE(reported.empty());
    clip->advance(2);  // 101: one period
    clip->advance(250);  // 351: frame 3; frame 2 passed over
    EXPECT_EQ(reported, (std::vector<int>{1, 3}));
    clip->advance(50);  // 401: wraps to 0, reported
    EXPECT_EQ(reported.back(), 0);
    // The clip stands at frame 0 with 1 ms carried over. Looping, 1000 ms more would be ten
    // periods and end on frame 2, so frame 3 shows that it held.
    clip->setLoop(false);
    clip->advance(1000);  // holds the last frame
    EXPECT_EQ(clip->currentFrame(), 3);
    std::size_t n = reported.size();
    clip->advance(1000);
    EXPECT_EQ(reported.size(), n);  // no change, no report
    clip->gotoAndStop(1);
    clip->advance(1000);
    EXPECT_EQ(clip->currentFrame(), 1);
}

TEST(FrameClip, RunsOnlyOnTheStageAndMayRemoveItselfInItsCallback) {
    TextureRegistry reg;
    auto root = Node::create();
    root->markAsStageRoot();
    auto clip = FrameClip::create();
    clip->setFrames(frames(reg, 3));
    clip->setFrameRate(10);
    int calls = 0;
    // The clip keeps its callback, so a strong reference captured there would keep the clip alive
    // for good.
    std::weak_ptr<Node> weak = clip;
    clip->setFrameCallback([&](int) {
        ++calls;
        if (auto c = weak.lock()) c->dispose();  // takes itself down
    });
    Scene::update(root, 500);  // not on the stage: stands still
    EXPECT_EQ(clip->currentFrame(), 0);
    root->addChild(clip);
    // From here the tree is the clip's only lasting owner.
    clip.reset();
    Scene::update(root, 100);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(root->numChildren(), 0u);
    EXPECT_TRUE(weak.expired());
}
