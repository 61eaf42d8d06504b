// The quest table compiler: the game's own content compiles deterministically, and broken sources
// fail the build with the file and the record named.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>
#include "tests/support/TempDataDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {


// Quests and the world outline are copied so that tests can break them; items and species are read
// from the source tree and stay as they are. A test loads a copy, changes the JSON, saves it and
// calls run().
class QuestsCompiler : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("questsc-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir);
        // Without the recursive option this copies only the files directly in the folder.
        fs::copy(fs::path(ZV_SOURCE_DIR) / "content/quests", dir / "quests");
        fs::copy_file(fs::path(ZV_SOURCE_DIR) / "content/world/world.json", dir / "world.json");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs questsc on the copies; answers its exit code and keeps its error output.
    int run() {
        std::string cmd = std::string("\"") + ZV_BIN_DIR + "/questsc\" --quests \"" + (dir / "quests").string() +
                          "\" --world \"" + (dir / "world.json").string() + "\" --out \"" + (dir / "out.txt").string() +
                          "\" --items \"" + ZV_SOURCE_DIR + "/content/items/items.json\" --species \"" + ZV_SOURCE_DIR +
                          "/content/species/species.json" +
                          "\" 2> \"" + (dir / "err.txt").string() + "\"";
        int rc = std::system(cmd.c_str());
        errors = support::readFile(dir / "err.txt");
        // This is the unprocessed result of system(), in which an exit code is not stored as its
        // plain value on Linux. Tests should ask only whether it is 0.
        return rc;
    }
    // Names are relative to `dir`, as in "quests/03-bowden.json" or "world.json". Changes to the
    // returned value reach the disk only through save().
    json load(const std::string& name) { return json::parse(support::readFile(dir / name)); }
    void save(const std::string& name, const json& j) { std::ofstream(dir / name) << j.dump(2); }
    // The reference points into `doc`, so `doc` must outlive it and is what has to be saved. An
    // unknown id throws rather than leaving the source unspoilt.
    json& questIn(json& doc, int id) {
        for (auto& q : doc["quests"])
            if (q["id"] == id) return q;
        throw std::runtime_error("no quest " + std::to_string(id));
    }

    fs::path dir;
    std::string errors;
};

}  // namespace

TEST_F(QuestsCompiler, GameContentCompilesToTheBuiltTable) {
    ASSERT_EQ(run(), 0) << errors;
    std::string table = support::readFile(dir / "out.txt");
    // Equal to the table in the build's assets, so content changed without a new build shows up
    // here.
    EXPECT_EQ(table, support::readFile(fs::path(ZV_BUILD_ASSETS_DIR) / "quests.txt"));
    // Pins the number of separators, and with it the size of the table.
    EXPECT_EQ(std::count(table.begin(), table.end(), '|'), 100);
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(support::readFile(dir / "out.txt"), table);  // deterministic
}

TEST_F(QuestsCompiler, UnknownNPCIsNamedWithFileAndRecord) {
    json doc = load("quests/03-bowden.json");
    // A number that no NPC has on the map concerned; the message must name the file, the quest and
    // the number.
    questIn(doc, 28)["to"]["npc"] = 77;
    save("quests/03-bowden.json", doc);
    EXPECT_NE(run(), 0);
    EXPECT_NE(errors.find("03-bowden.json"), std::string::npos) << errors;
    EXPECT_NE(errors.find("quest 28"), std::string::npos) << errors;
    EXPECT_NE(errors.find("has no NPC 77"), std::string::npos) << errors;
}

TEST_F(QuestsCompiler, TableCountsAreCheckedAtBuildTime) {
    json doc = load("quests/10-homecoming.json");
    // Gives quest 96 an item in place of its rewards, so one coin reward is lost and the count
    // falls from 92 to 91. The quest by itself is still well formed; only the total shows the
    // fault.
    questIn(doc, 96)["rewards"] = json::array({json{{"item", 12}}});
    save("quests/10-homecoming.json", doc);
    EXPECT_NE(run(), 0);
    EXPECT_NE(errors.find("coin rewards: 91 where the table has 92"), std::string::npos) << errors;
}

TEST_F(QuestsCompiler, FixedRecordsAreChecked) {
    json doc = load("quests/01-dittisham.json");
    // Quest 1014 is held to set values, so another species is refused even though the record keeps
    // its shape.
    questIn(doc, 1014)["objectives"][0]["catch"] = 28;
    save("quests/01-dittisham.json", doc);
    EXPECT_NE(run(), 0);
    EXPECT_NE(errors.find("quest 1014"), std::string::npos) << errors;
}

TEST_F(QuestsCompiler, BrokenSourcesFailClearly) {
    // The text breaks off in the middle of a record, so it cannot be parsed and the error can name
    // only the file.
    std::ofstream(dir / "quests/99-broken.json") << "{ \"quests\": [ {\"id\": 12, ";
    EXPECT_NE(run(), 0);
    EXPECT_NE(errors.find("99-broken.json"), std::string::npos) << errors;

    // Has to go before the second half, or the run would fail on this file again and not on quest
    // 13.
    fs::remove(dir / "quests/99-broken.json");
    json doc = load("quests/02-greenway.json");
    // '|' is the character counted as separator in the finished table, so it must not get in
    // through a quest's text.
    questIn(doc, 13)["thanks"] = json::array({"Bad | bar"});
    save("quests/02-greenway.json", doc);
    EXPECT_NE(run(), 0);
    EXPECT_NE(errors.find("quest 13"), std::string::npos) << errors;
}

TEST_F(QuestsCompiler, WorldOutlineKeepsTheNPCsTheGameNames) {
    // Works on the copied outline. NPC numbers repeat from map to map, so the map is found by name
    // before the NPC is.
    json world = load("world.json");
    for (auto& m : world["maps"])
        if (m["name"] == "Dittisham")
            for (auto& n : m["npcs"])
                if (n["id"] == 3) n["name"] = "Rick";
    save("world.json", world);
    EXPECT_NE(run(), 0);
    EXPECT_NE(errors.find("world.json"), std::string::npos) << errors;
    EXPECT_NE(errors.find("must be named \"Ricky\""), std::string::npos) << errors;
}

TEST_F(QuestsCompiler, WorldConnectionsGoBothWays) {
    json world = load("world.json");
    // Only this side of the link is changed. Salcombe's own list is left alone, so the new link
    // leads there but not back.
    for (auto& m : world["maps"])
        if (m["name"] == "Science Lab") m["connects"] = json::array({"Bowden", "Salcombe"});
    save("world.json", world);
    EXPECT_NE(run(), 0);
    EXPECT_NE(errors.find("map \"Science Lab\""), std::string::npos) << errors;
    EXPECT_NE(errors.find("does not connect back"), std::string::npos) << errors;
}

TEST_F(QuestsCompiler, ItemsAndSpeciesMustExist) {
    json doc = load("quests/04-salcombe.json");
    // Index 0 in the JSON is "objective 1" in the message, which counts from one.
    questIn(doc, 36)["objectives"][0]["drop"] = 5000;
    save("quests/04-salcombe.json", doc);
    EXPECT_NE(run(), 0);
    EXPECT_NE(errors.find("quest 36 objective 1"), std::string::npos) << errors;
    EXPECT_NE(errors.find("item 5000 is not in"), std::string::npos) << errors;
}
