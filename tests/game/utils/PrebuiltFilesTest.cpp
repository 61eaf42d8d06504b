// The files the start reads instead of rendering and decoding (prebuiltc): what they hold is what
// the game would make itself, and a missing or bad one is refused with its reason, traced, and
// made live instead.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <random>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/gfx/PixelFile.h"
#include "engine/gfx/TextureRegistry.h"
#include "engine/text/GlyphAtlas.h"
#include "lib/FileOut.h"
#include "lib/Prebuilt.h"
#include "support/TempDataDir.h"
#include "utils/media/AssetClass.h"
#include "utils/media/Assets.h"

namespace fs = std::filesystem;

namespace {

// The build's own assets folder (the font and the title screen's pictures come from it).
fs::path builtAssets() { return fs::path(ZV_BUILD_ASSETS_DIR); }

// Compares row by row, because the pitch may include padding bytes whose content means nothing: a
// row 3 pixels wide has 12 bytes to compare even if the pitch is 16. The 4 bytes per pixel require
// a 32-bit format. A null surface equals nothing, not even another null.
bool samePixels(SDL_Surface* a, SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const char*>(a->pixels) + a->pitch * y,
                        static_cast<const char*>(b->pixels) + b->pitch * y, static_cast<std::size_t>(a->w) * 4) != 0)
            return false;
    return true;
}

// Glyphs are compared in order and exactly. The counts are compared first, which keeps the index
// into b within range.
bool sameGlyphs(const eng::GlyphAtlas& a, const eng::GlyphAtlas& b) {
    if (a.glyphs().size() != b.glyphs().size() || a.lineHeight() != b.lineHeight() || a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.glyphs().size(); ++i) {
        const auto &x = a.glyphs()[i], &y = b.glyphs()[i];
        if (x.character != y.character || x.x != y.x || x.y != y.y || x.width != y.width || x.height != y.height ||
            x.advance != y.advance)
            return false;
    }
    return true;
}

// A file's bytes changed by one edit, for the table of damaged files.
struct Damage {
    const char* name;
    // Gets a fresh copy of the good bytes, so one case's damage does not add to another's.
    std::function<void(std::string&)> edit;
    const char* reason;  // a fragment of the refusal
};

class PrebuiltFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The random suffix keeps test processes that run at the same time out of each other's
        // folder.
        tmp = fs::temp_directory_path() / ("zv_prebuilt_" + std::to_string(std::random_device{}()));
        fs::create_directories(tmp);
    }
    void TearDown() override {
        // The root and the atlas are static and would otherwise carry over into later tests, with
        // the root naming a folder that is about to be removed.
        Assets::setRoot({});
        Assets::fontTextureAtlas = nullptr;
        fs::remove_all(tmp);
    }
    // A private assets folder with the built font and start pictures, and the prebuilt files made
    // from them.
    fs::path startAssets() {
        fs::path root = tmp / "assets";
        fs::create_directories(root / "fonts");
        fs::copy_file(builtAssets() / Assets::FONT_PATH, root / Assets::FONT_PATH);
        for (const auto& key : Assets::predecodedPictures()) {
            // value() throws for a key without a path, so a wrong entry in predecodedPictures
            // fails the test here.
            const std::string rel = Assets::pathOf(key).value();
            // copy_file does not create folders, so the parent must exist first.
            fs::create_directories((root / rel).parent_path());
            fs::copy_file(builtAssets() / rel, root / rel);
        }
        // Must come after the copies, since the prebuilt files are made from the font and pictures
        // in this folder.
        zvtools::writePrebuiltFiles(root);
        return root;
    }
    // The reference for the comparisons: the atlas rendered live from the built font, with the
    // same size, colour and characters the game uses.
    std::shared_ptr<eng::GlyphAtlas> rendered() {
        return eng::GlyphAtlas::build("rendered", (builtAssets() / Assets::FONT_PATH).string(), Assets::FONTSIZE,
                                      Assets::FONTCOLOUR, Assets::characterList());
    }
    fs::path tmp;
};

}  // namespace

TEST_F(PrebuiltFiles, TheAtlasReadBackHasTheRenderedGlyphsAndPixelsAndRegistersAsBuildDoes) {
    auto live = rendered();
    ASSERT_TRUE(live);
    const std::string path = (tmp / "atlas.glyphs").string();
    // 42 is an arbitrary key stored in the file. load must be given the same key, or it refuses
    // the file as made for another font.
    support::writeFile(path, live->fileBytes(42));
    eng::TextureRegistry registry;
    std::string why;
    auto read = eng::GlyphAtlas::load("read", path, 42, Assets::characterList(), &registry, why);
    ASSERT_TRUE(read) << why;
    EXPECT_TRUE(sameGlyphs(*live, *read));
    EXPECT_TRUE(samePixels(live->surface(), read->surface()));
    auto atlas = registry.atlas("read");
    ASSERT_TRUE(atlas);
    // One frame is registered for each character.
    EXPECT_EQ(atlas->frames().size(), Assets::characterList().size());
    EXPECT_TRUE(samePixels(atlas->surface(), live->surface()));
    // The registry and the atlas share one sheet; either may go first.
    read.reset();
    EXPECT_TRUE(samePixels(atlas->surface(), live->surface()));
}

