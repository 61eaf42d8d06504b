// The base of the map chain: reading the base field, cutting tiles, the clamped view, the y-sort,
// refusing damaged base fields and map texts, and the clean-up.
#include "game/maps/MapTestWorld.h"

#include "engine/core/Log.h"

namespace {

using maptest::MapFixture;
using maptest::mapText;
using maptest::openBase;
using maptest::pixel;
using maptest::positionTileset;
using maptest::TestMap;

class MapBaseTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        // Gives the same generated picture for any tileset id. Its pixels hold their own position,
        // x shifted left by 10 bits and y below it, so a test can tell from a colour where a tile
        // was cut.
        MapBase::tilesetSource = [](int) { return positionTileset(); };
    }
};

TEST_F(MapBaseTest, TilesReadRowByRowAndWalkabilityColumnByColumn) {
    TestMap map;
    // 3 wide, 2 high: tiles (0,0) (1,0) (2,0) (0,1) (1,1) (2,1); walkability (0,0) (0,1) (1,0) ...
    map.mapBase(Compressor::Compress("1,0,0|3,2|10,11,12,13,14,15,|100110"));
    ASSERT_EQ(map.tileGrid().size(), 6u);
    // The place in the list is y * width + x, so with 3 columns index 3 is tile (0, 1). The name
    // joins the tile number and the tileset id, which is the third number of the first part.
    EXPECT_EQ(map.tileGrid()[1], "tile_11_0");
    EXPECT_EQ(map.tileGrid()[3], "tile_13_0");
    EXPECT_EQ(map.width(), 240);
    EXPECT_EQ(map.height(), 160);
    // Here the place in the string is x * height + y. For "100110" and a height of 2, (1, 0) is
    // character 2, a 0, and (1, 1) is character 3, a 1. Reading it row by row would swap tiles
    // without any error.
    const auto& w = map.walkability();
    EXPECT_TRUE(w[0][0]);
    EXPECT_FALSE(w[0][1]);
    EXPECT_FALSE(w[1][0]);
    EXPECT_TRUE(w[1][1]);
    EXPECT_TRUE(w[2][0]);
    EXPECT_FALSE(w[2][1]);
    // The first two numbers of the base field. The start tile only has to lie on the map: this one
    // is not walkable and is still accepted.
    EXPECT_EQ(*map.startTile(), (TilePoint{1, 0}));
    // The path-finder got the same grid.
    EXPECT_TRUE(AStarUnit::isWalkable(1, 1));
    EXPECT_FALSE(AStarUnit::isWalkable(1, 0));
    // The tile map: one grid of 80-pixel cells, its corner at map pixel (0, 0), in the map camera's group.
    auto tiles = map.tileMap();
    ASSERT_TRUE(tiles);
    EXPECT_EQ(tiles->cols(), 3);
    EXPECT_EQ(tiles->rows(), 2);
    // The node's position is the middle of the grid, half of 240 by 160, which puts its corner at
    // (0, 0).
    EXPECT_EQ(tiles->x, 120);
    EXPECT_EQ(tiles->y, 80);
    EXPECT_EQ(tiles->cameraGroup, 1u);
    EXPECT_EQ(tiles->blend, eng::BlendMode::None);
    // The pictures are one pixel wider than the 80-pixel cells they are placed in.
    EXPECT_EQ(tiles->tile(4)->width(), 81);
    map.cleanUp();
}

TEST_F(MapBaseTest, TilesAreCutFromColumnsOfTenOnAn81PixelPitch) {
    TestMap map;
    map.mapBase(Compressor::Compress("0,0,0|2,1|10,9,|11"));
    auto& ids = MapBase::sharedTileIDs();
    auto& pictures = MapBase::sharedTilePictures();
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0], "tile_10_0");
    // Tile 10 is column 1, row 0 of the tileset, so its corner is at x = 1 * 81 and y = 0.
    EXPECT_EQ(pixel(pictures[0], 0, 0), 0xFF000000u | 81u << 10 | 0u);
    // Tile 9 is column 0, row 9, so its corner is at y = 9 * 81 = 729; the last pixel, checked
    // next, is 80 further on each axis.
    EXPECT_EQ(pixel(pictures[1], 0, 0), 0xFF000000u | 0u << 10 | 729u);
    EXPECT_EQ(pixel(pictures[1], 80, 80), 0xFF000000u | 80u << 10 | 809u);
    EXPECT_EQ(pictures[0]->w, 81);
    map.cleanUp();
    EXPECT_TRUE(MapBase::sharedTileIDs().empty());
}

