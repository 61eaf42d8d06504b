/*
 * Checks the table from entry names to move ids, the reading of packed move records and their
 * saving. Test records are built as comma-separated text, packed and put in an in-memory archive,
 * from which the library makes its index. The index holds ids first and a record's fields are
 * filled when that id is looked up, so the order of look-ups matters in these tests. The library
 * also registers itself in a static pointer, which the last test relies on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "game/library/LibraryTestSupport.h"
#include "library/MovesLibrary.h"
#include "utils/base/Compressor.h"

namespace {

// Builds one packed record of 32 fields: id, name and description, then fields 4 to 32, counted
// from 1. Fields not named in extra stay empty but keep their comma, so later ones do not shift.
// With {6, "55"} the sixth field is 55, which reads back as the power.
std::string moveText(int id, const std::string& name, const std::map<int, std::string>& extra = {}, bool legacy = false) {
    // One flag picks the packing for both the inner texts and the whole record, so the two formats
    // are never mixed in one record.
    auto pack = [legacy](const std::string& s) { return legacy ? Compressor::LegacyCompress(s) : Compressor::Compress(s); };
    std::string fields = std::to_string(id) + "," + pack(name) + "," + pack("About " + name);
    for (int i = 4; i <= 32; ++i) {
        fields += ",";
        auto it = extra.find(i);
        if (it != extra.end()) fields += it->second;
    }
    return pack(fields);
}

TEST(MovesLibrary, LookupTable) {
    const auto& t = MovesLibrary::LOOKUP();
    // There are 330 keys for 159 ids because a move can be listed under several spellings, with
    // and without the folder prefix.
    EXPECT_EQ(t.size(), 330u);
    std::set<int> ids;
    for (const auto& [k, v] : t) ids.insert(v);
    EXPECT_EQ(ids.size(), 159u);
    EXPECT_EQ(*ids.begin(), 1);
    // The highest id is above the number of ids, so ids have gaps and cannot serve as indexes into
    // the list.
    EXPECT_EQ(*ids.rbegin(), 237);
    EXPECT_EQ(t.at("../../moves/Bite.xml"), 24);
    EXPECT_EQ(t.at("Bite.xml"), 24);
    // Keys match character for character: the space before the extension belongs to this one, and
    // the name without it is not found.
    EXPECT_EQ(t.at("Water Blast .xml"), 59);
    EXPECT_EQ(t.count("Water Blast.xml"), 0u);
    EXPECT_EQ(t.at("Cheap Shot.xml"), 28);
    EXPECT_EQ(t.at("Cheapshot.xml"), 28);
    EXPECT_EQ(t.at("../../moves/Short CIrcuit.xml"), 77);
}

TEST(MovesLibrary, IndexesAndReadsLazily) {
    eng::TraceCapture trace;
    // The data may stand directly in Move, in a Data element inside it, or bare without any tags.
    // The third entry's name is not in the look-up table, so three of the four entries become
    // records.
    auto archive = makeArchive({{"../../moves/Bite.xml", "<Move>" + moveText(24, "Bite", {{6, "55"}, {7, "0"}, {8, "1"}, {27, "0"}, {28, "0"}}) + "</Move>"},
                                {"Tackle.xml", "<Move><Data>" + moveText(1, "Tackle", {{6, "35"}, {8, "7"}}) + "</Data></Move>"},
                                {"../../moves/Unknown Move.xml", "<Move>x</Move>"},
                                {"Zap Tackle.xml", moveText(237, "Zap Tackle", {}, true)}});
    MovesLibrary lib(false, archive);
    EXPECT_EQ(lib.percentLoaded, 100);
    EXPECT_TRUE(trace.contains("MovesLibrary->onEventComplete, took: "));
    ASSERT_EQ(lib.moves().size(), 3u);
    // The records are ordered by id and not by their place in the archive, where Bite with id 24
    // comes first.
    EXPECT_EQ(lib.moves()[0]->id, 1);

    // An id no record has gives the lowest id, unread.
    auto fallback = lib.getMove(35);
    EXPECT_EQ(fallback->id, 1);
    EXPECT_FALSE(fallback->init);
    EXPECT_TRUE(fallback->name.empty());

    auto bite = lib.getMove(24);
    EXPECT_EQ(bite->name, "Bite");
    EXPECT_EQ(bite->power, 55);
    EXPECT_EQ(bite->accuracy, 1);  // 0 becomes 1
    EXPECT_EQ(bite->minHitsPerTurn, 1);
    EXPECT_EQ(bite->maxHitsPerTurn, 1);
    EXPECT_EQ(bite->descriptionLong(), "About Bite\n\nRange Move");
    // A second look-up gives the same object, so a record is not built anew for each caller.
    EXPECT_EQ(lib.getMove(24), bite);

    auto tackle = lib.getMove(1);
    EXPECT_EQ(tackle->name, "Tackle");
    // Field 8 picks the closing line of the long description: 1 gave "Range Move" for Bite, while
    // 7 here has no text of its own.
    EXPECT_EQ(tackle->descriptionLong(), "About Tackle\n\nUnknown");

    auto zap = lib.getMove(237);  // legacy packed text, name and description with it
    EXPECT_EQ(zap->name, "Zap Tackle");
    EXPECT_EQ(zap->description, "About Zap Tackle");
}

TEST(MovesLibrary, RecordRoundTripAndMissingFields) {
    MoveLibraryData m;
    m.id = 50;
    m.name = "Water Gun";
    m.description = "Squirts, then splashes";
    m.type = 1;
    m.pp = 27;
    m.power = 40;
    m.accuracy = 0.95;
    m.attackType = MoveLibraryData::TYPE_RANGE;
    m.animationType = "Water Gun";
    m.paralyzePercent = 0.1;
    MoveLibraryData back;
    back.loadFromString(m.saveToString());
    // Comparing the saved texts covers the saved fields in one step, also those not set above.
    EXPECT_EQ(back.saveToString(), m.saveToString());
    // The comma in the description does not split the record, because texts are packed before the
    // fields are joined with commas.
    EXPECT_EQ(back.description, "Squirts, then splashes");
    EXPECT_DOUBLE_EQ(back.accuracy, 0.95);

    MoveLibraryData shortRec;
    // A record that ends after its second field still loads; the fields that are not there get
    // their missing value instead of stopping the read.
    shortRec.loadFromString(Compressor::Compress("7," + Compressor::Compress("Poke")));
    EXPECT_EQ(shortRec.name, "Poke");
    EXPECT_TRUE(std::isnan(shortRec.burnPercent));  // a missing real field
    EXPECT_TRUE(std::isnan(shortRec.accuracy));  // missing, so not 0: it is not replaced
}

TEST(MovesLibrary, SecondConstructionOnlyTraces) {
    auto archive = makeArchive({{"Bite.xml", "<Move>" + moveText(24, "Bite") + "</Move>"}});
    MovesLibrary lib(false, archive);
    // Created after the first library, so the message it finds can come only from the second
    // construction.
    eng::TraceCapture trace;
    MovesLibrary again(false, archive);
    EXPECT_TRUE(trace.contains("Moves Library should only be created once!!"));
    // The static pointer stays on the first library.
    EXPECT_EQ(MovesLibrary::ref, &lib);
}

}  // namespace