TEST_F(PrebuiltFiles, ABadAtlasFileIsRefusedWithItsReason) {
    auto live = rendered();
    ASSERT_TRUE(live);
    const std::string good = live->fileBytes(42);
    // The reason shows which check stops a file. Swapping bytes 8 and 11 upsets the byte order
    // mark, and flipping a bit of byte 12 changes the stored key. A changed glyph or pixel keeps
    // the length and is reported as damaged, while 9 bytes fewer or one more fail on length. A cut
    // to 200 bytes ends inside the glyph table and counts as damaged.
    const Damage cases[] = {
        {"empty", [](std::string& b) { b.clear(); }, "not a prebuilt glyph atlas"},
        {"another magic", [](std::string& b) { b[0] = 'X'; }, "not a prebuilt glyph atlas"},
        {"another byte order", [](std::string& b) { std::swap(b[8], b[11]); }, "byte order"},
        {"another key", [](std::string& b) { b[12] ^= 1; }, "another font"},
        {"a glyph moved", [](std::string& b) { b[52] ^= 1; }, "damaged"},
        {"a pixel changed", [](std::string& b) { b[b.size() - 4000] ^= 0x40; }, "damaged"},
        {"cut short", [](std::string& b) { b.resize(b.size() - 9); }, "length"},
        {"cut in its table", [](std::string& b) { b.resize(200); }, "damaged"},
        {"one byte more", [](std::string& b) { b += 'x'; }, "length"},
    };
    for (const auto& c : cases) {
        std::string bytes = good;
        c.edit(bytes);
        const std::string path = (tmp / "bad.glyphs").string();
        support::writeFile(path, bytes);
        std::string why;
        // The registry is null: load can be used without registering the atlas.
        EXPECT_FALSE(eng::GlyphAtlas::load("bad", path, 42, Assets::characterList(), nullptr, why)) << c.name;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    }
    std::string why;
    EXPECT_FALSE(eng::GlyphAtlas::load("bad", (tmp / "none.glyphs").string(), 42, Assets::characterList(), nullptr, why));
    EXPECT_EQ(why, "the file is missing");
    support::writeFile((tmp / "good.glyphs").string(), good);
    // The file is intact and its key matches, but it holds one glyph more than this list, so the
    // key alone is not enough to accept it.
    auto fewer = Assets::characterList();
    fewer.pop_back();
    EXPECT_FALSE(eng::GlyphAtlas::load("bad", (tmp / "good.glyphs").string(), 42, fewer, nullptr, why));
    EXPECT_NE(why.find("out of range"), std::string::npos) << why;
}

TEST_F(PrebuiltFiles, APixelFileReadBackIsTheDecodedPictureAndABadOneIsRefused) {
    const std::string png = support::readFile((builtAssets() / "ui/mainTitleScreen1.png").string());
    SDL_Surface* decoded = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
    ASSERT_TRUE(decoded);
    Bitmap picture(decoded);
    // The PNG's bytes go in beside the pixels, because the file is tied to the exact picture it
    // was made from; readPixelFile needs the same bytes again.
    const std::string good = eng::pixelFileBytes(picture.bitmapData(), png);
    ASSERT_FALSE(good.empty());
    const std::string path = (tmp / "title.pixels").string();
    support::writeFile(path, good);
    std::string why;
    SDL_Surface* read = eng::readPixelFile(path, png, why);
    ASSERT_TRUE(read) << why;
    // Compared with the Bitmap's surface, not the raw decoded one, since the file was written from
    // the Bitmap's.
    EXPECT_TRUE(samePixels(read, picture.bitmapData()));
    // The caller owns the surface that readPixelFile returns and must free it.
    eng::freeSurface(read);

    // Setting byte 11 to 0x7F makes a size huge: as the top byte of a little-endian 32-bit number
    // it gives at least 2,130,706,432. Such a size must be refused as out of range, not used. With
    // 20 bytes left the file is too short to be taken for a picture file at all.
    const Damage cases[] = {
        {"another magic", [](std::string& b) { b[1] = 'X'; }, "not a pre-decoded picture"},
        {"a huge size", [](std::string& b) { b[11] = 0x7F; }, "out of range"},
        {"a pixel changed", [](std::string& b) { b[b.size() / 2] ^= 0x10; }, "damaged"},
        {"cut short", [](std::string& b) { b.resize(b.size() - 4); }, "length"},
        {"only a header", [](std::string& b) { b.resize(20); }, "not a pre-decoded picture"},
    };
    for (const auto& c : cases) {
        std::string bytes = good;
        c.edit(bytes);
        support::writeFile(path, bytes);
        EXPECT_FALSE(eng::readPixelFile(path, png, why)) << c.name;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    }
    support::writeFile(path, good);
    std::string otherPicture = png;
    // One flipped bit leaves the PNG's length the same, so the refusal must come from its content.
    otherPicture[otherPicture.size() / 2] ^= 1;
    EXPECT_FALSE(eng::readPixelFile(path, otherPicture, why));
    EXPECT_NE(why.find("another picture"), std::string::npos) << why;
    EXPECT_FALSE(eng::readPixelFile((tmp / "none.pixels").string(), png, why));
    EXPECT_EQ(why, "the file is missing");
}