TEST_F(MapBaseTest, TheTilesetPictureIsKeptForMapsOfTheSameTileset) {
    {
        TestMap a;
        a.mapBase(Compressor::Compress(openBase(3, 3, 0, 0, 0)));
        a.cleanUp();
    }
    // Taken after the first map is gone, so the picture has to outlive the map that loaded it. The
    // next map of tileset 0 adds no load, and the one of tileset 1 adds exactly one.
    const int loads = MapBase::tilesetLoads;
    {
        TestMap b;
        b.mapBase(Compressor::Compress(openBase(3, 3, 0, 0, 0)));
        b.cleanUp();
    }
    EXPECT_EQ(MapBase::tilesetLoads, loads);
    {
        TestMap c;
        c.mapBase(Compressor::Compress(openBase(3, 3, 0, 0, 1)));
        EXPECT_EQ(MapBase::lastTilesetID(), 1);
        EXPECT_EQ(c.tileGrid()[0], "tile_0_1");
        c.cleanUp();
    }
    EXPECT_EQ(MapBase::tilesetLoads, loads + 1);
    TestMap d;
    d.mapBase(Compressor::Compress(openBase(2, 2)));
    d.cleanUp();
}

TEST_F(MapBaseTest, AShortTileListIsPaddedWithTileOneAndAShortWalkStringIsUnwalkable) {
    TestMap map;
    map.mapBase(Compressor::Compress("0,0,0|2,2|5,,5,|1"));
    ASSERT_EQ(map.tileGrid().size(), 4u);
    // The empty entry between the commas is skipped and takes no place: "5,,5," gives two tiles of
    // number 5, and the two places left over get tile 1.
    EXPECT_EQ(map.tileGrid()[1], "tile_5_0");
    EXPECT_EQ(map.tileGrid()[2], "tile_1_0");
    EXPECT_EQ(map.tileGrid()[3], "tile_1_0");
    // The walk string covers only (0, 0). Tiles beyond its end count as blocked, so a short string
    // cannot open up ground.
    EXPECT_TRUE(map.walkability()[0][0]);
    EXPECT_FALSE(map.walkability()[0][1]);
    EXPECT_FALSE(map.walkability()[1][1]);
    map.cleanUp();
}

TEST_F(MapBaseTest, TheViewIsClampedToTheMap) {
    TestMap big;
    big.mapBase(Compressor::Compress(openBase(30, 20)));
    big.centerOn(100, 100);
    // The view's centre stays at least half a screen, 480 by 320, from each edge. On this map of
    // 2400 by 1600 pixels x therefore runs from 480 to 1920 and y from 320 to 1280.
    EXPECT_EQ(big.viewCoOrds().x, 480);
    EXPECT_EQ(big.viewCoOrds().y, 320);
    big.centerOn(5000, 5000);
    EXPECT_EQ(big.viewCoOrds().x, 2400 - 480);
    EXPECT_EQ(big.viewCoOrds().y, 1600 - 320);
    auto camera = big.initCamera();
    EXPECT_EQ(camera->mask, 1u);
    // Cleared by hand before each call, so the flag shows what that one call did.
    big.moved = false;
    big.centerOn(1000.7, 700.2);
    EXPECT_TRUE(big.moved);
    // The fraction is cut off, not rounded: 1000.7 becomes 1000, which keeps the camera on whole
    // pixels.
    EXPECT_EQ(camera->x, 1000);
    EXPECT_EQ(camera->y, 700);
    big.moved = false;
    big.centerOn(1000.7, 700.2);
    // Centring on the same point again does not count as a move unless the third argument forces
    // it.
    EXPECT_FALSE(big.moved);
    big.centerOn(1000.7, 700.2, true);
    EXPECT_TRUE(big.moved);
    big.cleanUp();
    // Smaller than the screen: the map's right and bottom edges meet the screen's.
    TestMap small;
    small.mapBase(Compressor::Compress(openBase(5, 4)));
    small.centerOn(100, 100);
    // The map is 400 pixels wide, so the centre lies at -80 and the right edge of the screen at
    // -80 + 480 = 400, the map's own edge.
    EXPECT_EQ(small.viewCoOrds().x, 400 - 480);
    EXPECT_EQ(small.viewCoOrds().y, 320 - 320);
    small.cleanUp();
}

TEST_F(MapBaseTest, TheMiddleLayerIsSortedByYOnEveryFifthFrameKeepingEqualOrder) {
    TestMap map;
    std::vector<eng::NodePtr> nodes;
    for (double y : {50.0, 10.0, 30.0, 10.0}) {
        auto n = eng::Node::create();
        n->y = y;
        map.middleLayer()->addChild(n);
        nodes.push_back(n);
    }
    // Four frames leave the order of insertion as it is; the sort comes with the fifth.
    for (int i = 0; i < 4; ++i) map.onFrame();
    EXPECT_EQ(map.middleLayer()->childAt(0), nodes[0]);
    map.onFrame();
    const auto& c = map.middleLayer()->children();
    // Lower y comes first and is drawn behind. The two nodes at y 10 keep the order in which they
    // were added, so figures standing level do not swap places from one sort to the next.
    EXPECT_EQ(c[0], nodes[1]);
    EXPECT_EQ(c[1], nodes[3]);
    EXPECT_EQ(c[2], nodes[2]);
    EXPECT_EQ(c[3], nodes[0]);
    map.cleanUp();
}

