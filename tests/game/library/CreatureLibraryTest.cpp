/*
 * Checks the library that indexes creature records from an archive and reads them on demand.
 * Construction lists the entries by path, taking ids from a fixed table, and leaves their contents
 * packed; getCreature reads a record the first time it is asked for, while a search by type has to
 * read them all. The constructed library registers itself in a static pointer, and a second one
 * built while it exists does not take over.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "game/library/LibraryTestSupport.h"
#include "library/CreatureLibrary.h"
#include "utils/base/Compressor.h"

namespace {

// Builds an archive entry of 46 fields in which just the id, name, two types and evolution target
// are filled; the type defaults to 0, no second type is -1 and no evolution is 0.
std::string entryXml(int id, const std::string& name, int type = 0, int secondary = -1, int evolvesTo = 0) {
    std::string fields = std::to_string(id) + "," + name;
    for (int i = 3; i <= 46; ++i) {
        fields += ",";
        if (i == 26) fields += std::to_string(type);
        if (i == 27) fields += std::to_string(secondary);
        if (i == 28) fields += std::to_string(evolvesTo);
    }
    return "<Creature>" + Compressor::Compress(fields) + "</Creature>";
}

TEST(CreatureLibrary, LookupTable) {
    const auto& t = CreatureLibrary::LOOKUP();
    EXPECT_EQ(t.size(), 181u);
    std::set<int> ids;
    for (const auto& [k, v] : t) ids.insert(v);
    // There are two fewer ids than paths because 36 and 39 are each reachable under two spellings,
    // checked below.
    EXPECT_EQ(ids.size(), 179u);
    EXPECT_EQ(t.at("../../creatures/Dandylion.xml"), 1);
    EXPECT_EQ(t.at("../../creatures/Levacuda.xml"), 36);
    EXPECT_EQ(t.at("../../creatures/Leviacuda.xml"), 36);
    EXPECT_EQ(t.at("../../creatures/Chib Chib.xml"), 39);
    EXPECT_EQ(t.at("../../creatures/Chibchib.xml"), 39);
    EXPECT_EQ(t.at("../../creatures/Vulcaleon.xml"), 162);
    EXPECT_EQ(t.at("../../creatures/Ruvurori.xml"), 171);
    EXPECT_EQ(t.at("../../creatures/Narwhalite.xml"), 178);
}

TEST(CreatureLibrary, IndexesLazilyAndReadsOnce) {
    eng::TraceCapture trace;
    // The entries are deliberately out of id order, and the third path is not in the table, so
    // sorting and the handling of unknown paths both show in the list.
    auto archive = makeArchive({{"../../creatures/Flofox.xml", entryXml(4, "Flofox", 4, -1, 5)},
                                {"../../creatures/Dandylion.xml", entryXml(1, "Dandylion", 0)},
                                {"../../creatures/Mystery.xml", entryXml(77, "Mystery", 5)},
                                {"../../creatures/Wintail.xml", entryXml(5, "Wintail", 4, 3)}});
    CreatureLibrary lib(false, true, archive);
    bool heard = false;
    lib.addEventListener("complete", &heard, "t", [&](const eng::Event&) { heard = true; });
    EXPECT_EQ(CreatureLibrary::ref, &lib);
    EXPECT_EQ(lib.percentLoaded, 100);
    EXPECT_TRUE(trace.contains("Time Taken to Load Creatures: "));
    ASSERT_EQ(lib.creatures().size(), 5u);  // the empty record and one per entry
    EXPECT_EQ(lib.creatures()[0]->id, 0);
    // The id comes from the path table alone at this point; the 77 inside the packed record has
    // not been read.
    EXPECT_EQ(lib.creatures()[1]->id, 0);  // not in the table: id 0, kept in the list
    EXPECT_EQ(lib.creatures()[2]->id, 1);
    EXPECT_EQ(lib.unreadCount(), 4);
    // The names still hold the placeholder, which shows that indexing did not unpack any record.
    for (const auto& r : lib.creatures()) EXPECT_EQ(r->name, "No Creature");

    auto fox = lib.getCreature(4);
    EXPECT_EQ(fox->name, "Flofox");
    EXPECT_TRUE(fox->fastLoadName.empty());
    EXPECT_EQ(lib.getCreature(4), fox);  // same object, not read again
    EXPECT_EQ(lib.unreadCount(), 3);
    // The link back is found through the other record: entry 4 was written with 5 as its evolution
    // target.
    EXPECT_EQ(lib.getCreature(5)->evolvesFrom(), fox.get());

    // Zero, a negative id and an id that the table knows but this archive lacks all give the empty
    // record, so callers get an object rather than null.
    for (int id : {0, -5, 36}) {
        auto none = lib.getCreature(id);
        EXPECT_EQ(none->id, 0);
        EXPECT_EQ(none->name, "No Creature");
    }
    EXPECT_FALSE(heard);  // "complete" went out before anyone listened
}

TEST(CreatureLibrary, ByTypeReadsEverythingAndOwnedReadsNothing) {
    auto archive = makeArchive({{"../../creatures/Flofox.xml", entryXml(4, "Flofox", 4)},
                                {"../../creatures/Wintail.xml", entryXml(5, "Wintail", 4, 3)},
                                {"../../creatures/Tomaling.xml", entryXml(21, "Tomaling", 3)},
                                {"../../creatures/Niptune.xml", entryXml(10, "Niptune", 1)}});
    CreatureLibrary lib(false, true, archive);
    // Ownership is asked by id through a static hook, so nothing needs reading. The hook is
    // cleared straight after the call to keep it from affecting other tests.
    CreatureLibrary::hasOwnedCreature = [](int id) { return id == 10; };
    auto owned = lib.caughtCreatures();
    CreatureLibrary::hasOwnedCreature = nullptr;
    ASSERT_EQ(owned.size(), 1u);
    EXPECT_EQ(lib.unreadCount(), 4);
    auto air = lib.getCreaturesByType(CreatureLibrary::CREATURETYPE_AIR);
    // Either type counts: Wintail matches by its second type, 3, and Tomaling by its first.
    // Results follow id order, 5 before 21.
    ASSERT_EQ(air.size(), 2u);
    EXPECT_EQ(air[0]->name, "Wintail");
    EXPECT_EQ(air[1]->name, "Tomaling");
    EXPECT_EQ(lib.unreadCount(), 0);
    auto first = lib.firstStageCreatures();
    // No entry here evolves into another, so the whole list passes, the empty record included.
    EXPECT_EQ(first.size(), lib.creatures().size());
}

TEST(CreatureLibrary, SecondConstructionOnlyTraces) {
    auto archive = makeArchive({{"../../creatures/Flofox.xml", entryXml(4, "Flofox", 4)}});
    CreatureLibrary lib(false, true, archive);
    eng::TraceCapture trace;
    CreatureLibrary again(true, true, archive);
    EXPECT_TRUE(trace.contains("CreatureLibrary should only be created once!!"));
    // The first library stays the registered one; the second loads nothing and its progress
    // remains at 0.
    EXPECT_EQ(CreatureLibrary::ref, &lib);
    EXPECT_EQ(again.percentLoaded, 0);
}

TEST(CreatureLibrary, DamagedEntriesGiveTheEmptyRecordLater) {
    eng::TraceCapture trace;
    // One entry is broken XML, the other sound XML around text that cannot be unpacked. Neither
    // disturbs construction, because contents are read later.
    auto archive = makeArchive({{"../../creatures/Flofox.xml", "<Creature><broken"},
                                {"../../creatures/Niptune.xml", "<Creature>not packed text</Creature>"}});
    CreatureLibrary lib(false, true, archive);
    auto fox = lib.getCreature(4);
    // The failed read resets the record, so its id drops from the table's 4 to 0 and the name is
    // empty rather than the placeholder.
    EXPECT_EQ(fox->id, 0);
    EXPECT_EQ(fox->name, "");
    EXPECT_EQ(lib.getCreature(4)->name, "No Creature");  // its old id now finds nothing
    EXPECT_EQ(lib.getCreature(10)->id, 0);
    EXPECT_TRUE(trace.contains("not well-formed"));
}

}  // namespace
