#include <gtest/gtest.h>

#include "engine/app/LayoutCheck.h"
#include "engine/gfx/TextureRegistry.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Sprite.h"

using namespace eng;

namespace {

// A 960x640 device seen by one camera at zoom 1 centred on the root's origin: root (0, 0) is the
// device's (480, 320).
struct LayoutFixture : ::testing::Test {
    TextureRegistry textures;
    NodePtr root = Node::create();

    void SetUp() override {
        root->markAsStageRoot();
        root->addChild(Camera::create(0xFFFFFFFFu, 1));
    }
    SpritePtr picture(const std::string& id, int w, int h, double x, double y, const NodePtr& parent = nullptr) {
        TexturePtr t = textures.has(id) ? textures.get(id) : textures.createSolid(id, w, h, 0xFFFFFFFF);
        auto s = Sprite::create(t);
        s->setPosition(x, y);
        (parent ? parent : root)->addChild(s);
        return s;
    }
    static void button(const SpritePtr& s) {
        s->touchable = true;
        s->onTap().add(nullptr, "tap", [](const TouchEvent&) {});
    }
    std::vector<std::string> findings() {
        std::vector<std::string> out;
        for (auto& f : checkLayout(root, 960, 640)) out.push_back(f.text());
        return out;
    }
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(LayoutFixture, APictureOverItsPanelsEdgeOrPastTheScreenIsNamedWithHowFar) {
    auto panel = picture("panel", 200, 100, 0, 0);
    picture("badge", 20, 20, 100, 0, panel);     // half over the panel's right edge
    picture("apart", 20, 20, 0, 200, panel);     // wholly below the panel: a part of its own
    picture("inside", 20, 20, 0, 0, panel);
    picture("edge", 40, 40, 470, 0);             // 10 past the screen's right edge
    picture("gone", 40, 40, 2000, 0);            // wholly off the screen: not seen
    EXPECT_EQ(findings(), (Lines{"outside-panel: picture badge | picture panel (right 10)",
                                 "off-screen: picture edge | screen (right 10)"}));
}

TEST_F(LayoutFixture, ButtonsAreMeasuredByWhatIsSeenOfThem) {
    // Two pictures 60 high, 64 apart, each with an unseen hit area 100 high: the hit areas
    // overlap, the buttons do not.
    for (double y : {0.0, 64.0}) {
        auto pic = picture("button", 200, 60, 0, y);
        auto hit = picture("hit", 180, 100, 0, 0, pic);
        hit->alpha = 0;
        button(hit);
    }
    EXPECT_EQ(findings(), Lines{});
    // A third button over both: two overlaps of nodes with the same names make one line.
    auto third = picture("button", 200, 60, 100, 30);
    button(third);
    EXPECT_EQ(findings(), Lines{"button-overlap: button picture hit | button picture button"});
}

TEST_F(LayoutFixture, TheMapAndWhatAWindowCoversAreNotChecked) {
    auto map = Node::create();
    map->name = "map";
    root->addChild(map);
    picture("tree", 40, 40, 470, 0, map);              // past the edge, but the map's own
    auto a = picture("under", 100, 40, 0, 0);
    button(a);
    auto window = picture("window", 400, 300, 0, 0);  // drawn after, over the whole button
    auto b = picture("over", 100, 40, 0, 0, window);
    button(b);
    EXPECT_EQ(findings(), Lines{});
}

TEST(LayoutAllowListTest, EntriesNeedFiveFieldsAndMatchEitherWayRoundOnTheirScreens) {
    LayoutAllowList list;
    std::string error;
    EXPECT_FALSE(list.parse("off-screen | picture x | screen | *\n", error));
    EXPECT_NE(error.find("line 1"), std::string::npos);
    EXPECT_FALSE(list.parse("# note\n\noff-screen | a | b | * | \n", error));
    EXPECT_NE(error.find("line 3"), std::string::npos);
    ASSERT_TRUE(list.parse("# on purpose\ntext-overlap | text \"A*\" | text \"B\" | shop_* | a badge\n", error)) << error;
    ASSERT_EQ(list.entries().size(), 1u);
    LayoutFinding f{"text-overlap", "text \"B\"", "text \"Apple\"", ""};
    ASSERT_NE(list.allowing(f, "shop_open"), nullptr);
    EXPECT_EQ(list.allowing(f, "shop_open")->reason, "a badge");
    EXPECT_EQ(list.allowing(f, "bag"), nullptr);
    EXPECT_EQ(list.allowing({"off-screen", "text \"B\"", "text \"Apple\"", ""}, "shop_open"), nullptr);
}
