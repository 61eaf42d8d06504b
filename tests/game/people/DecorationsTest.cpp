// The decoration layer: the table, reading the field, layers and pivots, and streaming at the
// distances that move a decoration between its lists.
#include "game/people/PeopleTestWorld.h"
#include "inter/kit/KitNodes.h"
#include "utils/records/DecorationDefinitionRecord.h"

using namespace peopletest;

namespace {

enum class List { Active, Near, Far };

class Decorations : public PeopleTest {
protected:
    // A map of 256 x 256 tiles holding the decorations of the field, viewed from (aX, aY).
    void build(const std::string& aField, double aX, double aY) {
        buildMap("Dittisham", "", "", aField, 256, 256);
        map->centerOn(aX, aY, true);
        ASSERT_EQ(map->viewCoOrds().x, aX);
        ASSERT_EQ(map->viewCoOrds().y, aY);
    }
    static std::string deco(const std::string& aName, int aLayer, double aX, double aY) {
        return aName + "," + std::to_string(aLayer) + "," + std::to_string(static_cast<int>(aX)) + "," +
               std::to_string(static_cast<int>(aY)) + "|";
    }
    List where(const std::shared_ptr<DecorationRecord>& aRecord) const {
        for (auto& r : map->inactiveNearDecorations())
            if (r == aRecord) return List::Near;
        for (auto& r : map->inactiveFarDecorations())
            if (r == aRecord) return List::Far;
        return List::Active;
    }
    // Frames in which the view moved.
    void movedFrames(int aCount) {
        for (int i = 0; i < aCount; ++i) {
            map->moved = true;
            map->onUpdateDecorations(false);
        }
    }
    std::shared_ptr<DecorationRecord> only() const {
        for (auto* l : {&map->activeDecorations(), &map->inactiveNearDecorations(), &map->inactiveFarDecorations()})
            if (!l->empty()) return l->front();
        return nullptr;
    }
};

}  // namespace

TEST_F(Decorations, TheTableAndItsPictures) {
    DecorationDefinitionRecord::init();
    EXPECT_EQ(DecorationDefinitionRecord::DECORATIONLIST.size(), 101u);
    EXPECT_EQ(DecorationDefinitionRecord::Decoration("dec_taillbuilding1")->cl, "dec_tallbuilding1");
    EXPECT_EQ(DecorationDefinitionRecord::Decoration("dec_stairway1")->cl, "dec_stairway2");
    EXPECT_EQ(DecorationDefinitionRecord::Decoration("arena")->cl, "dec_arena1");
    EXPECT_EQ(DecorationDefinitionRecord::Decoration("dec_lamp1")->cl, "dec_lamp1");
    EXPECT_EQ(DecorationDefinitionRecord::Decoration("dec_window2")->cl, "dec_window2");
    EXPECT_EQ(DecorationDefinitionRecord::Decoration("nothing"), nullptr);
    int pivots = 0;
    for (auto& d : DecorationDefinitionRecord::DECORATIONLIST) pivots += d->pivot ? 1 : 0;
    EXPECT_EQ(pivots, 1);
    EXPECT_EQ(DecorationDefinitionRecord::Decoration("dec_treejungle1")->pivot->y, 100);
}

