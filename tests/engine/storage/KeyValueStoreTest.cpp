/*
 * Runs the named JSON stores against a temporary data directory. A store reads its file when it is
 * opened, set changes memory, and the file follows at the end of a frame or at a flush. closeAll
 * followed by open stands in for a restart, since the values then have to come from the file.
 * Trace output is captured where a problem is reported by a trace line and not by a return value.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Storage.h"
#include "support/TempDataDir.h"

using eng::KeyValueStore;
using eng::Value;

TEST(KeyValueStore, RefusesNamesOutsideTheFixedSet) {
    support::TempDataDir dir;
    eng::TraceCapture trace;
    // The names cover path climbing, a number past the known saves, a difference in case only, the
    // empty name and a name with its extension.
    for (const char* name : {"../etc/passwd", "save4", "Save0", "", "qs2/../x", "lastsave.json"})
        EXPECT_EQ(KeyValueStore::open(name), nullptr) << name;
    EXPECT_TRUE(trace.contains("refused unknown store"));
    EXPECT_NE(KeyValueStore::open("save0"), nullptr);
    // Opening save0 alone creates no file, so the directory stays empty even after the accepted
    // name.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(KeyValueStore, WritesAreReadFromMemoryAndReachTheFileAtTheFrameEnd) {
    support::TempDataDir dir;
    auto* s = KeyValueStore::open("save1");
    s->set("playerName", Value("Ana"));
    s->set("ruvuroriDone", Value(1));
    s->set("quests", Value(eng::ValueList{Value(1), Value("a,b")}));
    EXPECT_EQ(s->getString("playerName"), "Ana");
    EXPECT_FALSE(std::filesystem::exists(dir.file("save1.json")));
    // endFrame hands the changed store over for writing and flush waits for it; before both, the
    // file must not exist.
    eng::Storage::endFrame();
    eng::Storage::flush();
    ASSERT_TRUE(std::filesystem::exists(dir.file("save1.json")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("save1.json.tmp")));

    KeyValueStore::closeAll();  // as after a restart
    auto* again = KeyValueStore::open("save1");
    EXPECT_EQ(again->getString("playerName"), "Ana");
    EXPECT_EQ(again->getInt("ruvuroriDone"), 1);
    ASSERT_EQ(again->get("quests").asList().size(), 2u);
    EXPECT_EQ(again->get("quests").asList()[1].asString(), "a,b");
}

TEST(KeyValueStore, ManyWritesInOneFrameGiveOneDurableWrite) {
    support::TempDataDir dir;
    auto* s = KeyValueStore::open("musicon");
    // The last pass has i = 99, which is odd, so the value left to be written is false.
    for (int i = 0; i < 100; ++i) s->set("music", Value(i % 2 == 0));
    EXPECT_TRUE(s->dirty());
    KeyValueStore::commitAll();
    KeyValueStore::commitAll();  // nothing new: nothing more queued
    eng::Storage::flush();
    EXPECT_FALSE(s->dirty());
    EXPECT_EQ(support::readFile(dir.file("musicon.json")), "{\"music\":false}");
}

TEST(KeyValueStore, DamagedFilesStartEmptyAreTracedAndKeptAside) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"truncated", "{\"playerName\":\"An"},
        {"not JSON", "\x89PNG\r\n garbage"},
        {"not a record", "[1,2,3]"},
        {"too deep", std::string(500, '[') + std::string(500, ']')},
    };
    for (auto& c : cases) {
        // A fresh directory for each case keeps one case's damaged copy from changing the name
        // given to the next.
        support::TempDataDir dir;
        support::writeFile(dir.file("save2.json"), c.bytes);
        // An intact neighbour shows that damage to one store does not spread to another.
        support::writeFile(dir.file("save3.json"), "{\"playerName\":\"Kept\"}");
        eng::TraceCapture trace;
        auto* s = KeyValueStore::open("save2");
        ASSERT_NE(s, nullptr) << c.what;
        EXPECT_TRUE(s->keys().empty()) << c.what;
        EXPECT_TRUE(trace.contains("store \"save2\" is damaged")) << c.what;
        EXPECT_EQ(support::readFile(dir.file("save2.json.damaged")), c.bytes) << c.what;
        EXPECT_EQ(KeyValueStore::open("save3")->getString("playerName"), "Kept") << c.what;
        // The store works on.
        s->set("playerName", Value("New"));
        eng::Storage::flush();
        KeyValueStore::closeAll();
        EXPECT_EQ(KeyValueStore::open("save2")->getString("playerName"), "New") << c.what;
    }
}

TEST(KeyValueStore, TypedReadsFallBackOnMissingOrOtherKinds) {
    support::TempDataDir dir;
    auto* s = KeyValueStore::open("save0");
    EXPECT_EQ(s->getInt("liveQuest", 0), 0);
    EXPECT_TRUE(s->getBool("crystalAdviceHidden", true));
    s->set("liveQuest", Value(eng::ValueList{}));
    // A list has no integer reading, so the caller's fallback of 7 comes back, while the text "12"
    // below is converted to 12.
    EXPECT_EQ(s->getInt("liveQuest", 7), 7);
    s->set("liveQuest", Value("12"));
    EXPECT_EQ(s->getInt("liveQuest", 0), 12);
    s->set("crystalAdviceHidden", Value(false));
    // A stored false must win over the fallback of true; the fallback is for missing or unreadable
    // kinds.
    EXPECT_FALSE(s->getBool("crystalAdviceHidden", true));
    s->clear();
    EXPECT_FALSE(s->has("crystalAdviceHidden"));
}

// Every store asks for the data directory; when it cannot be made that is traced once, not once
// for each store, and the stores work from memory.
TEST(KeyValueStore, ADataDirectoryThatCannotBeMadeIsTracedOnce) {
    support::TempDataDir dir;
    support::writeFile(dir.file("plain"), "a file, not a directory");
    // The path runs through a regular file, so creating the directory fails whatever the
    // permissions are.
    eng::Storage::useDataDir(dir.file("plain") + "/data");
    {
        eng::TraceCapture trace;
        for (const std::string& name : KeyValueStore::knownNames()) {
            auto* s = KeyValueStore::open(name);
            ASSERT_NE(s, nullptr) << name;
            s->set("k", Value(1));
        }
        eng::Storage::flush();
        std::size_t told = 0;
        for (const std::string& line : trace.lines())
            if (line.find("cannot create the data directory") != std::string::npos) ++told;
        EXPECT_EQ(told, 1u);
        // The flush could not write anything, so this 1 comes from memory.
        EXPECT_EQ(KeyValueStore::open("save0")->getInt("k"), 1);
    }
    // Points the storage back at the real directory before dir is destroyed.
    eng::Storage::useDataDir(dir.path());
}
