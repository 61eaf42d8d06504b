/*
 * Checks how packed move animations are indexed by entry name and unpacked on request. Each test
 * builds a small archive, gives it to a library and asks for animations by name. The index is made
 * at construction, while an entry's content is decoded at its first look-up.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/library/LibraryTestSupport.h"
#include "library/MovesAnimLibrary.h"
#include "utils/base/Compressor.h"

namespace {

// Packs in two layers: name and data are packed singly, joined by a comma and packed again. A
// look-up removes only the outer layer, so the name in its result is still packed.
std::string anim(const std::string& name) {
    return Compressor::LegacyCompress(Compressor::LegacyCompress(name) + "," + Compressor::LegacyCompress(",0,0,0,,1,,0,-1,-1,"));
}

TEST(MovesAnimLibrary, LooksUpByNameWhateverTheCase) {
    eng::TraceCapture trace;
    // A key is the entry name without its last three characters, in lower case, so "Bite.an" and
    // "BITE.xx" both become "bite".
    auto archive = makeArchive({{"Bite.an", anim("Bite")}, {"2 hit.an", anim("2 hit")}, {"BITE.xx", anim("Bite again")}});
    MovesAnimLibrary lib(archive);
    EXPECT_EQ(MovesAnimLibrary::ref, &lib);
    EXPECT_EQ(lib.percentLoaded, 0);
    EXPECT_TRUE(trace.contains("Moves anim lib: "));
    EXPECT_EQ(lib.allAnims().size(), 2u);  // "bite" and "2 hit"

    std::string a = lib.getMoveAnim("", "bItE");
    // Skips the "unc" mark and takes the text up to the first comma, which is the packed name.
    ASSERT_EQ(a.rfind("unc", 0), 0u);
    // The later of two entries with one key wins.
    EXPECT_EQ(Compressor::LegacyUnCompress(a.substr(3, a.find(',') - 3)), "Bite again");
    EXPECT_EQ(lib.getMoveAnim("", "BITE"), a);
    EXPECT_FALSE(lib.allAnims().at("bite").entry.has_value());  // unpacked once and held
    EXPECT_EQ(lib.getMoveAnim("", "2 Hit").substr(0, 3), "unc");

    auto listed = lib.getMoveAnimsForCategory("");
    ASSERT_EQ(listed.size(), 2u);
    // Listed in key order, where the digit comes before the letter.
    EXPECT_EQ(listed[0].first, "2 hit");
}

TEST(MovesAnimLibrary, MissingAnimationGivesEmptyAndTraces) {
    auto archive = makeArchive({{"Bite.an", anim("Bite")}, {"Junk.an", "not base64 at all!"}});
    MovesAnimLibrary lib(archive);
    eng::TraceCapture trace;
    EXPECT_EQ(lib.getMoveAnim("", "Tackle"), "");
    EXPECT_TRUE(trace.contains("Error getting move  "));
    EXPECT_EQ(lib.getMoveAnim("", "junk"), "");  // undecodable: the move plays the default hit
    EXPECT_EQ(lib.getMoveAnim("fire", "bite"), "");
    EXPECT_EQ(MovesAnimLibrary::keyForEntry("Water Gun.an"), "water gun");
    EXPECT_EQ(MovesAnimLibrary::keyForEntry("ab"), "");
}

}  // namespace
