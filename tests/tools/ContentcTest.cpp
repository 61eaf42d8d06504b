/*
 * Checks contentc from two sides: by opening the assets the build has already made, and by running
 * the program through a shell on the real content or on a spoilt copy of it. runContentc hands
 * back the exit code and the text of the error stream, which the tests search for file and record
 * names. Each run writes to a temporary folder that the test makes first and removes at its end.
 * The build's own assets are only read, as the reference to compare with.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "lib/FileOut.h"
#include "lib/Picture.h"
#include "utils/media/Assets.h"

namespace fs = std::filesystem;

namespace {
// The random number keeps runs at the same time apart. The caller must remove the folder.
fs::path freshDir(const std::string& name) {
    fs::path p = fs::temp_directory_path() / ("zv_contentc_" + name + "_" + std::to_string(std::random_device{}()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// Runs contentc; returns its exit code and fills `err` with its error output.
int runContentc(const fs::path& content, const fs::path& out, const std::string& only, std::string& err) {
    // The error file lies beside the output folder, not in it, so a walk over the output meets
    // only what contentc wrote.
    fs::path errFile = out.parent_path() / (out.filename().string() + ".err");
    std::string cmd = std::string("\"") + ZV_BIN_DIR + "/contentc\" --content \"" + content.string() + "\" --out \"" +
                      out.string() + "\"" + (only.empty() ? "" : " --only " + only) + " 2>\"" + errFile.string() + "\"";
    int rc = std::system(cmd.c_str());
    err = zvtools::readFile(errFile);
    // system() gives a wait status, not an exit code. A program ended by a signal gives -1, so a
    // crash cannot pass for the expected 1.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// Needs four bytes from `at` on. Each goes through unsigned char, or values from 0x80 up would be
// sign-extended; the last is widened before the shift into the top bits. Bytes 22 56 00 00 (hex)
// give 0x5622, which is 22050.
std::uint32_t le32(const std::string& s, std::size_t at) {
    return static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8) |
           (static_cast<unsigned char>(s[at + 2]) << 16) | (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24);
}
// Holds for mono 16-bit sound behind the plain 44-byte WAV header, with the data size at 40 and
// the sample rate at 24: 44100 bytes at 22050 make 1 second.
double wavSeconds(const std::string& w) { return le32(w, 40) / 2.0 / le32(w, 24); }
}  // namespace

TEST(ContentcTest, BuiltAssetsHoldEverySoundTrackPictureAndTheFont) {
    fs::path root = ZV_BUILD_ASSETS_DIR;
    for (const Assets::Entry& e : Assets::catalogue()) {
        fs::path p = root / e.path;
        ASSERT_TRUE(fs::exists(p)) << e.key << " " << e.path;
        if (e.kind == Assets::Kind::Sound || e.kind == Assets::Kind::Music) {
            std::string w = zvtools::readFile(p);
            EXPECT_EQ(le32(w, 24), 22050u) << e.key;
            double s = wavSeconds(w);
            if (e.kind == Assets::Kind::Sound) {
                EXPECT_GE(s, 0.05) << e.key;
                EXPECT_LE(s, 1.5) << e.key;
            } else {
                EXPECT_GE(s, 60.0) << e.key;  // random starts reach 45 s into a track
            }
        }
    }
    EXPECT_TRUE(fs::exists(root / Assets::FONT_PATH));
    // A click is short; the clicks of the wheel are one sound.
    EXPECT_LT(wavSeconds(zvtools::readFile(root / "audio/sfx/wheelButton1.wav")), 0.1);
}

TEST(ContentcTest, RebuildIsDeterministicAndTouchesNothing) {
    fs::path out = freshDir("out");
    std::string err;
    ASSERT_EQ(runContentc(fs::path(ZV_SOURCE_DIR) / "content", out, "ui", err), 0) << err;
    // Equal bytes show that the result is repeatable; equal write times show that the second run
    // left the files alone.
    std::map<std::string, std::pair<std::string, fs::file_time_type>> first;
    for (auto& f : fs::recursive_directory_iterator(out))
        if (f.is_regular_file()) first[f.path().string()] = {zvtools::readFile(f.path()), f.last_write_time()};
    // Without files the loops below would pass without checking anything.
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(runContentc(fs::path(ZV_SOURCE_DIR) / "content", out, "ui", err), 0) << err;
    for (auto& [path, v] : first) {
        EXPECT_EQ(zvtools::readFile(path), v.first) << path;
        EXPECT_EQ(fs::last_write_time(path), v.second) << path;
    }
    // The shipped interface pictures are the same as the build's.
    for (auto& [path, v] : first) {
        fs::path rel = fs::relative(path, out);
        EXPECT_EQ(zvtools::readFile(fs::path(ZV_BUILD_ASSETS_DIR) / rel), v.first) << rel;
    }
    fs::remove_all(out);
}

TEST(ContentcTest, FaultsNameTheFileAndTheRecord) {
    // `find` is replaced once in `file`, `only` limits the run to one part of the content, and
    // `expect` must turn up in the error text.
    struct Case {
        std::string file, find, replace, only, expect;
    };
    const std::vector<Case> cases = {
        {"audio/sounds.json", "\"whoosh1\":", "\"whoosh_renamed\":", "audio", "whoosh1"},
        {"audio/sounds.json", "\"burn\": {\"what\": \"a crackling burn\", \"layers\": [",
         "\"burn\": {\"what\": \"a crackling burn\", \"layers\": [{\"wave\": \"kazoo\"},", "audio", "burn"},
        {"audio/music.json", "{\"index\": 6,", "{\"index\": 5,", "audio", "track 5"},
        {"ui/pictures.json", "{\"name\": \"interface_close\"", "{\"name\": \"interface_closed\"", "ui", "interface_close"},
        {"ui/pictures.json", "\"icon_coin.svg\", \"width\": 48, \"height\": 48, \"format\": \"svg\"",
         "\"icon_coin.svg\", \"width\": 48, \"height\": 48, \"format\": \"png\"", "ui", "icon_coin"},
    };
    for (const Case& c : cases) {
        fs::path dir = freshDir("bad");
        fs::copy(fs::path(ZV_SOURCE_DIR) / "content", dir / "content", fs::copy_options::recursive);
        fs::path f = dir / "content" / c.file;
        std::string text = zvtools::readFile(f);
        auto at = text.find(c.find);
        // Stops when the content no longer holds the text, since the run would then see an
        // unspoilt copy.
        ASSERT_NE(at, std::string::npos) << c.find;
        text.replace(at, c.find.size(), c.replace);
        zvtools::writeFileIfChanged(f, text);
        std::string err;
        EXPECT_EQ(runContentc(dir / "content", dir / "out", c.only, err), 1) << c.expect;
        // Looks for the name without its folder: audio/sounds.json becomes sounds.json.
        EXPECT_NE(err.find(c.file.substr(c.file.find('/') + 1)), std::string::npos) << err;
        EXPECT_NE(err.find(c.expect), std::string::npos) << err;
        fs::remove_all(dir);
    }
}

TEST(ContentcTest, TheTitleBannerCarriesTheGamesNameInItsLettering) {
    // The banner of the SVG alone is a plain gradient; the built picture letters the name over it
    // with the dark teal outline and a light fill.
    fs::path src = fs::path(ZV_SOURCE_DIR) / "content" / "ui" / "mainTitleScreen1.svg";
    zvtools::Picture plain = zvtools::rasteriseSvg(zvtools::readFile(src), 960, 640);
    zvtools::Picture built = zvtools::decodePicture(zvtools::readFile(fs::path(ZV_BUILD_ASSETS_DIR) / "ui/mainTitleScreen1.png"));
    int ink = 0, changed = 0;
    // The window is 480 by 70, or 33600 pixels, so the limits below ask for about 15 percent
    // changed and 6 percent in the outline colour.
    for (int y = 180; y < 250; ++y)
        for (int x = 240; x < 720; ++x) {
            std::uint32_t b = zvtools::pixelAt(built.get(), x, y), p = zvtools::pixelAt(plain.get(), x, y);
            if (b != p) ++changed;
            // The mask drops the top byte, so just the lower 24 bits are compared.
            if ((b & 0xFFFFFF) == 0x042C43) ++ink;
        }
    EXPECT_GT(changed, 5000) << "lettering over the banner";
    EXPECT_GT(ink, 2000) << "outlined in the game's text colour";
}
