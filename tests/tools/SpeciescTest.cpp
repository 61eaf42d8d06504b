// The species compiler refuses broken tables and names the record.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// Exit status and captured text of one compiler run. The code is what pclose() reports, so the
// tests compare it with zero and do not expect an exact exit number.
struct SpeciescRun {
    int code;
    std::string output;
};

// Holds the content tables as JSON in memory. A test edits one record, then check() writes the
// four tables to a scratch directory and runs the real program on it, so the repository's own
// files stay untouched.
class Speciesc : public ::testing::Test {
public:
    void SetUp() override {
        // The random suffix keeps test runs that happen at the same time out of each other's
        // directory.
        dir = fs::temp_directory_path() / ("speciesc-" + std::to_string(std::random_device{}()));
        for (const char* sub : {"species", "moves", "anims"}) {
            fs::create_directories(dir / "content" / sub);
        }
        fs::path src = fs::path(ZV_SOURCE_DIR) / "content";
        species = load(src / "species/species.json");
        moves = load(src / "moves/moves.json");
        anims = load(src / "anims/anims.json");
        arrivals = load(src / "anims/arrivals.json");
    }
    void TearDown() override { fs::remove_all(dir); }

    static json load(const fs::path& p) {
        std::ifstream in(p);
        return json::parse(in);
    }
    SpeciescRun check() {
        // The stream is a temporary, so each file is flushed and closed when its statement ends,
        // before the command below reads it.
        auto save = [&](const char* rel, const json& j) { std::ofstream(dir / "content" / rel) << j.dump(); };
        save("species/species.json", species);
        save("moves/moves.json", moves);
        save("anims/anims.json", anims);
        save("anims/arrivals.json", arrivals);
        // popen() hands over standard output alone, so 2>&1 is needed to get error messages into
        // the text the tests search.
        std::string cmd = std::string(ZV_BIN_DIR) + "/speciesc --check --content " + (dir / "content").string() + " 2>&1";
        SpeciescRun r{0, ""};
        FILE* p = popen(cmd.c_str(), "r");
        char buf[512];
        while (fgets(buf, sizeof buf, p)) r.output += buf;
        r.code = pclose(p);
        return r;
    }
    // Returns a reference into the table, so an assignment through it changes what check() will
    // write. A name that is not in the table throws and ends the test.
    json& speciesNamed(const std::string& name) {
        for (auto& s : species["species"])
            if (s["name"] == name) return s;
        throw std::runtime_error("no " + name);
    }
    json& animNamed(const std::string& name) {
        for (auto& a : anims["animations"])
            if (a["name"] == name) return a;
        throw std::runtime_error("no " + name);
    }
    // Puts the hit of an animation on the step right after its first spawn, so the foe would flinch
    // the moment the effect leaves the attacker.
    void hitOnRelease(const std::string& name) {
        // The animation must have a spawn step with another step after it. The old hits are
        // cleared first, so the one set at the end is the single hit left.
        auto& steps = animNamed(name)["steps"];
        std::size_t spawn = 0;
        while (!steps[spawn].contains("spawn")) ++spawn;
        for (auto& st : steps) st["hit"] = 0;
        steps[spawn + 1]["hit"] = 1;
    }
    fs::path dir;
    json species, moves, anims, arrivals;
};

TEST_F(Speciesc, TheShippedTablesPass) {
    SpeciescRun r = check();
    EXPECT_EQ(r.code, 0) << r.output;
}

// Each case damages one thing and lists text the output must hold. The name can be that of the
// record that refers to the damage: giving a move an unknown animation must name the move, "Slap".
TEST_F(Speciesc, BrokenCrossReferencesFailNamingTheRecord) {
    struct Case {
        const char* what;
        std::function<void(Speciesc&)> breakIt;
        const char* expected;
    };
    const Case cases[] = {
        {"learn list", [](Speciesc& t) { t.speciesNamed("Flofox")["learningMoves"].push_back({35, 20}); }, "Flofox"},
        {"evolution", [](Speciesc& t) { t.speciesNamed("Niptune")["evolvesTo"] = 400; }, "Niptune"},
        {"fixed name", [](Speciesc& t) { t.speciesNamed("Vulcaleon")["name"] = "Vulcano"; }, "must be named \"Vulcaleon\""},
        {"missing species", [](Speciesc& t) { t.species["species"].erase(t.species["species"].begin() + 5); }, "Cyclonine"},
        {"uses", [](Speciesc& t) { t.moves["moves"][0]["pp"] = 0; }, "Tackle"},
        {"animation", [](Speciesc& t) { t.moves["moves"][3]["animationType"] = "Nothing"; }, "Slap"},
        {"fallback move", [](Speciesc& t) { t.moves["moves"].erase(t.moves["moves"].begin() + 1); }, "Pounce"},
        {"hit reaction", [](Speciesc& t) { t.anims["animations"].erase(t.anims["animations"].end() - 1); }, "2 hit"},
        {"hit before the shot lands", [](Speciesc& t) { t.hitOnRelease("Water Gun"); },
         "before the effect of spawn code 101 reaches the foe"},
        {"hit before the wave lands", [](Speciesc& t) { t.hitOnRelease("Tidal Wave"); }, "Tidal Wave"},
        {"spawn without an arrival time", [](Speciesc& t) { t.animNamed("Gust")["steps"][1]["spawn"][0] = 126; },
         "spawn code 126 has no arrival time"},
        {"evolved form no stronger", [](Speciesc& t) { t.speciesNamed("Mechadozer")["base"] = t.speciesNamed("Dozer")["base"]; },
         "Dozer"},
    };
    for (const auto& c : cases) {
        // Called by hand to reload the tables, so that the damage of one case does not carry over
        // into the next.
        SetUp();
        c.breakIt(*this);
        SpeciescRun r = check();
        EXPECT_NE(r.code, 0) << c.what;
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << c.what << ": " << r.output;
        // The framework calls this once more after the loop; removing a directory that is already
        // gone does nothing.
        TearDown();
    }
}

}  // namespace
