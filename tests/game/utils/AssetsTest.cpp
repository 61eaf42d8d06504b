/*
 * Checks how Assets turns keys into pictures, sounds, maps, archives and descriptions, and what it
 * gives for keys it cannot resolve. Some tests read the assets folder of the build, while others
 * call makeRoot() first, which points the static root at a fresh temporary folder holding just the
 * files they write. The last test builds the texture font atlas, which needs a live engine to hold
 * the texture.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <random>
#include <set>

#include "engine/app/Engine.h"
#include "engine/gfx/TextureRegistry.h"
#include "engine/text/GlyphAtlas.h"
#include "lib/FileOut.h"
#include "lib/Picture.h"
#include "lib/ZipWriter.h"
#include "utils/media/Assets.h"

namespace fs = std::filesystem;

namespace {
// The asset root is static, so a test that moves it would change what later tests read unless
// TearDown resets it.
class AssetsTest : public ::testing::Test {
protected:
    void TearDown() override {
        Assets::setRoot({});
        // tmp stays empty in tests that never call makeRoot(), and then there is nothing to
        // delete.
        if (!tmp.empty()) fs::remove_all(tmp);
    }
    // A private assets folder holding what a test writes.
    fs::path makeRoot() {
        // The random suffix keeps test runs at the same time out of each other's folders.
        tmp = fs::temp_directory_path() / ("zv_assets_" + std::to_string(std::random_device{}()));
        fs::create_directories(tmp);
        Assets::setRoot(tmp);
        return tmp;
    }
    fs::path tmp;
};
}  // namespace

TEST_F(AssetsTest, MainTableHoldsThe140FixedKeys) {
    const auto& t = Assets::mainTable();
    EXPECT_EQ(t.size(), 140u);
    std::set<std::string> keys;
    std::map<Assets::Kind, int> kinds;
    for (const auto& e : t) {
        keys.insert(e.key);
        kinds[e.kind]++;
        EXPECT_EQ(e.path.find(".."), std::string::npos);
    }
    // With the row count above, this proves that no key occurs twice, as a set drops duplicates.
    // The four kinds counted below make 135 of the 140 rows.
    EXPECT_EQ(keys.size(), 140u);
    EXPECT_EQ(kinds[Assets::Kind::AtlasPicture], 19);
    EXPECT_EQ(kinds[Assets::Kind::AtlasDescription], 19);
    EXPECT_EQ(kinds[Assets::Kind::ItemPicture], 64);
    EXPECT_EQ(kinds[Assets::Kind::MapText], 33);
    EXPECT_TRUE(keys.count("ArcanePosessionPNG"));
    EXPECT_TRUE(keys.count("Watergun"));
    // Some picture keys carry the PNG suffix and some do not, so the exact spelling matters on
    // lookup.
    EXPECT_FALSE(keys.count("WatergunPNG"));
    EXPECT_EQ(Assets::characterList().size(), 85u);
    EXPECT_EQ(Assets::characterList()[0], "^");
    // The three bytes are one character in UTF-8, U+2019, so the entries are strings and not
    // single chars.
    EXPECT_EQ(Assets::characterList()[69], "\xE2\x80\x99");
}

TEST_F(AssetsTest, EveryKeyOfThisContentResolves) {
    // The build's own assets folder.
    EXPECT_TRUE(Assets::bytesOf("delicious"));
    for (const Assets::Entry& e : Assets::catalogue()) {
        // Just pictures and sounds are loaded here; entries of other kinds pass through the
        // default branch.
        switch (e.kind) {
            case Assets::Kind::InterfacePicture: {
                AssetClass c = Assets::getPicture(e.key);
                ASSERT_TRUE(c) << e.key;
                // The class says whether it makes a bitmap or a vector, and the matching maker
                // must be called for it.
                if (c.kind() == AssetClass::Kind::Bitmap) {
                    auto b = c.makeBitmap();
                    ASSERT_TRUE(b) << e.key;
                    EXPECT_GT(b->width(), 0);
                } else {
                    auto v = c.makeVector();
                    ASSERT_TRUE(v) << e.key;
                    EXPECT_GT(v->width(), 0);
                }
                break;
            }
            case Assets::Kind::Sound: EXPECT_TRUE(Assets::getSound(e.key)) << e.key; break;
            default: break;
        }
    }
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(Assets::getMusicTrack(i)) << i;
}

// Two ways of failing are fixed here: the class, sound, track and path lookups give an empty
// result, while getBitmap() and getXML() throw. A key of the wrong kind counts as absent, as when
// a PNG key is asked for as XML.
TEST_F(AssetsTest, AbsentKeysResolveToNothing) {
    EXPECT_FALSE(Assets::getBitmapClass("item_potion_repel"));
    EXPECT_FALSE(Assets::getBitmapClass("item_potion_repelgreater"));
    EXPECT_FALSE(Assets::getBitmapClass("VenomDrainXML"));  // a description is no picture
    EXPECT_FALSE(Assets::getBitmapClass("../fonts/delicious-heavy"));
    EXPECT_THROW(Assets::getBitmap("item_potion_repel"), std::runtime_error);
    EXPECT_THROW(Assets::getXML("NoSuchXML"), std::runtime_error);
    EXPECT_THROW(Assets::getXML("VenomDrainPNG"), std::runtime_error);
    EXPECT_EQ(Assets::getMapByName("Tutorial"), "");
    EXPECT_FALSE(Assets::getPicture("icon_nothing"));
    EXPECT_FALSE(Assets::getPicture("wheelButton1"));  // a sound, not a picture
    EXPECT_FALSE(Assets::getSound("wheelButton9"));
    // Tracks run from 0 to 7, so these two calls sit just outside either end.
    EXPECT_FALSE(Assets::getMusicTrack(8));
    EXPECT_FALSE(Assets::getMusicTrack(-1));
    EXPECT_FALSE(Assets::pathOf("nothing"));
}

TEST_F(AssetsTest, MapNamesLoseAtMostTwoBlanks) {
    fs::path root = makeRoot();
    zvtools::writeFileIfChanged(root / "maps/CartelFloorFive.txt", "five");
    zvtools::writeFileIfChanged(root / "maps/Dittisham.txt", "ditt\xC3\xA9");
    struct Case {
        std::string name, text;
    };
    // Only the first two blanks are removed. "Cartel Floor Five " has three and keeps the last,
    // and "C artel Floor Five" becomes "CartelFloor Five"; neither is a key, so both give the
    // empty text.
    for (const Case& c : std::vector<Case>{{"Cartel Floor Five", "five"},
                                           {"CartelFloorFive", "five"},
                                           {"Dittisham", "ditt\xC3\xA9"},
                                           {"Cartel Floor Five ", ""},
                                           {"C artel Floor Five", ""},
                                           {"Kings Cave", ""},  // a packed key whose file is missing
                                           {"Tutorial", ""},
                                           {"", ""}})
        EXPECT_EQ(Assets::getMapByName(c.name), c.text) << "\"" << c.name << "\"";
}

TEST_F(AssetsTest, PicturesAreNewObjectsWithTheSamePixels) {
    fs::path root = makeRoot();
    zvtools::Picture p = zvtools::makePicture(6, 4);
    zvtools::setPixel(p.get(), 2, 1, 0xFF112233u);
    zvtools::writePng(root / "items/item_food_apple.png", p.get());
    auto a = Assets::getBitmap("item_food_apple");
    auto b = Assets::getBitmap("item_food_apple");
    ASSERT_TRUE(a && b);
    // Each call gives its caller a separate object, so the two pointers must differ although the
    // pixels agree.
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->width(), 6);
    EXPECT_EQ(a->getPixel32(2, 1), 0xFF112233u);
    EXPECT_EQ(b->getPixel32(2, 1), 0xFF112233u);
    AssetClass c = Assets::getBitmapClass("item_food_apple");
    ASSERT_TRUE(c);
    EXPECT_EQ(c.kind(), AssetClass::Kind::Bitmap);
    EXPECT_EQ(c.makeBitmap()->getPixel32(2, 1), 0xFF112233u);
}

TEST_F(AssetsTest, ArchivesItemsAndDescriptionsAreRead) {
    fs::path root = makeRoot();
    zvtools::ZipWriter w;
    // One entry is compressed and one stored, so the archive mixes both methods; the stored one is
    // read back below.
    w.add("1", "species one", zvtools::ZipWriter::Method::Deflated);
    w.add("2", "species two", zvtools::ZipWriter::Method::Stored);
    w.writeTo(root / Assets::CREATURES_ZIP_PATH);
    zvtools::writeFileIfChanged(root / Assets::ITEMS_FILE_PATH, "items\n");
    zvtools::writeFileIfChanged(root / "atlases/FlameXML.xml",
                                "<TextureAtlas><SubTexture name=\"f1\" x=\"0\" y=\"0\" width=\"4\" height=\"4\"/></TextureAtlas>");
    auto zip = Assets::getCreaturesZipFile();
    ASSERT_TRUE(zip->valid());
    EXPECT_EQ(zip->getEntry("2").value(), "species two");
    // Like the pictures, the archive reader is made anew on each call.
    EXPECT_NE(Assets::getCreaturesZipFile().get(), zip.get());
    EXPECT_FALSE(Assets::getMovesZipFile()->valid());  // not written: an invalid reader, no crash
    EXPECT_EQ(Assets::getItemsText(), "items\n");
    auto doc = Assets::getXML("FlameXML");
    // The first child of the document is the TextureAtlas element, and its own first child is the
    // SubTexture.
    EXPECT_STREQ(doc->first_child().first_child().attribute("name").value(), "f1");
}

TEST_F(AssetsTest, InitBuildsTheTextureFontAtlasOnce) {
    // Built before Assets::init(), which registers its atlas with the engine's textures. It needs
    // no init() call of its own for this.
    eng::Engine engine;
    Assets::init();
    ASSERT_TRUE(Assets::fontTextureAtlas);
    EXPECT_EQ(Assets::fontTextureAtlas->glyphs().size(), 85u);
    EXPECT_EQ(Assets::fontTextureAtlas->size(), 52);
    auto atlas = engine.textures().atlas("orbitron-medium");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->frames().size(), 85u);
    // A power of two shares no bit with the number below it: 64 & 63 is 0, while 96 & 95 is 64.
    // The first test rules out zero and negative sizes.
    auto pow2 = [](int v) { return v > 0 && (v & (v - 1)) == 0; };
    EXPECT_TRUE(pow2(atlas->width()) && pow2(atlas->height()));
    for (const auto& g : Assets::fontTextureAtlas->glyphs()) {
        EXPECT_EQ(g.width % 2, 0) << g.character;
        EXPECT_EQ(g.height % 2, 0) << g.character;
    }
    // The glyphs are drawn in the atlas colour.
    const auto* a = Assets::fontTextureAtlas->glyph("A");
    ASSERT_TRUE(a);
    bool teal = false;
    for (int y = a->y; y < a->y + a->height && !teal; ++y)
        for (int x = a->x; x < a->x + a->width && !teal; ++x) {
            std::uint32_t px = zvtools::pixelAt(Assets::fontTextureAtlas->surface(), x, y);
            // Full alpha is required because edge pixels of a glyph are only partly covered; one
            // solid pixel in the exact colour is enough.
            teal = (px >> 24) == 0xFF && (px & 0xFFFFFF) == 0x042C43;
        }
    EXPECT_TRUE(teal);
    EXPECT_THROW(Assets::init(), std::runtime_error);  // a second atlas under the same name is refused
    // Cleared by hand because this fixture's TearDown does not do it, and the local engine ends
    // with the test.
    Assets::fontTextureAtlas = nullptr;
}
