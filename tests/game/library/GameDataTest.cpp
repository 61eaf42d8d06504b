// The game's own data set, as the build packs it: every species and move reads back from the
// archives with the values of its source table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "library/CreatureLibrary.h"
#include "library/MovesAnimLibrary.h"
#include "library/MovesLibrary.h"
#include "utils/media/Assets.h"
#include "utils/base/ZipArchiveReader.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// Reads a source table from the source tree, not from the build output. A file that cannot be
// opened gives an empty stream, on which parse throws, so the test that asked for it fails.
json table(const std::string& rel) {
    std::ifstream in(fs::path(ZV_SOURCE_DIR) / rel);
    return json::parse(in);
}

// Loads the whole packed archive into memory and hands it to the reader as a shared string. Binary
// mode keeps the bytes untouched on platforms that translate line ends, and the extra parentheses
// around the first iterator stop the line from being parsed as a function declaration.
std::shared_ptr<ZipArchiveReader> built(const char* rel) {
    std::ifstream in(fs::path(ZV_BUILD_ASSETS_DIR) / rel, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return std::make_shared<ZipArchiveReader>(std::make_shared<const std::string>(std::move(bytes)), rel);
}

// Each test gets freshly built libraries, so records read in one test do not lower the unread
// count that another test starts from.
class GameData : public ::testing::Test {
protected:
    void SetUp() override {
        species = std::make_unique<CreatureLibrary>(false, true, built(Assets::CREATURES_ZIP_PATH));
        moves = std::make_unique<MovesLibrary>(false, built(Assets::MOVES_ZIP_PATH));
        anims = std::make_unique<MovesAnimLibrary>(built(Assets::MOVEANIMS_ZIP_PATH));
    }
    std::unique_ptr<CreatureLibrary> species;
    std::unique_ptr<MovesLibrary> moves;
    std::unique_ptr<MovesAnimLibrary> anims;
};

TEST_F(GameData, SpeciesArchiveHoldsEveryIdOnce) {
    EXPECT_EQ(species->creatures().size(), 180u);  // the empty record, "No Creature.xml" and 178 species
    // One less than the record count, as one of the 180 records does not count as unread from the
    // start.
    EXPECT_EQ(species->unreadCount(), 179);
    // Two records come before the species, so id 1 sits at index 2 and id 178 at index 179, the
    // last one.
    for (int id = 1; id <= 178; ++id) EXPECT_EQ(species->creatures()[id + 1]->id, id);
}

TEST_F(GameData, EverySpeciesReadsBackAsWritten) {
    const auto src = table("content/species/species.json")["species"];
    // An assertion and not an expectation: with an empty table the loop below would check nothing
    // and still pass.
    ASSERT_EQ(src.size(), 178u);
    for (const auto& s : src) {
        // The look-up is what unpacks a record. Because the loop asks for all 178 ids, the unread
        // count falls from 179 to the 1 checked at the end.
        auto c = species->getCreature(s["id"].get<int>());
        // Adds the species name to the message of a failure in this pass, since the checks below
        // do not say which row they belong to.
        SCOPED_TRACE(s["name"].get<std::string>());
        EXPECT_EQ(c->name, s["name"].get<std::string>());
        EXPECT_EQ(c->description, s["description"].get<std::string>());
        EXPECT_EQ(c->habitat, s["habitat"].get<std::string>());
        EXPECT_EQ(c->hp, s["base"]["hp"].get<int>());
        EXPECT_EQ(c->agility, s["base"]["agility"].get<int>());
        EXPECT_DOUBLE_EQ(c->spAttackPerLevel, s["growth"]["spAttackPerLevel"].get<double>());
        EXPECT_EQ(c->creatureType, s["types"][0].get<int>());
        EXPECT_EQ(c->creatureSecondaryType, s["types"][1].get<int>());
        EXPECT_EQ(c->evolvesTo, s["evolvesTo"].get<int>());
        EXPECT_EQ(c->evolvesAtLevel, s["evolvesAtLevel"].get<int>());
        EXPECT_EQ(c->catchRate, s["catchRate"].get<int>());
        EXPECT_EQ(c->speciesXPMultiplier, s["speciesXPMultiplier"].get<int>());
        EXPECT_EQ(c->learningMoves.size(), s["learningMoves"].size());
        EXPECT_EQ(c->battleTextureOffset.y, s["battleTextureOffset"][1].get<int>());
        for (const auto& m : c->learningMoves) EXPECT_FALSE(moves->getMove(m.moveID)->name.empty()) << m.moveID;
        // An evolvesTo of 0 means that no further stage exists, so there is nothing to look up. A
        // look-up here can read a species before its own turn in the loop; a record counts as
        // unread only until its first read, so the final count is the same.
        if (c->evolvesTo) EXPECT_NE(species->getCreature(c->evolvesTo)->name, "No Creature");
        // The side view pictures are looked for as loose files in the build's creatures folder,
        // not inside an archive.
        EXPECT_TRUE(fs::exists(fs::path(ZV_BUILD_ASSETS_DIR) / "creatures" / (c->sideViewName() + ".png")));
    }
    EXPECT_EQ(species->unreadCount(), 1);  // "No Creature.xml" has id 0, which no look-up reads
}

TEST_F(GameData, NamesTheGameRelies) {
    // Written out here and not taken from the JSON table, so renumbering or renaming one of these
    // species fails even when table and archive still agree with each other.
    const std::pair<int, const char*> fixed[] = {{1, "Dandylion"}, {4, "Flofox"}, {7, "Pandemite"}, {10, "Niptune"},
                                                 {27, "Mothball"}, {156, "Makowatt"}, {162, "Vulcaleon"}, {171, "Ruvurori"}};
    for (auto [id, name] : fixed) EXPECT_EQ(species->getCreature(id)->name, name);
    EXPECT_EQ(species->getCreature(4)->creatureType, CreatureLibrary::CREATURETYPE_FIRE);
    EXPECT_EQ(species->getCreature(1)->evolvesTo, 2);
    // The backward link has to mirror the forward one above: 1 evolves to 2, so 2 comes from 1.
    EXPECT_EQ(species->getCreature(2)->evolvesFrom()->id, 1);
    // Starters know moves at level 5 and every move there exists.
    for (int id : {1, 4, 7, 10})
        for (int m : species->getCreature(id)->getDefaultMovesForLevel(5)) EXPECT_FALSE(moves->getMove(m)->name.empty());
}

TEST_F(GameData, EveryMoveReadsBackWithItsAnimation) {
    const auto src = table("content/moves/moves.json")["moves"];
    EXPECT_EQ(moves->moves().size(), 159u);
    for (const auto& s : src) {
        auto m = moves->getMove(s["id"].get<int>());
        SCOPED_TRACE(s["name"].get<std::string>());
        EXPECT_EQ(m->id, s["id"].get<int>());
        EXPECT_EQ(m->name, s["name"].get<std::string>());
        EXPECT_EQ(m->description, s["description"].get<std::string>());
        EXPECT_EQ(m->type, s["type"].get<int>());
        EXPECT_EQ(m->power, s["power"].get<int>());
        EXPECT_EQ(m->pp, s["pp"].get<int>());
        EXPECT_GE(m->pp, 1);
        EXPECT_DOUBLE_EQ(m->accuracy, s["accuracy"].get<double>());
        // The table leaves out fields that have no effect, so the expected value falls back to the
        // neutral one: 0 for a chance, 1 for a multiplier and 1 for the number of hits.
        EXPECT_DOUBLE_EQ(m->burnPercent, s.value("burnPercent", 0.0));
        EXPECT_DOUBLE_EQ(m->meleeDefenseMultiplier, s.value("meleeDefenseMultiplier", 1.0));
        EXPECT_EQ(m->maxHitsPerTurn, s.value("maxHitsPerTurn", 1));
        // An animation that is found and unpacked starts with "unc". A missing one gives an empty
        // string, whose substr is empty too, so the comparison fails without throwing.
        EXPECT_EQ(anims->getMoveAnim("", m->animationType).substr(0, 3), "unc");
        EXPECT_GT(anims->getMoveAnim("", m->animationType).size(), 10u);
    }
    // A look-up of an unknown id answers with another record instead of failing, so the id is
    // compared and not just the presence of a result.
    for (int id = 1; id <= 4; ++id) EXPECT_EQ(moves->getMove(id)->id, id);
    EXPECT_EQ(moves->getMove(209)->name, "Fog");
    EXPECT_GT(anims->getMoveAnim("", "2 hit").size(), 10u);
}

}  // namespace
