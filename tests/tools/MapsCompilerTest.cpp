// The map compiler: the game's own maps compile deterministically and every map text passes the
// game's check; broken sources fail with the file and the line named.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "maps/MapBase.h"
#include "maps/assets/BattleCreationData.h"
#include "utils/base/Compressor.h"
#include "tests/support/TempDataDir.h"

namespace fs = std::filesystem;

namespace {


// Only the maps are copied and changed. The world outline, quests and species come straight from
// the source tree, so a changed map can also clash with those files.
class MapsCompiler : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("mapsc-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir);
        fs::copy(fs::path(ZV_SOURCE_DIR) / "content/maps", dir / "maps", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Returns the raw value of system(), not the exit code: on Linux an exit code of 1 arrives as
    // 256. Compare it with 0 only. `aOut` names the output folder under `dir`, and `errors` holds
    // the text of the latest run.
    int run(const std::string& aOut = "out") {
        const std::string src = ZV_SOURCE_DIR;
        std::string cmd = std::string("\"") + ZV_BIN_DIR + "/mapsc\" --maps \"" + (dir / "maps").string() + "\" --world \"" +
                          src + "/content/world/world.json\" --quests \"" + src + "/content/quests\" --species \"" + src +
                          "/content/species/species.json\" --out \"" + (dir / aOut).string() + "\" 2> \"" +
                          (dir / "err.txt").string() + "\"";
        int rc = std::system(cmd.c_str());
        errors = support::readFile(dir / "err.txt");
        return rc;
    }
    // Replaces the first occurrence of a text in a map source.
    void edit(const std::string& aFile, const std::string& aFrom, const std::string& aTo) {
        // If the text is not in the file, the test is marked as failed and the file stays as it
        // was.
        std::string s = support::readFile(dir / "maps" / aFile);
        auto at = s.find(aFrom);
        ASSERT_NE(at, std::string::npos) << aFrom;
        s.replace(at, aFrom.size(), aTo);
        std::ofstream(dir / "maps" / aFile, std::ios::binary) << s;
    }

    fs::path dir;
    std::string errors;
};

TEST_F(MapsCompiler, TheGamesMapsCompileTheSameTwiceAndPassTheGamesCheck) {
    // Two separate output folders, so the second run cannot lean on files left by the first.
    ASSERT_EQ(run("a"), 0) << errors;
    ASSERT_EQ(run("b"), 0) << errors;
    int maps = 0;
    for (const auto& e : fs::directory_iterator(dir / "a" / "maps")) {
        const std::string text = support::readFile(e.path());
        EXPECT_EQ(text, support::readFile(dir / "b" / "maps" / e.path().filename()));
        std::string why;
        EXPECT_TRUE(MapBase::checkMapText(text, &why)) << e.path() << ": " << why;
        ++maps;
    }
    // Pins the number of maps, since the loop above would also pass with some of them gone.
    EXPECT_EQ(maps, 33);
    EXPECT_EQ(support::readFile(dir / "a/tiles/temperateTileSet5.png"), support::readFile(dir / "b/tiles/temperateTileSet5.png"));
    EXPECT_TRUE(fs::exists(dir / "a/atlases/WalkCycleXML.xml"));
    EXPECT_TRUE(fs::exists(dir / "a/atlases/FemaleWalkCycle.png"));
}

TEST_F(MapsCompiler, AnNPCBattleReadsBackAsTheBattleSetup) {
    ASSERT_EQ(run(), 0) << errors;
    // Logan, NPC 8 of Dittisham: two creatures, challenges on sight while quest 18 is active.
    const std::string text = support::readFile(dir / "out/maps/Dittisham.txt");
    // The second section of a map text is the packed NPC list. Unpacked, it is a row of records
    // joined by '|', each of them packed once more, hence the second UnCompress in the loop.
    const std::string npcs = Compressor::UnCompress(MapBase::splitMapText(text)[1]);
    std::string logan;
    std::size_t start = 0;
    while (start < npcs.size()) {
        std::size_t at = npcs.find('|', start);
        std::string record = Compressor::UnCompress(npcs.substr(start, at - start));
        // A search backwards from position 0 can match only at the start. The comma makes sure
        // that the whole name is Logan and not just its beginning.
        if (record.rfind("Logan,", 0) == 0) logan = record;
        // The last record has no '|' after it, and its substr simply runs to the end. The break
        // has to come before the step below: npos + 1 wraps to 0, and the loop would start over
        // without end.
        if (at == std::string::npos) break;
        start = at + 1;
    }
    ASSERT_FALSE(logan.empty());
    std::vector<std::string> f;
    std::stringstream ss(logan);
    // Plain splitting at commas gives the field positions used below: 4 is the NPC's number, 5 the
    // battle setup and 6 the packed text. getline gives no piece for an empty tail, so "a,b,"
    // would count as two.
    for (std::string piece; std::getline(ss, piece, ',');) f.push_back(piece);
    ASSERT_EQ(f.size(), 12u);
    EXPECT_EQ(f[4], "8");
    BattleCreationData setup(true);
    setup.fromString(f[5]);
    EXPECT_TRUE(setup.forced());
    EXPECT_EQ(setup.questMustBeStarted, 18);
    EXPECT_EQ(setup.honorPoints, 40);
    EXPECT_EQ(setup.preText, "So the Captain sent you? Let's see what you've got!");
    // The sizes are asserted before the entries are read, so a short list ends the test instead of
    // reading past its end.
    ASSERT_EQ(setup.entities.size(), 1u);
    ASSERT_EQ(setup.entities[0]->battleCreatures.size(), 2u);
    EXPECT_EQ(setup.entities[0]->battleCreatures[0]->creatureID, 16);
    EXPECT_EQ(setup.entities[0]->battleCreatures[1]->level, 5);
    EXPECT_NE(Compressor::UnCompress(f[6]).find("training ground"), std::string::npos);
}

TEST_F(MapsCompiler, BrokenSourcesFailNamingTheFileAndTheRecord) {
    // `from` must stand in the file exactly as written, spaces included. Only its first occurrence
    // is replaced, and `message` must then appear in the error output.
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* message;
    };
    // Some rows change a value, such as a width of 400 where 256 is the most. Others add a line by
    // means of a line break in `to`, such as the extra NPC or the extra decoration. The last takes
    // away drops=91, after which item 91 has no source.
    const Case cases[] = {
        {"Dittisham.map", "door 0 16 1 3 \"Dittisham Peak\" 37 12", "door 0 16 1 3 \"Dittisham Peek\" 37 12", "no map of that name"},
        {"Dittisham.map", "door 0 16 1 3 \"Dittisham Peak\" 37 12", "door 0 16 1 3 \"Dittisham Peak\" 0 0", "is not a walkable tile"},
        {"Greenway.map", "door 39 0 3 2 \"Dittisham\" 61 41", "door 39 0 3 2 \"Bowden\" 17 70", "does not connect"},
        {"GreenwayDocks.map", "door 19 0 3 2 \"Greenway\"", "door 19 0 3 1 \"Greenway\"", "under the touch band"},
        {"Bowden.map", "npc 12 \"Skye\"", "npc 13 \"Skye\"", "NPC 12 \"Skye\" is not placed"},
        {"Bowden.map", "npc 2 \"Harbour Master Ben\" look=6", "npc 2 \"Harbour Master Bob\" look=6", "names NPC 2"},
        {"DittishamCave.map", "13:0.2:3:3", "999:0.2:3:3", "species 999 does not exist"},
        {"DittishamCave.map", "spawn 6 5 12 7  13:0.2:3:3", "spawn 6 5 12 7  27:0.2:3:3", "holding species 13"},
        {"Jamestown.map", "size 40 30", "size 400 30", "1 to 256 tiles"},
        {"ScienceLab.map", "rect machine 2 2 2 1", "rect machine 2 2 20 1", "not inside the"},
        {"Dittisham.map", "rect cavemouth 6 4 1 1", "rect rock 6 4 1 1", "no tile of the doorway can be walked on"},
        {"DittishamPeak.map", "text=\"Nobody climbs faster than me.\" \\",
         "text=\"Nobody climbs faster than me.\"\nnpc 9 \"Extra\" look=9 at=21,11 face=2 text=\"Hi.\" \\", "which has no battle"},
        {"DittishamCave.map", "rect pool 16 2 4 2", "rect pool 16 2 4 2\nwalk 2 12 20 1 0", "cannot be reached from the start tile"},
        {"Dittisham.map", "deco dec_lamp1 1 4840 1240", "deco dec_lamp9 1 4840 1240", "no decoration of that name"},
        {"Dittisham.map", "fill grass", "fill lava", "has no tile \"lava\""},
        {"Blackhawton.map", "start 24 37", "start 24 37\ndeco darktent 1 1940 2940",
         "a solid decoration stands on the walkable tile (24, 36)"},
        {"DittishamCave.map", "start 12 13", "start 12 13\ndeco dec_rock5 1 980 1060", "on the walkable tile (12, 13)"},
        {"Alvington.map", "coins=360 drops=91", "coins=360", "nothing in the game gives item 91"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Puts all maps back before the next fault, so that each run sees exactly one.
        fs::remove_all(dir / "maps");
        fs::copy(fs::path(ZV_SOURCE_DIR) / "content/maps", dir / "maps", fs::copy_options::recursive);
        edit(c.file, c.from, c.to);
        EXPECT_NE(run(), 0);
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        // A fault made in a map may be reported against the file that relies on it. Renumbering
        // Skye from 12 to 13, for example, leaves NPC 12 unplaced, so the quests or the world
        // outline count as a fitting name too.
        EXPECT_TRUE(errors.find(c.file) != std::string::npos || errors.find("quests") != std::string::npos ||
                    errors.find("world.json") != std::string::npos)
            << errors;
    }
}

// Every kind of map is dressed for its size: a route, a town, a room, a cave and an arena without
// their decorations all fail.
TEST_F(MapsCompiler, ABareMapOfAnyKindFails) {
    for (const char* file : {"AlvingtonMaze.map", "Jamestown.map", "MayorsOffice.map", "KingsCave.map", "ReachColosseum.map"}) {
        SCOPED_TRACE(file);
        fs::remove_all(dir / "maps");
        fs::copy(fs::path(ZV_SOURCE_DIR) / "content/maps", dir / "maps", fs::copy_options::recursive);
        std::string s = support::readFile(dir / "maps" / file);
        std::string kept;
        std::istringstream in(s);
        // Copies the lines that do not begin with "deco " and puts back the line break that
        // getline took off. Everything else in the map stays, so the missing decorations are the
        // only fault.
        for (std::string line; std::getline(in, line);)
            if (line.rfind("deco ", 0) != 0) kept += line + "\n";
        std::ofstream(dir / "maps" / file, std::ios::binary) << kept;
        EXPECT_NE(run(), 0);
        // The 0 confirms that the filter caught all the decorations; one that slipped through
        // would change the number.
        EXPECT_NE(errors.find("decorations, it has 0"), std::string::npos) << errors;
        EXPECT_NE(errors.find(file), std::string::npos) << errors;
    }
}

}  // namespace
