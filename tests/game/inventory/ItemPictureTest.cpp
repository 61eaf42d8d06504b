/*
 * Follows an item's picture from its display id to a texture in the engine's registry, named
 * "item" plus that id. The tests take closeUp, cleanCloseUp and makeSprite through textures shared
 * by several items, ids that have no picture, the coin icon of a reward and an image file that
 * cannot be decoded. The fixture builds a new engine for each test, so a registry starts without
 * the textures of the test before.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ItemFixtures.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Sprite.h"
#include "utils/media/AssetClass.h"
#include "utils/media/Assets.h"

using itemtest::makeItem;

namespace {

// An engine that is never started: its texture registry keeps textures in memory.
class ItemPicture : public ::testing::Test {
protected:
    eng::Engine engine;
    eng::TextureRegistry& textures() { return engine.textures(); }
};

}  // namespace

TEST_F(ItemPicture, DisplayIdsGiveSharedPermanentTextures) {
    auto apple = makeItem(47, {}, 10, 0, 50);
    auto again = makeItem(48, {}, 10, 0, 50);
    auto texture = apple->closeUp();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->id(), "item50");
    EXPECT_TRUE(texture->permanent());
    EXPECT_EQ(again->closeUp(), texture);
    apple->cleanCloseUp();  // registered item pictures are not held and stay
    EXPECT_EQ(textures().get("item50"), texture);

    auto potion = makeItem(1, {}, 10, 0, 100);  // a picture the catalogue holds itself
    ASSERT_NE(potion->closeUp(), nullptr);
    EXPECT_EQ(potion->closeUp()->id(), "item100");
    EXPECT_GT(potion->closeUp()->width(), 0);

    auto sprite = potion->makeSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture(), potion->closeUp());
}

TEST_F(ItemPicture, PicturesThatDoNotExist) {
    // Display 3 has a key in the picture table and still gives no picture, so a key alone is not
    // enough. Display 7, checked below, lies between the missing 6 and 8 and does exist.
    for (std::int32_t display : {3, 4, 5, 6, 8, 125, 99999}) {
        auto item = makeItem(13, {}, 0, 0, display);
        EXPECT_EQ(item->closeUp(), nullptr) << display;
        EXPECT_FALSE(ItemsManager::getBitmapClass(display)) << display;
    }
    EXPECT_TRUE(ItemsManager::getBitmapClass(7));
    EXPECT_NE(ItemsManager::getBitmap(505), nullptr);
    EXPECT_EQ(ItemsManager::getBitmap(100), nullptr);  // the catalogue's own pictures give no bitmap
    EXPECT_NE(makeItem(34, {}, 0, 0, 505)->closeUpBmp(), nullptr);
}

TEST_F(ItemPicture, CoinRewardsShowTheSharedCoinIcon) {
    Item reward;
    reward.softPrice = 75;
    EXPECT_EQ(reward.closeUp(), nullptr);  // no icon made yet
    auto coin = textures().createSolid("icon_coin", 8, 8, 0xFFFFC93C);
    // The same reward found nothing a moment ago, so a miss is not remembered and the icon can be
    // registered later.
    EXPECT_EQ(reward.closeUp(), coin);
    reward.cleanCloseUp();
    EXPECT_FALSE(coin->disposed());
    EXPECT_EQ(textures().get("icon_coin"), coin);

    Item nothing;
    EXPECT_EQ(nothing.closeUp(), nullptr);
    EXPECT_EQ(nothing.closeUpBmp(), nullptr);
}

TEST_F(ItemPicture, APictureThatCannotBeMadeIsTraced) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("item-picture-" + std::to_string(::getpid()));
    fs::create_directories(dir / "items");
    // A picture in name only: its text cannot be decoded, which sends closeUp down its error path.
    std::ofstream(dir / "items" / "item_food_apple.png") << "not a picture";
    Assets::setRoot(dir);
    eng::TraceCapture trace;
    auto apple = makeItem(47, {}, 10, 0, 50);
    EXPECT_EQ(apple->closeUp(), nullptr);
    EXPECT_TRUE(trace.contains("Error creating texture: "));
    EXPECT_FALSE(textures().has("item50"));
    // The checks above are EXPECTs, so the root is reset and the directory removed even when one
    // of them fails.
    Assets::setRoot({});
    fs::remove_all(dir);
}