TEST_F(Decorations, ReadingLayersAndPivots) {
    KitNodes::solidTexture("dec_lamp1", 20, 60, 0xFFFFCC00u);
    const std::string field = deco("dec_lamp1", 1, 1000, 1000) + deco("dec_lamp1", 5, 1100, 1000) +
                              deco("dec_lamp1", 0, 1200, 1000) + deco("dec_treejungle1", 2, 1000, 1100) +
                              "no|" + deco("unknown", 1, 1000, 1000) + "dec_rock1,x,7.9|";
    build(field, 1000, 1000);
    ASSERT_EQ(map->activeDecorations().size(), 6u);
    for (auto& r : map->activeDecorations()) EXPECT_FALSE(r->sprite) << r->textureName;
    map->initDecorations();
    auto find = [&](double x, double y) {
        for (auto& r : map->activeDecorations())
            if (r->point.x == x && r->point.y == y && r->textureName != "unknown") return r;
        return std::shared_ptr<DecorationRecord>();
    };
    auto lamp = find(1000, 1000), low = find(1100, 1000), bottom = find(1200, 1000), tree = find(1000, 1100);
    EXPECT_EQ(lamp->sprite->parent(), map->middleLayer().get());
    EXPECT_EQ(low->sprite->parent(), map->superBottomLayer().get());
    EXPECT_EQ(bottom->sprite->parent(), map->bottomLayer().get());
    EXPECT_EQ(tree->sprite->parent(), map->topLayer().get());
    // The node stands at the pivot; the picture's centre stays on the record's point.
    EXPECT_EQ(tree->sprite->y, 1200);
    EXPECT_EQ(tree->sprite->localToWorld(0, 0).y, 1100);
    // Two records of one name share one texture.
    EXPECT_EQ(lamp->sprite->texture(), bottom->sprite->texture());
    // A name without a definition stays listed and never shows; bad numbers read as 0.
    auto unknown = std::find_if(map->activeDecorations().begin(), map->activeDecorations().end(),
                                [](auto& r) { return r->textureName == "unknown"; });
    ASSERT_NE(unknown, map->activeDecorations().end());
    EXPECT_FALSE((*unknown)->sprite);
    // "dec_rock1,x,7.9": the layer reads 0, x is truncated to 7, the missing y reads 0.
    auto rock = find(7, 0);
    ASSERT_TRUE(rock);
    EXPECT_EQ(rock->layer, 0);
    map->cleanUp();
    EXPECT_TRUE(map->activeDecorations().empty());
    map->cleanUp();
}

TEST_F(Decorations, TheFirstStepSortsEveryRecordByDistance) {
    struct Case {
        double d;
        List list;
        bool node;
    };
    const Case cases[] = {{899, List::Active, true},  {900, List::Active, false}, {4000, List::Active, false},
                          {4001, List::Near, false},  {5999, List::Near, false},  {6000, List::Far, false}};
    for (const Case& c : cases) {
        build(deco("dec_lamp1", 1, 8000 + c.d, 8000), 8000, 8000);
        map->initDecorations();
        auto r = only();
        EXPECT_EQ(where(r), c.list) << c.d;
        EXPECT_EQ(static_cast<bool>(r->sprite), c.node) << c.d;
        EXPECT_EQ(r->distance, static_cast<int>(c.d));
        map->cleanUp();
    }
}

TEST_F(Decorations, TheInactiveListsAreMeasuredAgainWhileTheViewMoves) {
    struct Case {
        double startOffset;  // where the view starts, beyond the decoration
        double d;            // the distance from the view it then moves to
        List list;
    };
    const Case cases[] = {
        {5000, 3000, List::Near},   {5000, 2999, List::Active}, {5000, 6000, List::Near},
        {5000, 6001, List::Far},    {7000, 5500, List::Far},    {7000, 5499, List::Near},
        {7000, 2999, List::Active},
    };
    for (const Case& c : cases) {
        const double px = 3000 + c.d, py = 10000;
        build(deco("dec_lamp1", 1, px, py), px + c.startOffset, py);
        map->initDecorations();
        auto r = only();
        ASSERT_EQ(where(r), c.startOffset < 6000 ? List::Near : List::Far);
        map->centerOn(3000, py, true);
        movedFrames(400);
        EXPECT_EQ(where(r), c.list) << c.startOffset << " " << c.d;
        map->cleanUp();
    }
}

TEST_F(Decorations, NodesComeNearerThan900AndGoBeyond4000) {
    build(deco("dec_lamp1", 1, 8000, 8000), 10000, 8000);
    map->initDecorations();
    auto r = only();
    EXPECT_FALSE(r->sprite);
    // Standing still, nothing runs however many frames pass.
    map->centerOn(8100, 8000, true);
    map->moved = false;
    for (int i = 0; i < 500; ++i) map->onUpdateDecorations(false);
    EXPECT_FALSE(r->sprite);
    movedFrames(51);
    ASSERT_TRUE(r->sprite);
    EXPECT_EQ(r->sprite->parent(), map->middleLayer().get());
    map->centerOn(12002, 8000, true);
    movedFrames(51);
    EXPECT_FALSE(r->sprite);
    EXPECT_EQ(where(r), List::Near);
    // The battle fade releases one inactive list per call and stops the streaming.
    map->cleanOffscreenDecs();
    EXPECT_TRUE(map->inactiveNearDecorations().empty());
}
