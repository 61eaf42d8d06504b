// effectsc: builds the effect pictures and atlases from content/effects/ into the assets folder.
#include <cstdio>
#include <string>

#include "effectsc/Build.h"
#include "lib/ContentError.h"

// Collects the flags into one Options and runs the build inside runTool, whose return value
// becomes the exit code; an unknown argument or a missing folder ends with 2 before that.
int main(int argc, char** argv) {
    effectsc::Options opt;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Steps past the value it takes; a flag in last place yields an empty text.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--content") opt.contentDir = next();
        else if (a == "--out") opt.outDir = next();
        else if (a == "--sheet") opt.sheet = next();
        else if (a == "--stamp") opt.stamp = next();
        else {
            std::fprintf(stderr, "usage: effectsc --content DIR --out DIR [--sheet PNG] [--stamp FILE]\n");
            return 2;
        }
    }
    if (opt.contentDir.empty() || opt.outDir.empty()) {
        std::fprintf(stderr, "effectsc: --content and --out are required\n");
        return 2;
    }
    return zvtools::runTool("effectsc", [&] { effectsc::build(opt); });
}
