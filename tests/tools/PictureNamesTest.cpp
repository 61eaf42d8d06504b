// The content build's picture-name check: which names the code asks for, and which no asset answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "lib/PictureNames.h"

namespace {
namespace fs = std::filesystem;

// Drops file and line but keeps order and repeats, so tests can compare plain lists.
std::vector<std::string> names(const std::vector<zvtools::PictureNameUse>& aUses) {
    std::vector<std::string> out;
    for (const auto& u : aUses) out.push_back(u.name);
    return out;
}

TEST(PictureNames, CallsAndNameTablesCountCommentsMadeTexturesAndPrefixesDoNot) {
    const std::string src = R"src(
        auto a = ScreenKit::picture("interface_panel", 10, 10, 0xFF000000);
        auto b = KitNodes::pictureSprite("movebutton");
        // KitNodes::pictureSprite("interface_incomment");
        /* "icon_inblock" */
        auto c = KitNodes::solidTexture("icon_madehere", 4, 4, 0);
        const char* kTable[] = {"battlebg_moon", "item_"};
        setSprite("clipTextureId", "clipPictureName");
        std::string label = "Interface Text";
        auto d = picture("interface_logo", "interface_logomain");
    )src";
    auto uses = zvtools::pictureNamesIn(src, "fixture.cpp");
    // The names come in source order. Left out are those in comments, the name solidTexture makes
    // itself, "item_" as a mere prefix, and the label with a capital and a space. Where a call has
    // two names, as in the last line of the source, only the second counts.
    EXPECT_EQ(names(uses), (std::vector<std::string>{"interface_panel", "movebutton", "battlebg_moon", "clipPictureName",
                                                     "interface_logomain"}));
    EXPECT_EQ(uses.front().line, 2);
    EXPECT_EQ(uses.front().file, "fixture.cpp");
}

TEST(PictureNames, ANameIsAnsweredByARegistryFileOrAnItemOrCreaturePicture) {
    const fs::path dir = fs::temp_directory_path() / ("picturenames-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir / "ui");
    fs::create_directories(dir / "items");
    std::ofstream(dir / "ui" / "movebutton.png") << "x";
    std::ofstream(dir / "items" / "item_potion1.png") << "x";
    // Two names have a file below. Of the rest, avatar_nowhere is asked for twice, to see how
    // repeats are reported.
    std::vector<zvtools::PictureNameUse> uses = {
        {"movebutton", "a.cpp", 1}, {"item_potion1", "b.cpp", 2}, {"interface_statbox", "c.cpp", 3},
        {"avatar_nowhere", "d.cpp", 4}, {"avatar_nowhere", "e.cpp", 5}};
    auto missing = zvtools::unansweredNames(uses, dir);
    // The result holds each name once, sorted: avatar_nowhere comes first and its second use is
    // folded in. Asserted, because an entry is read by index next.
    ASSERT_EQ(names(missing), (std::vector<std::string>{"avatar_nowhere", "interface_statbox"}))
        << "a registry name whose file was not made is missing too";
    EXPECT_EQ(missing[0].file, "d.cpp") << "the first use is named";
    fs::remove_all(dir);
}

}  // namespace
