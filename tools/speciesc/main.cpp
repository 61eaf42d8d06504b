// speciesc: builds the species, move and move-animation archives and the creature pictures.
#include <cstdio>
#include <string>

#include "lib/ContentError.h"
#include "speciesc/Build.h"

// Turns the command line into an Options record and hands it to the build. A missing required path
// ends the run with code 2 before any building starts; otherwise the exit code is whatever runTool
// returns.
int main(int argc, char** argv) {
    speciesc::Options opt;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option given last without its value yields an empty string, so a trailing --content
        // is caught by the check below.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--content") opt.contentDir = next();
        else if (a == "--out") opt.outDir = next();
        else if (a == "--stamp") opt.stamp = next();
        else if (a == "--contact-sheet") opt.contactSheet = next();
        else if (a == "--svg-dir") opt.svgDir = next();
        else if (a == "--check") opt.checkOnly = true;
        else {
            std::fprintf(stderr,
                         "usage: speciesc --content DIR --out ASSETS_DIR [--stamp FILE] [--contact-sheet PNG] [--svg-dir DIR] [--check]\n");
            return 2;
        }
    }
    // --check lifts the need for --out, but --content is still required.
    if (opt.contentDir.empty() || (opt.outDir.empty() && !opt.checkOnly)) {
        std::fprintf(stderr, "speciesc: --content and --out are required\n");
        return 2;
    }
    return zvtools::runTool("speciesc", [&] { speciesc::build(opt); });
}