TEST_F(PrebuiltFiles, TheStartUsesThemAndRendersOrDecodesWithATraceWhenOneIsMissingOrBad) {
    const fs::path root = startAssets();
    Assets::setRoot(root);
    auto live = rendered();
    ASSERT_TRUE(live);
    const std::string title = Assets::pathOf("mainTitleScreen1").value();
    const std::string png = support::readFile((root / title).string());
    Bitmap decoded(IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1));
    ASSERT_TRUE(decoded.bitmapData());
    // The good bytes are kept in memory so that each case can start from an undamaged folder.
    const std::string goodAtlas = support::readFile((root / Assets::FONT_ATLAS_PATH).string());
    const std::string goodPixels = support::readFile((root / Assets::pixelFileOf(title)).string());

    struct Case {
        const char* name;
        std::function<void()> spoil;  // what is done to the folder's prebuilt files
        // Whether each fallback is expected to leave a trace. The two are independent: a bad atlas
        // must not stop the pre-decoded picture from being used, nor the other way round.
        bool atlasTraced, pictureTraced;
    };
    const Case cases[] = {
        {"both good", [] {}, false, false},
        {"atlas missing", [&] { fs::remove(root / Assets::FONT_ATLAS_PATH); }, true, false},
        {"atlas damaged",
         [&] {
             std::string b = goodAtlas;
             b[b.size() / 2] ^= 1;
             support::writeFile((root / Assets::FONT_ATLAS_PATH).string(), b);
         },
         true, false},
        {"pixels missing", [&] { fs::remove(root / Assets::pixelFileOf(title)); }, false, true},
        {"pixels of an older picture",
         [&] {
             // Here the PNG is changed and the pixel file left alone, as when a picture is
             // replaced without making the prebuilt files again.
             std::string b = png;
             b[b.size() / 2] ^= 1;
             support::writeFile((root / title).string(), b);
         },
         false, true},
    };
    for (const auto& c : cases) {
        // All three files are restored, since a case may have removed or changed any one of them.
        support::writeFile((root / Assets::FONT_ATLAS_PATH).string(), goodAtlas);
        support::writeFile((root / Assets::pixelFileOf(title)).string(), goodPixels);
        support::writeFile((root / title).string(), png);
        c.spoil();
        eng::TraceCapture traces;
        {
            // The engine lives only in this inner block, and the static atlas is dropped before
            // the block ends so that it does not outlive the engine.
            eng::Engine engine;
            Assets::init();
            ASSERT_TRUE(Assets::fontTextureAtlas) << c.name;
            // Checked in each case: whether read from the file or rendered, the atlas must be the
            // same, and only the trace tells the two ways apart.
            EXPECT_TRUE(sameGlyphs(*live, *Assets::fontTextureAtlas)) << c.name;
            EXPECT_TRUE(samePixels(live->surface(), Assets::fontTextureAtlas->surface())) << c.name;
            Assets::fontTextureAtlas = nullptr;
        }
        EXPECT_EQ(traces.contains("prebuilt texture font"), c.atlasTraced) << c.name;
        auto bitmap = Assets::getPicture("mainTitleScreen1").makeBitmap();
        // In that case the PNG itself has a flipped bit, so decoding it may fail or give other
        // pixels. Only the trace is checked then.
        if (std::string(c.name) != "pixels of an older picture") {
            ASSERT_TRUE(bitmap) << c.name;
            EXPECT_TRUE(samePixels(bitmap->bitmapData(), decoded.bitmapData())) << c.name;
        }
        EXPECT_EQ(traces.contains("pre-decoded picture"), c.pictureTraced) << c.name;
    }
}
