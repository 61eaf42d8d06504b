/*
 * Tests the node tree, hit testing through cameras and the routing of touches, all without a
 * renderer. Device points go in, and each camera maps them to the stage before the nodes are
 * tried. With a 960x640 device and a camera at the origin with zoom 1, device point (480, 320) is
 * the root's (0, 0), so the other points are written as offsets from it. Touch tests go through
 * the router, which keeps the state of the one active touch between Began and Ended, so their
 * calls must come in that order.
 */
#include <gtest/gtest.h>

#include "engine/gfx/TextureRegistry.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace eng;

namespace {

// A stage root with a 960x640 device and sprites over a texture of 10x10 pixels.
struct SceneFixture : ::testing::Test {
    TextureRegistry textures;  // no renderer: hit tests need no pixels
    NodePtr root = Node::create();
    TouchRouter router;
    TexturePtr tex;

    void SetUp() override {
        root->markAsStageRoot();
        tex = textures.createSolid("t10", 10, 10, 0xFFFFFFFF);
        router.setRoot(root);
        router.setDeviceSize(960, 640);
    }
    SpritePtr sprite(double x, double y, std::uint32_t group = 0, const NodePtr& parent = nullptr) {
        // Each sprite is centred on its position and reaches 5 units to either side, which decides
        // the hits and misses below.
        auto s = Sprite::create(tex);
        s->x = x;
        s->y = y;
        s->cameraGroup = group;
        // Set here because a node that is not touchable is passed over by the hit test.
        s->touchable = true;
        (parent ? parent : root)->addChild(s);
        return s;
    }
    CameraPtr camera(std::uint32_t mask, double zoom = 1, double x = 0, double y = 0) {
        auto c = Camera::create(mask, zoom);
        c->x = x;
        c->y = y;
        root->addChild(c);
        return c;
    }
    NodePtr hitAt(double dx, double dy) { return Scene::hitTest(root, 960, 640, dx, dy).node; }
};

}  // namespace

TEST_F(SceneFixture, NoCameraNoHit) {
    // Even a touchable sprite in the middle is not found, since only a camera can map the device
    // point to the stage.
    sprite(0, 0);
    EXPECT_EQ(hitAt(480, 320), nullptr);
}

TEST_F(SceneFixture, MaskSharesABitOrGroupZero) {
    camera(1);
    auto s = sprite(0, 0, 2);
    EXPECT_EQ(hitAt(480, 320), nullptr);
    // Group 3 has bits 1 and 2, so it shares bit 1 with the camera's mask; group 2 shares none.
    s->cameraGroup = 3;
    EXPECT_EQ(hitAt(480, 320), s);
    s->cameraGroup = 0;
    EXPECT_EQ(hitAt(480, 320), s);
    // A group-0 child of a group-2 parent is seen only by cameras that see its parent.
    auto parent = Node::create();
    parent->cameraGroup = 2;
    root->addChild(parent);
    auto child = sprite(100, 0, 0, parent);
    EXPECT_EQ(hitAt(580, 320), nullptr);
    // The new camera sees the parent's group 2, and through it the child whose own group is 0.
    camera(2);
    EXPECT_EQ(hitAt(580, 320), child);
}

TEST_F(SceneFixture, ZoomAndPositionMapDevicePixelsToTheStage) {
    camera(1, 2.0, 100, 50);
    auto s = sprite(100, 50, 1);
    // The offset of 8 device pixels is 4 units at zoom 2, which added to the camera's x of 100
    // gives 104, inside the sprite's 95 to 105.
    SceneHit h = Scene::hitTest(root, 960, 640, 480 + 8, 320);
    EXPECT_EQ(h.node, s);
    EXPECT_DOUBLE_EQ(h.stage.x, 104);
    EXPECT_EQ(hitAt(480 + 12, 320), nullptr);  // 6 units right: outside the 10-unit sprite
}

