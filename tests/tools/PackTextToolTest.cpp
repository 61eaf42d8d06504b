// Runs the packtext program from the build's bin folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "utils/base/Compressor.h"
#include "tests/support/TempDataDir.h"

namespace {

namespace fs = std::filesystem;

// The status stays -1 unless the program exits normally, so neither a crash nor a failed start
// looks like success.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

class PackTextTool : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("packtext-test-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // `args` goes to the shell unquoted so that it splits into words: "pack extra" becomes two
    // arguments and "" none. `input` travels through a file, which keeps line breaks and odd bytes
    // as they are.
    ToolRun run(const std::string& args, const std::string& input) {
        fs::path in = dir / "in", out = dir / "out", err = dir / "err";
        std::ofstream(in, std::ios::binary) << input;
        std::string cmd = "'" + (fs::path(ZV_BIN_DIR) / "packtext").string() + "' " + args + " < '" + in.string() +
                          "' > '" + out.string() + "' 2> '" + err.string() + "'";
        ToolRun r;
        int rc = std::system(cmd.c_str());
        r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        r.out = support::readFile(out);
        r.err = support::readFile(err);
        return r;
    }
    fs::path dir;
};

TEST_F(PackTextTool, PacksAndUnpacksWithoutAddingANewline) {
    ToolRun r = run("pack", "abc");
    EXPECT_EQ(r.status, 0);
    // The exact text pins the packed form, and would also show a line break added at the end.
    EXPECT_EQ(r.out, "eNpj47axS0xKBgAE4QGy");
    r = run("unpack", "eNpj47axS0xKBgAE4QGy");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "abc");
    r = run("legacy-pack", "abc");
    // The same three letters pack differently in the legacy mode, so a mix-up of the two modes
    // would be noticed.
    EXPECT_EQ(r.out, "eNpj47bXSkxKBgAEoAGh");
    r = run("legacy-unpack", "eNpj47bXSkxKBgAEoAGh\n");  // a trailing line break is tolerated
    EXPECT_EQ(r.out, "abc");
    // Holds a comma, line breaks and a two-byte UTF-8 letter. The tool must agree with Compressor
    // called directly, then give back the same bytes.
    std::string text = "line one\nline two, \xC3\xA9\n";
    r = run("pack", text);
    EXPECT_EQ(r.out, Compressor::Compress(text));
    EXPECT_EQ(run("unpack", r.out).out, text);
}

TEST_F(PackTextTool, DamagedInputGivesNothingAndAReason) {
    ToolRun r = run("unpack", "not packed!");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Data to be uncompressed was not packed!"), std::string::npos) << r.err;
}

TEST_F(PackTextTool, BadOrMissingModePrintsUsage) {
    // No mode, an unknown mode and one word too many.
    for (const char* args : {"", "squash", "pack extra"}) {
        ToolRun r = run(args, "abc");
        // Status 2 means wrong use, apart from 1 for damaged input.
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.out, "") << args;
        EXPECT_NE(r.err.find("usage:"), std::string::npos) << args;
    }
}

}  // namespace
