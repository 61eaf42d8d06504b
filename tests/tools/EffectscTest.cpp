/*
 * Runs the effectsc program on a temporary copy of the effects content and checks its pictures,
 * atlases and contact sheet, or its complaint. The fixture makes the copy before each test and
 * deletes it afterwards, so the source tree stays as it is. A test that wants a fault reads
 * effects.json as JSON, changes it in memory, writes it back and only then calls run().
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "lib/FileOut.h"
#include "lib/Picture.h"
#include "utils/media/Assets.h"

namespace fs = std::filesystem;

namespace {

class EffectscTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zv_effectsc_" + std::to_string(std::random_device{}()));
        fs::create_directories(dir / "content");
        for (auto& f : fs::directory_iterator(fs::path(ZV_SOURCE_DIR) / "content" / "effects"))
            fs::copy_file(f.path(), dir / "content" / f.path().filename());
    }
    void TearDown() override { fs::remove_all(dir); }
    // Output, sheet and error file all go under `dir`, so TearDown clears them together. The
    // result is the exit code, or -1 if the program did not exit normally.
    int run(std::string& err) {
        const fs::path errFile = dir / "err.txt";
        std::string cmd = std::string("\"") + ZV_BIN_DIR + "/effectsc\" --content \"" + (dir / "content").string() +
                          "\" --out \"" + (dir / "out").string() + "\" --sheet \"" + (dir / "sheet.png").string() +
                          "\" 2>\"" + errFile.string() + "\"";
        int rc = std::system(cmd.c_str());
        err = fs::exists(errFile) ? zvtools::readFile(errFile) : "";
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    nlohmann::json table() { return zvtools::readJson(dir / "content" / "effects.json"); }
    void write(const nlohmann::json& j) { zvtools::writeFileIfChanged(dir / "content" / "effects.json", j.dump()); }
    fs::path dir;
};

TEST_F(EffectscTest, BuildsEveryPictureAndAtlasTheGameAsksForAndTheSheet) {
    std::string err;
    ASSERT_EQ(run(err), 0) << err;
    for (const Assets::Entry& e : Assets::catalogue())
        if (e.kind == Assets::Kind::EffectPicture) EXPECT_TRUE(fs::exists(dir / "out" / e.path)) << e.key;
    EXPECT_TRUE(fs::exists(dir / "out" / "atlases" / "BattleEffectsXML.xml"));
    const std::string xml = zvtools::readFile(dir / "out" / "atlases" / "BattleEffectsXML.xml");
    EXPECT_NE(xml.find("rocksmashInner20016"), std::string::npos);
    auto sheet = zvtools::decodePicture(zvtools::readFile(dir / "sheet.png"));
    EXPECT_GT(sheet->w, 1000);
    // Deterministic: a second run rewrites nothing.
    auto stamp = fs::last_write_time(dir / "out" / "atlases" / "Flame.png");
    // The stamp was taken before this run, so it still matches only if Flame.png was not written
    // again.
    ASSERT_EQ(run(err), 0);
    EXPECT_EQ(fs::last_write_time(dir / "out" / "atlases" / "Flame.png"), stamp);
}

TEST_F(EffectscTest, FaultsNameTheFileAndTheRecord) {
    // `spoil` edits the parsed table in place, and `message` is a piece of the error text that the
    // edit must bring about.
    struct Case {
        std::function<void(nlohmann::json&)> spoil;
        std::string message;
    };
    // Records are picked by position, so the order in effects.json matters here: moving an atlas
    // or picture would spoil another record than the one the message names. In the second case 5
    // frames fall below the least number, 7.
    const std::vector<Case> cases = {
        {[](nlohmann::json& j) { j["pictures"].erase(0); }, "record \"clipSmokeDark1\": the game shows this effect picture"},
        {[](nlohmann::json& j) { j["atlases"][4]["frames"] = 5; }, "record \"LightningStrike\": needs 7 to 99 frames"},
        {[](nlohmann::json& j) { j["atlases"][0]["prefix"] = "flame"; }, "record \"Flame\": the frame prefix must be"},
        {[](nlohmann::json& j) { j["pictures"][0]["values"].erase("main"); }, "asks for {{main}}, which has no value"},
        {[](nlohmann::json& j) { j["pictures"][1]["template"] = "../x.svg"; }, "must name an SVG file"},
    };
    const nlohmann::json good = table();
    for (const Case& c : cases) {
        // Each case starts from the untouched table, so faults do not pile up and the message can
        // come from this one alone.
        nlohmann::json j = good;
        c.spoil(j);
        write(j);
        std::string err;
        EXPECT_EQ(run(err), 1);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

}  // namespace