TEST_F(MapBaseTest, DamagedOrOutOfBoundsBaseFieldsAreRefused) {
    struct Case {
        const char* base;
        const char* why;
    };
    // Each row breaks one rule and names a piece of the reason expected for it. A list with too
    // many tiles is refused, although a short one is padded. In the last row the start column is 2
    // on a map whose columns are 0 and 1.
    const Case cases[] = {
        {"0,0,0|2,2|1,1,1,1,", "parts"},
        {"0,0|2,2|1,1,1,1,|1111", "three numbers"},
        {"0,0,x|2,2|1,1,1,1,|1111", "three numbers"},
        {"0,0,2|2,2|1,1,1,1,|1111", "neither 0 nor 1"},
        {"0,0,0|0,2||", "out of bounds"},
        {"0,0,0|300,2||", "out of bounds"},
        {"0,0,0|2,2|1,1,1,1,1,|1111", "more entries"},
        {"0,0,0|2,2|1,q,|1111", "not a number"},
        {"0,0,0|2,2|1,5000,|1111", "out of bounds"},
        {"2,0,0|2,2|1,1,1,1,|1111", "off the map"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(MapBase::checkBaseField(c.base, &why)) << c.base;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.base << ": " << why;
        eng::TraceCapture trace;
        TestMap map;
        map.mapName = "Broken";
        // A refused field leaves the map without tiles instead of half built, and cleanUp still
        // has to work on such a map.
        map.mapBase(Compressor::Compress(c.base));
        EXPECT_TRUE(trace.contains("MapBase: the base field of \"Broken\" is refused")) << c.base;
        EXPECT_FALSE(map.tileMap());
        EXPECT_TRUE(map.tileGrid().empty());
        map.cleanUp();
    }
}

TEST_F(MapBaseTest, MapTextsAreCheckedWholeBeforeUse) {
    const std::string good = mapText(openBase(3, 3));
    EXPECT_TRUE(MapBase::checkMapText(good));
    std::string why;
    EXPECT_FALSE(MapBase::checkMapText("a|b|c", &why));
    EXPECT_NE(why.find("fields"), std::string::npos);
    // Five empty fields: the count is right, so the check gets as far as the base field, which
    // must not be empty.
    EXPECT_FALSE(MapBase::checkMapText("||||", &why));
    EXPECT_NE(why.find("base field is empty"), std::string::npos);
    {
        eng::TraceCapture quiet;
        // The third field holds the doorways and the fifth the base. The base is good here, so the
        // refusal can come only from the doorways.
        EXPECT_FALSE(MapBase::checkMapText("||not packed!||" + Compressor::Compress(openBase(3, 3)), &why));
    }
    EXPECT_NE(why.find("doorways field does not unpack"), std::string::npos);
    // The text unpacks, so this reaches the same rules that checkBaseField applies to the base
    // field alone.
    EXPECT_FALSE(MapBase::checkMapText(mapText("0,0,0|2,2|1,1,1,1,1,|1111"), &why));
    EXPECT_NE(why.find("more entries"), std::string::npos);
}

TEST_F(MapBaseTest, CleanUpTearsTheMapDownAndCanRunTwice) {
    int otherCalls = 0;
    // A listener the map knows nothing of. The clean-up empties the whole signal, so this one goes
    // too and its count is still 0 after the frame at the end.
    engine->onPreUpdate().add(this, "other", [&](double) { ++otherCalls; });
    auto map = std::make_unique<TestMap>();
    EXPECT_TRUE(MapBase::MAP_ACTIVE);
    map->mapBase(Compressor::Compress(openBase(4, 4)));
    map->centerOn(0, 0);
    map->initCamera();
    ASSERT_TRUE(map->container()->parent());
    EXPECT_TRUE(engine->textures().has(MapBase::TILESET_ATLAS));
    map->cleanUp();
    EXPECT_FALSE(MapBase::MAP_ACTIVE);
    EXPECT_FALSE(map->container());
    EXPECT_FALSE(map->camera());
    EXPECT_FALSE(map->tileMap());
    EXPECT_FALSE(map->hasViewCoOrds());
    EXPECT_FALSE(map->startTile());
    // The atlas leaves the engine's textures with the map, while the loaded tileset picture is
    // kept for the next map.
    EXPECT_FALSE(engine->textures().has(MapBase::TILESET_ATLAS));
    EXPECT_TRUE(engine->onPreUpdate().empty());
    // The second run finds container, camera and tiles already gone and has to accept that. The
    // destructor and a frame follow, which would show a callback still pointing to the map.
    map->cleanUp();
    map.reset();
    engine->runFrame();
    EXPECT_EQ(otherCalls, 0);
}

}  // namespace
