/*
 * Checks a creature record: its statistic formulas, its learn list, and the reading and writing of
 * its packed text. A record is 46 comma-separated fields packed as one string; fields that may
 * hold commas themselves, such as the description and the learn list, are packed separately first.
 * Reading unpacks the whole, splits it, then unpacks those inner texts, and corrects some values
 * on the way. The older form wraps the text in XML and uses the legacy packing at both levels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "library/CreatureLibraryData.h"
#include "utils/base/Compressor.h"

namespace {

// A record text with the given fields (1-based) set and the rest empty.
std::string recordText(const std::map<int, std::string>& fields, bool legacy = false) {
    std::string out;
    // Writes all 46 fields, so a field absent from the map is present but empty. That differs from
    // a record that ends early, which a later test builds by hand.
    for (int i = 1; i <= 46; ++i) {
        if (i > 1) out += ",";
        auto it = fields.find(i);
        if (it != fields.end()) out += it->second;
    }
    // The current form is the bare packed text, with no XML around it.
    return legacy ? "<Creature><Data>" + Compressor::LegacyCompress(out) + "</Data></Creature>" : Compressor::Compress(out);
}

TEST(CreatureLibraryData, StatFormula) {
    CreatureLibraryData c;
    // Base plus growth times level: 50 + 2 * 3 = 56.
    EXPECT_EQ(c.getStatForLevel(50, 2, 3), 56);
    // A base of 0 counts as 20, and a growth of 0 still yields 2 over 100 levels, giving 22.
    EXPECT_EQ(c.getStatForLevel(0, 0, 100), 22);
    EXPECT_EQ(c.getStatForLevel(50, 2, 0), 50);
    EXPECT_EQ(c.getStatForLevel(0, 5, -3), 20);
    // The empty record: HP 20 + 3 per level, every other statistic from 0 (counted as 20).
    EXPECT_EQ(c.getHPForLevel(10), 50);
    for (int v : {c.getMeleeeAttackForLevel(100), c.getMeleeeDefenseForLevel(100), c.getRangeAttackForLevel(100),
                  c.getRangeDefenseForLevel(100), c.getSpeedForLevel(100), c.getResistanceForLevel(100),
                  c.getAccuracyForLevel(100), c.getAgilityForLevel(100), c.getSpecialForLevel(100)})
        EXPECT_EQ(v, 22);
    // Special defense does not share the base of 20 that the nine statistics above start from.
    EXPECT_EQ(c.getSpecialDefenseForLevel(50), 0);
    EXPECT_EQ(c.getEnergyForLevel(100), 2200);
    EXPECT_EQ(c.resistanceForLevel(5), 10);
    EXPECT_EQ(c.resistance, 10);
}

TEST(CreatureLibraryData, ReadingFixesMultiplierAndCatchRate) {
    struct Case {
        std::string xp, rate;
        int wantXp, wantRate;
    };
    // A multiplier of 38 is replaced by 60 while 39 is kept, which puts the limit between them; an
    // empty one also becomes 60. A catch rate of zero or below becomes 128, and 1 is the lowest
    // rate kept.
    for (const Case& k : {Case{"38", "0", 60, 128}, Case{"39", "1", 39, 1}, Case{"", "-4", 60, 128}}) {
        CreatureLibraryData c(recordText({{1, "5"}, {2, "Testy"}, {25, k.xp}, {40, k.rate}}));
        EXPECT_TRUE(c.init);
        EXPECT_EQ(c.id, 5);
        EXPECT_EQ(c.name, "Testy");
        EXPECT_EQ(c.speciesXPMultiplier, k.wantXp) << k.xp;
        EXPECT_EQ(c.catchRate, k.wantRate) << k.rate;
    }
}

TEST(CreatureLibraryData, FieldsReadAndMissingRealsAreNaN) {
    // The description contains a comma, so it is packed before it goes into the record; unpacked,
    // it would shift every later field by one.
    CreatureLibraryData c(recordText({{1, "7"}, {2, "Chib Chib"}, {3, Compressor::Compress("A, fluffy bird")}, {5, "44"},
                                      {15, "2.5"}, {26, "3"}, {27, "-1"}, {28, "8"}, {29, "16"}, {36, Compressor::Compress("Peak")},
                                      {43, "12"}, {44, "-3"}, {45, "128"}, {46, "240"}}));
    EXPECT_EQ(c.description, "A, fluffy bird");
    EXPECT_EQ(c.hp, 44);
    EXPECT_DOUBLE_EQ(c.hpPerLevel, 2.5);
    EXPECT_EQ(c.meleeAttackPerLevel, 0);  // empty text reads 0
    EXPECT_EQ(c.creatureType, 3);
    EXPECT_EQ(c.creatureSecondaryType, -1);
    EXPECT_EQ(c.evolvesTo, 8);
    EXPECT_EQ(c.habitat, "Peak");
    EXPECT_EQ(c.ranchTextureOffset.x, 12);
    EXPECT_EQ(c.ranchTextureOffset.y, -3);
    EXPECT_EQ(c.battleTextureOffset.y, 240);
    EXPECT_EQ(c.sideViewName(), "creature_chibchib");

    // Ends after the fifth field, hp. Fields beyond the end are missing rather than empty, and a
    // real number then reads as NaN instead of 0.
    CreatureLibraryData shortRecord(Compressor::Compress("3,Shorty,,,10"));
    EXPECT_EQ(shortRecord.hp, 10);
    EXPECT_TRUE(std::isnan(shortRecord.developmentMultiplier));  // a missing real field
}

TEST(CreatureLibraryData, LearnList) {
    CreatureLibraryData c;
    c.addLearningMove(30, 9);
    // A move can stand in the list once; the first level given wins and the second call is
    // ignored.
    c.addLearningMove(30, 5);  // already listed: learned at 9 only
    EXPECT_EQ(c.learningMoves.size(), 1u);
    EXPECT_EQ(c.getMovesLearnedAtLevel(9), std::vector<int>{30});
    EXPECT_TRUE(c.getMovesLearnedAtLevel(5).empty());

    CreatureLibraryData d;
    // Added out of order on purpose: the results below come back sorted by level, with moves 1 and
    // 2, both learned at level 1, in the order they were added.
    d.addLearningMove(14, 14);
    d.addLearningMove(9, 9);
    d.addLearningMove(1, 1);
    d.addLearningMove(2, 1);
    d.addLearningMove(5, 5);
    EXPECT_EQ(d.getDefaultMovesForLevel(10), (std::vector<int>{1, 2, 5, 9}));
    // At level 14 five moves qualify but a creature starts with at most four, so the earliest,
    // move 1, is dropped. At level 10 exactly four qualify.
    EXPECT_EQ(d.getDefaultMovesForLevel(14), (std::vector<int>{2, 5, 9, 14}));
    // Nothing is learned at level 0 or below, so the fallback is move 1; a creature is not left
    // without a move. An empty learn list gives the same.
    EXPECT_EQ(d.getDefaultMovesForLevel(0), std::vector<int>{1});
    CreatureLibraryData none;
    EXPECT_EQ(none.getDefaultMovesForLevel(50), std::vector<int>{1});

    // The argument is a position in the level-sorted list, not a move id: position 0 removes move
    // 1 and leaves move 2 in front. Position 99 is past the end and must be tolerated.
    d.removeLearningMove(0);
    d.removeLearningMove(99);
    EXPECT_EQ(d.learningMoves.front().moveID, 2);

    std::vector<int> dup{3, 1, 3, 2, 1};
    // Works in place and keeps the first occurrence of a value, so the order of the rest is
    // preserved.
    CreatureLibraryData::removeDuplicate(dup);
    EXPECT_EQ(dup, (std::vector<int>{3, 1, 2}));
}

TEST(CreatureLibraryData, LearnListFieldReadsPairs) {
    // Read as id and level pairs: 10 at 5, 11 at 1, 10 at 9, then 12 alone. The second 10 is a
    // repeat and is ignored, leaving three moves sorted by level.
    CreatureLibraryData c(recordText({{1, "2"}, {2, "X"}, {30, Compressor::Compress("10,5,11,1,10,9,12")}}));
    ASSERT_EQ(c.learningMoves.size(), 3u);
    EXPECT_EQ(c.learningMoves[0].moveID, 12);  // a last id without a level is learned at 0
    EXPECT_EQ(c.learningMoves[0].level, 0);
    EXPECT_EQ(c.learningMoves[1].moveID, 11);
    EXPECT_EQ(c.learningMoves[2].moveID, 10);
    EXPECT_EQ(c.learningMoves[2].level, 5);
}

TEST(CreatureLibraryData, WritesAndReadsBack) {
    CreatureLibraryData c;
    c.id = 42;
    c.name = "Snozo";
    c.description = "Sleepy, coiled";
    c.hp = 51;
    c.hpPerLevel = 3.25;
    c.creatureSecondaryType = 4;
    c.habitat = "Dart Forest";
    c.catchRate = 180;
    c.speciesXPMultiplier = 70;
    c.battleTextureOffset = {100, 200};
    // An empty learn list must come back empty, not as one move with id 0.
    CreatureLibraryData noMoves(c.convertToString());
    EXPECT_TRUE(noMoves.learningMoves.empty());
    // An empty learn list is written as "".
    auto fields = Compressor::UnCompress(c.convertToString());
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t pos; (pos = fields.find(',', start)) != std::string::npos; start = pos + 1) parts.push_back(fields.substr(start, pos - start));
    parts.push_back(fields.substr(start));
    // Splitting at commas gives 46 parts although the description holds a comma, which shows that
    // it was packed before joining.
    ASSERT_EQ(parts.size(), 46u);
    // Index 29 is field 30, the learn list, since the parts count from 0.
    EXPECT_EQ(parts[29], "");

    c.addLearningMove(5, 3);
    c.addLearningMove(9, 1);
    CreatureLibraryData back(c.convertToString());
    // Comparing the written texts covers the whole record at once, including fields not checked by
    // name below.
    EXPECT_EQ(back.convertToString(), c.convertToString());
    EXPECT_EQ(back.description, "Sleepy, coiled");
    EXPECT_DOUBLE_EQ(back.hpPerLevel, 3.25);
    EXPECT_EQ(back.learningMoves.size(), 2u);
    EXPECT_EQ(back.battleTextureOffset.x, 100);
}

TEST(CreatureLibraryData, LegacyRecordDecodesItsTextsAsLegacy) {
    // The inner texts use the legacy packing as well, because the wrapper decides how both levels
    // are unpacked.
    std::string text = recordText({{1, "9"}, {2, "Oldie"}, {3, Compressor::LegacyCompress("From the old days")},
                                   {30, Compressor::LegacyCompress("4,2,6,7")}, {36, Compressor::LegacyCompress("Attic")}},
                                  true);
    CreatureLibraryData c;
    c.loadXMLFile(text);
    EXPECT_EQ(c.id, 9);
    EXPECT_EQ(c.name, "Oldie");
    EXPECT_EQ(c.description, "From the old days");
    EXPECT_EQ(c.habitat, "Attic");
    ASSERT_EQ(c.learningMoves.size(), 2u);
    EXPECT_EQ(c.learningMoves[1].moveID, 6);
}

TEST(CreatureLibraryData, EmptyTextLeavesNoName) {
    int calls = 0;
    // With empty text the record keeps the id it was given and a placeholder name. The callback
    // runs once in all over this construction and the load below.
    CreatureLibraryData c("", [&](CreatureLibraryData&) { ++calls; }, "../../creatures/X.xml", 12);
    EXPECT_FALSE(c.init);
    EXPECT_EQ(c.id, 12);
    EXPECT_EQ(c.name, "No Creature");
    // Loading empty text clears the placeholder: the id falls from 12 to 0 and the name becomes
    // empty.
    c.loadXMLFile("");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(c.id, 0);
    EXPECT_EQ(c.name, "");
}

TEST(CreatureLibraryData, PictureNames) {
    EXPECT_EQ(CreatureLibraryData::pictureNameFor("Chib Chib"), "creature_chibchib");
    EXPECT_EQ(CreatureLibraryData::pictureNameFor("Zenthibull"), "creature_zenthibull");
    EXPECT_EQ(CreatureLibraryData::pictureNameFor("A B C"), "creature_ab c");  // only the first blank goes
    CreatureLibraryData c;
    EXPECT_EQ(c.sideViewClass(), nullptr);  // no texture source yet
}

}  // namespace