TEST_F(SceneFixture, TopmostHitWinsAndTouchOffFallsThrough) {
    camera(0xFF);
    auto back = sprite(0, 0);
    auto front = sprite(2, 0);
    // Stage x is 1 here, which both sprites cover: the back one from -5 to 5, the front one from
    // -3 to 7. The sprite added later wins.
    EXPECT_EQ(hitAt(481, 320), front);
    front->alpha = 0;  // invisible but still touchable
    EXPECT_EQ(hitAt(481, 320), front);
    front->touchable = false;
    EXPECT_EQ(hitAt(481, 320), back);
    front->touchable = true;
    front->visible = false;
    EXPECT_EQ(hitAt(481, 320), back);
    // A later camera is on top of an earlier one.
    back->cameraGroup = 1;
    auto other = Node::create();
    other->cameraGroup = 4;
    root->addChild(other);
    auto onTop = sprite(0, 0, 0, other);
    // Index 0 puts this branch below the back sprite for the first camera, which sees both. The
    // camera added next sees only group 4, and its hit is preferred because it is tried first.
    root->setChildIndex(other.get(), 0);  // drawn first within a camera...
    camera(4);                             // ...but its own camera is drawn last
    EXPECT_EQ(hitAt(480, 320), onTop);
}

TEST_F(SceneFixture, TouchBubblesToEachParentOnceCarryingTheNodeHit) {
    camera(1);
    auto grand = Node::create();
    auto parent = Node::create();
    root->addChild(grand);
    grand->addChild(parent);
    parent->x = 50;
    auto target = sprite(10, 0, 1, parent);
    struct Seen {
        Node* dispatcher;
        Node* target;
        double localX;
    };
    std::vector<Seen> seen;
    // Handlers are added from the outermost node inwards, the reverse of the order expected below,
    // so the order seen must come from the tree and not from registration.
    for (Node* n : {grand.get(), parent.get(), static_cast<Node*>(target.get())}) {
        n->onTouchBegan().add(n, "t", [&](const TouchEvent& e) { seen.push_back({e.dispatcher, e.target.get(), e.localX}); });
    }
    // The point lies 63 units right of the origin. The target stands at 50 + 10 = 60, so it sees
    // 3, its parent at 50 sees 13, and the grandparent at 0 sees 63.
    router.handle(TouchPhase::Began, 480 + 63, 320);
    // Stops the test unless there are three records, since the lines below index them.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].dispatcher, target.get());
    EXPECT_EQ(seen[1].dispatcher, parent.get());
    EXPECT_EQ(seen[2].dispatcher, grand.get());
    for (auto& s : seen) EXPECT_EQ(s.target, target.get());
    // Each dispatcher gets the point in its own coordinates.
    EXPECT_DOUBLE_EQ(seen[0].localX, 3);
    EXPECT_DOUBLE_EQ(seen[1].localX, 13);
    EXPECT_DOUBLE_EQ(seen[2].localX, 63);
}

TEST_F(SceneFixture, NodeRemovedDuringDispatchLivesUntilItEnds) {
    camera(1);
    auto parent = Node::create();
    root->addChild(parent);
    auto target = sprite(0, 0, 1, parent);
    std::weak_ptr<Node> weak = target;
    bool parentHeard = false, targetAliveForParent = false;
    target->onTouchBegan().add(target.get(), "rm", [&](const TouchEvent&) {
        // Taking the target out of the tree in its own handler must not cut the bubbling short:
        // the parent still hears the touch, so its path can't be looked up from the target's
        // parent afterwards.
        parent->removeChild(weak.lock().get());
        // With the tree's reference gone too, only the dispatch keeps the node alive, and with it
        // the handler that is still running.
        target.reset();  // the last outside reference
    });
    parent->onTouchBegan().add(parent.get(), "p", [&](const TouchEvent& e) {
        parentHeard = true;
        targetAliveForParent = !weak.expired() && e.target.get() != nullptr;
    });
    router.handle(TouchPhase::Began, 480, 320);
    EXPECT_TRUE(parentHeard);
    EXPECT_TRUE(targetAliveForParent);
    router.handle(TouchPhase::Ended, 480, 320);
    // The touch is over and nothing may still hold the node; a reference kept by the router would
    // show up here as a leak.
    EXPECT_TRUE(weak.expired());
}

