// The item content build: runs the itemsc program on copies of content/items with one fault each,
// and checks what the build left in the assets folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "inventory/ItemsManager.h"
#include "utils/media/Assets.h"
#include "tests/support/TempDataDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Only copied from; the tests change the copy in their own folder.
const fs::path kSource = fs::path(ZV_SOURCE_DIR) / "content" / "items";
// The assets folder is a sibling of the bin folder.
const fs::path kAssets = fs::path(ZV_BIN_DIR) / ".." / "assets";


// The item table lives parsed in `table`. Tests change it in memory, and run() writes it out
// before starting the program, so a change made after run() has no effect until the next one.
// Pictures are changed directly on disk.
class ItemsTool : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep tests running side by side apart. Both stay the same
        // within a test, so the old folder is removed first; this lets a test call SetUp again for
        // a clean start.
        dir = fs::temp_directory_path() / ("itemsc-test-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "content");
        fs::copy(kSource, dir / "content", fs::copy_options::recursive);
        table = json::parse(support::readFile(dir / "content" / "items.json"));
    }
    void TearDown() override { fs::remove_all(dir); }

    // Hands out a reference into `table`, so assigning through it changes what run() will write.
    // An unknown id throws, so that a case cannot go on with an unspoilt table.
    json& item(int id) {
        for (auto& j : table["items"])
            if (j["id"] == id) return j;
        throw std::runtime_error("no item " + std::to_string(id));
    }
    void removeItem(int id) {
        auto& list = table["items"];
        for (auto it = list.begin(); it != list.end(); ++it)
            if ((*it)["id"] == id) {
                // Erasing makes the iterator invalid, so the search ends here. An id that is not
                // in the table changes nothing.
                list.erase(it);
                return;
            }
    }
    // Runs itemsc on the (changed) copy; answers its exit status, stderr in `err`.
    int run() {
        // The unnamed stream is closed at the end of this statement, so the whole table is on disk
        // before itemsc reads it.
        std::ofstream(dir / "content" / "items.json") << table.dump(2);
        const std::string cmd = std::string(ZV_BIN_DIR) + "/itemsc --content " + (dir / "content").string() +
                                " --out " + (dir / "out").string() + " --sheet " + (dir / "sheet.png").string() +
                                " 2>" + (dir / "err.txt").string();
        int status = std::system(cmd.c_str());
        err = support::readFile(dir / "err.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir;
    json table;
    std::string err;
};

}  // namespace

TEST_F(ItemsTool, BuildsTheShippedTableAsTheBuildDid) {
    ASSERT_EQ(run(), 0) << err;
    // Compares a fresh build with the file in the assets folder, which also shows when that file
    // is out of date with the content.
    EXPECT_EQ(support::readFile(dir / "out" / Assets::ITEMS_FILE_PATH), support::readFile(kAssets / Assets::ITEMS_FILE_PATH));
    EXPECT_TRUE(fs::exists(dir / "sheet.png"));
}

TEST_F(ItemsTool, RefusesFaultyRecords) {
    // `change` runs after the reset, so it works on a fresh table. Several cases sit just past a
    // limit: a boost of 230401 where 230400 is the most, or use type 21 where 1 to 20 are allowed.
    struct Case {
        std::string what;
        std::function<void()> change;
        std::string message;
    } cases[] = {
        {"no revive", [&] { removeItem(12); }, "record \"12\""},
        {"no key item", [&] { removeItem(40003); }, "record \"40003\""},
        {"bundle content", [&] { removeItem(215); }, "record \"215\""},
        {"revive without its use", [&] { item(12)["uses"] = json::array({json::array({1, 30})}); }, "use 3"},
        {"twice", [&] { table["items"].push_back(item(1)); }, "id used twice"},
        {"long repellent", [&] { item(13)["uses"][0][2] = 90000; }, "86400"},
        {"long boost", [&] { item(300)["uses"][0][1] = 230401; }, "230400"},
        {"slash", [&] { item(1)["description"] = "half/half"; }, "record \"1\""},
        {"bar", [&] { item(1)["name"] = "Po|tion"; }, "record \"1\""},
        {"undrawable", [&] { item(1)["name"] = "Potion?"; }, "record \"1\""},
        {"repel picture", [&] { item(13)["display"] = 3; }, "display ids 3 to 6"},
        {"unknown picture", [&] { item(13)["display"] = 999; }, "picture table"},
        {"use type", [&] { item(1)["uses"] = json::array({json::array({21, 1})}); }, "not 1 to 20"},
        {"only restores move uses", [&] { item(5)["uses"] = json::array({json::array({10, 5})}); }, "nothing applies"},
        {"unknown species", [&] { item(500)["uses"][0][1] = 179; }, "species 179"},
        {"food element", [&] { item(47)["uses"][1][1] = 9; }, "element"},
        {"boost order", [&] { item(300)["uses"] = json::array({json::array({1, 5}), json::array({18, 60, 5})}); },
         "first"},
        {"missing picture", [&] { fs::remove(dir / "content" / "pictures" / "item_food_apple.svg"); },
         "item_food_apple"},
        {"broken picture",
         [&] { std::ofstream(dir / "content" / "pictures" / "item_potion1.svg") << "<svg><path d="; },
         "item_potion1"},
    };
    for (const auto& c : cases) {
        // The framework calls SetUp once per test, not per case. Calling it again wipes the
        // folder, copies the content and parses the table anew, which undoes the last fault,
        // removed pictures included.
        SetUp();
        c.change();
        EXPECT_EQ(run(), 1) << c.what;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
    }
}

TEST(ItemsContent, PicturesInTheAssetsFolder) {
    int registry = 0;
    for (const auto& e : Assets::mainTable()) {
        if (e.kind != Assets::Kind::ItemPicture) continue;
        ++registry;
        SDL_Surface* s = IMG_Load((kAssets / e.path).string().c_str());
        // Must stop here on a picture that fails to load, because the next line reads through the
        // pointer.
        ASSERT_NE(s, nullptr) << e.key;
        EXPECT_TRUE(SDL_ISPIXELFORMAT_ALPHA(s->format->format)) << e.key;
        SDL_FreeSurface(s);
    }
    // The loop checks just the entries it finds; the fixed count notices one that was dropped or
    // added.
    EXPECT_EQ(registry, 64);
    for (const auto& [id, key] : ItemsManager::pictureTable()) {
        const bool packed = fs::exists(kAssets / "items" / (key + ".png"));
        // Works in both directions: for id 7 the file must exist, for id 5 it must not.
        EXPECT_EQ(packed, id < 3 || id > 6) << key;  // the four repellent names stay absent
    }
    EXPECT_TRUE(fs::exists(fs::path(ZV_BIN_DIR) / ".." / "contact" / "items.png"));
}
