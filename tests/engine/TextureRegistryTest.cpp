/*
 * Exercises a texture registry mostly through a headless 32x32 engine: solid textures, atlases
 * built from XML and from surfaces, use counts, sweeping and disposal. The fixture makes a new
 * engine for each test and borrows the registry from it, so the pointer is good only while that
 * engine lives. Scene nodes are what raise a texture's use count, and the sweep goes by that
 * count. Drawing is checked by capturing a frame and reading single pixels back.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/app/Engine.h"
#include "engine/gfx/Image.h"
#include "engine/scene/FrameClip.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TileLayer.h"

using namespace eng;

namespace {

struct RegistryFixture : ::testing::Test {
    std::unique_ptr<Engine> engine;
    TextureRegistry* reg = nullptr;
    void SetUp() override {
        AppOptions o;
        o.headless = true;
        o.width = 32;
        o.height = 32;
        engine = std::make_unique<Engine>(o);
        // A fatal failure here makes gtest skip the test body, so no test runs with a null reg.
        ASSERT_TRUE(engine->init());
        reg = &engine->textures();
    }
    // PNG bytes of a w x h picture whose pixel (x, y) is 0xFF000000 | (x << 16) | (y << 8).
    std::string png(int w, int h) {
        SDL_Surface* s = createSurface(w, h);
        // The pitch is in bytes and may be larger than 4 * w, so rows are pitch / 4 pixels apart.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                static_cast<std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = 0xFF000000u | (x << 16) | (y << 8);
        // The process id in the name keeps test processes running at the same time from
        // overwriting each other's file.
        auto path = std::filesystem::temp_directory_path() / ("zv_png_" + std::to_string(::getpid()) + ".png");
        EXPECT_TRUE(savePng(s, path.string()));
        SDL_FreeSurface(s);
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        std::filesystem::remove(path);
        return bytes;
    }
};

}  // namespace

TEST_F(RegistryFixture, IdsAreUniqueAndThePermanentFlagIsFixedWhenMade) {
    auto t = reg->createSolid("a", 4, 4, 0xFFFFFFFF, true);
    EXPECT_TRUE(t->permanent());
    EXPECT_TRUE(t->uploaded());
    // A taken id is refused rather than replaced, so the first texture and its permanent flag
    // stay.
    EXPECT_THROW(reg->createSolid("a", 4, 4, 0xFF000000, false), std::runtime_error);
    EXPECT_TRUE(reg->get("a")->permanent());
    EXPECT_THROW(reg->createSolid("", 4, 4, 0), std::runtime_error);
    EXPECT_EQ(reg->get("none"), nullptr);
}

TEST_F(RegistryFixture, NodesCountAsUsers) {
    auto t = reg->createSolid("u", 4, 4, 0xFFFFFFFF);
    // The test's own pointer t is not a user; only nodes showing the texture count.
    EXPECT_EQ(t->useCount(), 0);
    auto s1 = Sprite::create(t);
    auto s2 = Sprite::create(t);
    auto tiles = TileLayer::create();
    tiles->setGrid(2, 2, 4, 4);
    tiles->setTiles({t, t, nullptr, t});
    // Two sprites and three filled cells make 5; the null cell adds nothing.
    EXPECT_EQ(t->useCount(), 5);
    s1->setTexture(nullptr);
    s2.reset();
    tiles->setTile(0, nullptr);
    // One sprite cleared, one destroyed and one cell emptied leave cells 1 and 3.
    EXPECT_EQ(t->useCount(), 2);
    // Disposing releases the cells at once, although tiles still points to the layer.
    tiles->dispose();
    EXPECT_EQ(t->useCount(), 0);
}

TEST_F(RegistryFixture, SweepFreesOnlyUnusedPlainNonPermanentTextures) {
    reg->createSolid("plain", 4, 4, 0xFFFFFFFF);
    reg->createSolid("perm", 4, 4, 0xFFFFFFFF, true);
    reg->createSolid("kept", 4, 4, 0xFFFFFFFF);
    auto shown = reg->createSolid("shown", 4, 4, 0xFFFFFFFF);
    auto detached = Sprite::create(shown);  // a live node, even off the stage, keeps it
    reg->createAtlas("atl", createSurface(8, 8), {{"f", {0, 0, 4, 4}}});
    std::vector<std::string> permanentSeen;
    TextureRegistry::SweepPolicy policy;
    policy.keep = [](const Texture& t) { return t.id() == "kept"; };
    policy.onPermanent = [&](const Texture& t) { permanentSeen.push_back(t.id()); };
    auto freed = reg->sweep(policy);
    EXPECT_EQ(freed, std::vector<std::string>{"plain"});
    // Only perm is reported: kept was spared by the keep rule, not by a permanent flag.
    EXPECT_EQ(permanentSeen, std::vector<std::string>{"perm"});
    // Frame f of atlas atl has the id atl_f, and both outlast the sweep although no node uses
    // them.
    for (auto id : {"perm", "kept", "shown", "atl", "atl_f"}) EXPECT_TRUE(reg->has(id)) << id;
    EXPECT_FALSE(reg->has("plain"));
    // The id is free again.
    EXPECT_NO_THROW(reg->createSolid("plain", 2, 2, 0));
    detached.reset();
    // The test still holds shown, but with the sprite gone it has no users. This sweep gets no
    // keep rule, so other ids may be freed too and only shown is looked for.
    freed = reg->sweep();
    EXPECT_NE(std::find(freed.begin(), freed.end(), "shown"), freed.end());
}

TEST(TextureRegistry, TexturesNeverUploadedSurviveTheSweep) {
    // Without a renderer the texture is not uploaded, and the sweep passes over it even with no
    // users.
    TextureRegistry reg;  // no renderer
    auto t = reg.createSolid("mem", 4, 4, 0xFFFFFFFF);
    EXPECT_FALSE(t->uploaded());
    EXPECT_TRUE(reg.sweep().empty());
    EXPECT_TRUE(reg.has("mem"));
}

TEST_F(RegistryFixture, AtlasFromXmlRegistersFramesWithTrim) {
    std::string bytes = png(16, 8);
    std::string xml = R"(<TextureAtlas imagePath="x.png">
        <SubTexture name="walk0000" x="0" y="0" width="8" height="8"/>
        <SubTexture name="walk0001" x="8" y="2" width="4" height="4" frameX="-3" frameY="-1" frameWidth="10" frameHeight="8"/>
    </TextureAtlas>)";
    auto a = reg->createAtlasFromXml("walk", bytes.data(), bytes.size(), xml);
    ASSERT_EQ(a->frames().size(), 2u);
    auto f1 = reg->get("walk_walk0001");
    ASSERT_NE(f1, nullptr);
    EXPECT_TRUE(f1->isFrame());
    EXPECT_EQ(f1->atlas(), a.get());
    // The size is that of the untrimmed frame, 10x8, while the region keeps the packed 4x4 part.
    // The offsets are frameX and frameY with the sign turned: -3 and -1 become 3 and 1.
    EXPECT_EQ(f1->width(), 10);
    EXPECT_EQ(f1->height(), 8);
    EXPECT_EQ(f1->offsetX(), 3);
    EXPECT_EQ(f1->offsetY(), 1);
    EXPECT_EQ(f1->region().x, 8);
    EXPECT_EQ(a->framesWithPrefix("walk").size(), 2u);

    // Drawn: the trimmed frame's pixels land 3,1 into its 10x8 frame, centred on the node.
    engine->root()->addChild(Camera::create());
    auto s = Sprite::create(f1);
    // With the camera and sprite left at their starting positions, the sprite's centre falls in
    // the middle of the 32x32 view, at (16, 16).
    engine->root()->addChild(s);
    SDL_Surface* shot = engine->capture();
    // frame top-left at (16-5, 16-4) = (11, 12); region pixel (0,0) at (14, 13) is picture (8, 2)
    EXPECT_EQ(pixelAt(shot, 14, 13) & 0xFFFFFF, (8u << 16) | (2u << 8));
    SDL_FreeSurface(shot);

    // Disposing the atlas takes its frames with it and frees the ids.
    EXPECT_TRUE(reg->dispose("walk"));
    EXPECT_FALSE(reg->has("walk_walk0000"));
    EXPECT_FALSE(reg->has("walk_walk0001"));
    // f1 keeps the frame object alive, so it can still be asked, but it is marked disposed.
    EXPECT_TRUE(f1->disposed());
    SDL_Surface* after = engine->capture();  // the sprite still holds the frame: it draws nothing
    EXPECT_EQ(pixelAt(after, 14, 13) & 0xFFFFFF, 0u);
    SDL_FreeSurface(after);
}

TEST_F(RegistryFixture, BrokenAtlasDescriptionsAreRefusedCleanly) {
    std::string bytes = png(8, 8);
    EXPECT_THROW(reg->createAtlasFromXml("b1", bytes.data(), bytes.size(), "<TextureAtlas><Sub"), std::runtime_error);
    // This XML is well formed but the entry lacks y, width and height.
    EXPECT_THROW(reg->createAtlasFromXml("b2", bytes.data(), bytes.size(), "<A><S name='x' x='0'/></A>"),
                 std::runtime_error);
    EXPECT_THROW(reg->createAtlasFromXml("b3", "not a png", 9, "<A><S name='x' x='0' y='0' width='1' height='1'/></A>"),
                 std::runtime_error);
    // None of the refused calls may leave an atlas or a frame behind under its id.
    EXPECT_EQ(reg->size(), 0u);
    // A frame reaching outside the picture is clipped, not read out of bounds.
    auto a = reg->createAtlasFromXml("b4", bytes.data(), bytes.size(),
                                     "<A><S name='x' x='6' y='6' width='10' height='10'/></A>");
    // The picture is 8 wide and the frame starts at 6, so 8 - 6 = 2 columns remain.
    EXPECT_EQ(a->frame("x")->region().w, 2);
}

TEST_F(RegistryFixture, PackedAtlasKeepsPicturesApartAndClipsPlayTheirFrames) {
    std::vector<std::pair<std::string, SDL_Surface*>> pics;
    for (int i = 0; i < 3; ++i) {
        SDL_Surface* s = createSurface(5, 5);
        SDL_FillRect(s, nullptr, 0xFF000000u | (0x40u * (i + 1)));
        pics.push_back({"p" + std::to_string(i), s});
    }
    auto a = reg->createAtlasFromSurfaces("packed", pics, 1);
    // The pictures are freed before the atlas is read, so the atlas must hold its own copy of the
    // pixels.
    for (auto& p : pics) SDL_FreeSurface(p.second);
    ASSERT_EQ(a->frames().size(), 3u);
    // From the right edge of p0 (its x plus 5) to the left edge of p1 there must be the gap of 1
    // asked for. This counts on both lying in the same row.
    EXPECT_GE(a->frame("p1")->region().x - (a->frame("p0")->region().x + 5), 1);
    // Picture i is filled with blue 0x40 * (i + 1), so p2 has 0xC0.
    EXPECT_EQ(pixelAt(a->surface(), a->frame("p2")->region().x, a->frame("p2")->region().y), 0xFF0000C0u);

    auto clip = FrameClip::create();
    clip->setFrames(a->frames());
    EXPECT_EQ(a->useCount(), 1);  // the clip shows one frame at a time
    EXPECT_EQ(clip->currentTexture(), a->frames()[0]);
}