TEST_F(SceneFixture, TapNeedsBeginAndEndOnTheNodeAndOneTouchAtATime) {
    camera(1);
    auto box = Node::create();
    root->addChild(box);
    auto a = sprite(0, 0, 1, box);
    auto b = sprite(100, 0, 1, box);
    // Both sprites sit in one box, so the counts tell a tap on a sprite from a tap on their common
    // parent.
    int tapA = 0, tapB = 0, tapBox = 0, began = 0, outA = 0, overB = 0;
    a->onTap().add(nullptr, "", [&](const TouchEvent&) { ++tapA; });
    b->onTap().add(nullptr, "", [&](const TouchEvent&) { ++tapB; });
    box->onTap().add(nullptr, "", [&](const TouchEvent&) { ++tapBox; });
    box->onTouchBegan().add(nullptr, "", [&](const TouchEvent&) { ++began; });
    a->onTouchOut().add(nullptr, "", [&](const TouchEvent&) { ++outA; });
    b->onTouchOver().add(nullptr, "", [&](const TouchEvent&) { ++overB; });

    router.handle(TouchPhase::Began, 480, 320);
    router.handle(TouchPhase::Began, 580, 320);  // a second touch while one is down: ignored
    EXPECT_EQ(began, 1);
    // Had the second Began replaced the first, this touch would have begun on b and a would get no
    // tap.
    router.handle(TouchPhase::Ended, 480, 320);
    EXPECT_EQ(tapA, 1);
    EXPECT_EQ(tapBox, 1);
    EXPECT_EQ(outA, 1);  // lifting the finger leaves the node

    router.handle(TouchPhase::Began, 480, 320);
    // Moving from a to b sends an out to the one and an over to the other while the touch stays
    // down.
    router.handle(TouchPhase::Moved, 580, 320);
    EXPECT_EQ(outA, 2);
    EXPECT_EQ(overB, 1);
    router.handle(TouchPhase::Ended, 580, 320);
    EXPECT_EQ(tapA, 1);    // ended elsewhere
    EXPECT_EQ(tapB, 0);    // began elsewhere
    EXPECT_EQ(tapBox, 2);  // both within the box
}

TEST_F(SceneFixture, StageTouchHearsEveryTouchEvenOverNothing) {
    camera(1);
    int stage = 0;
    // Starts as a real node, so the null found below can only have been written by the handler.
    NodePtr lastTarget = root;
    router.onStageTouch().add(nullptr, "", [&](const TouchEvent& e) {
        ++stage;
        lastTarget = e.target;
    });
    router.handle(TouchPhase::Began, 10, 10);
    EXPECT_EQ(stage, 1);
    EXPECT_EQ(lastTarget, nullptr);
}

TEST(Node, TreeOperationsAndTransforms) {
    auto a = Node::create(), b = Node::create(), c = Node::create();
    EXPECT_TRUE(a->addChild(b));
    EXPECT_TRUE(b->addChild(c));
    // a is already an ancestor of c; accepting it would close a ring of owners and leave walks up
    // the tree without an end.
    EXPECT_FALSE(c->addChild(a));  // no cycles
    EXPECT_FALSE(c->addChild(c));
    a->x = 10;
    a->scaleX = 2;
    b->rotation = 3.14159265358979323846 / 2;
    c->x = 5;
    // The quarter turn of b takes c's (5, 0) to (0, 5). Then a doubles x, which is 0, and adds 10,
    // giving (10, 5).
    Point p = c->localToWorld(0, 0);
    EXPECT_NEAR(p.x, 10, 1e-9);
    EXPECT_NEAR(p.y, 5, 1e-9);
    Point back = c->worldToLocal(p.x, p.y);
    EXPECT_NEAR(back.x, 0, 1e-9);
    b->pivotX = 1;
    EXPECT_NEAR(b->localToWorld(1, 0).x, 10, 1e-9);  // the pivot sits at the node's position
    auto d = Node::create();
    a->addChild(d);
    a->addChildAt(c, 0);  // moves c from b to a, in front
    EXPECT_EQ(c->parent(), a.get());
    EXPECT_EQ(b->numChildren(), 0u);
    EXPECT_EQ(a->childIndex(c.get()), 0);
    a->dispose();
    EXPECT_EQ(a->numChildren(), 0u);
    // Disposing a node disposes its children as well. The test's own reference keeps c alive, so
    // its state can still be read.
    EXPECT_TRUE(c->disposed());
    a->dispose();  // twice does no harm
}
