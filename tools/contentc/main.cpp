// contentc: builds the core content of the game from content/ into the assets folder.
#include <cstring>
#include <filesystem>
#include <string>

#include "contentc/Build.h"
#include "lib/ContentError.h"

// Collects the options, then runs the build inside runTool, whose result is the exit code. A bad
// command line returns 2 before any building starts.
int main(int argc, char** argv) {
    contentc::Options opt;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Steps i past the value it takes, so the loop does not read it as an option. An option at
        // the very end yields an empty text, which the check below rejects for the two required
        // folders.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--content") opt.contentDir = next();
        else if (a == "--out") opt.outDir = next();
        else if (a == "--stamp") opt.stamp = next();
        else if (a == "--only") opt.only = next();
        else if (a == "--sheet") opt.sheet = next();
        else if (a == "--loudness-report") opt.loudnessReport = next();
        else {
            std::fprintf(stderr, "usage: contentc --content DIR --out DIR [--stamp FILE] [--only ui|audio|fonts] [--sheet PNG] [--loudness-report TXT]\n");
            return 2;
        }
    }
    if (opt.contentDir.empty() || opt.outDir.empty()) {
        std::fprintf(stderr, "contentc: --content and --out are required\n");
        return 2;
    }
    return zvtools::runTool("contentc", [&] { contentc::build(opt); });
}
