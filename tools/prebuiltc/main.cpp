// prebuiltc: makes ahead the files the game's start reads instead of rendering and decoding them
// itself (the texture-font atlas and the start pictures' pixels), in the assets folder.
//
//   prebuiltc --assets DIR [--stamp FILE]
#include <cstdio>
#include <string>

#include "lib/ContentError.h"
#include "lib/FileOut.h"
#include "lib/Prebuilt.h"
#include "utils/media/Assets.h"

int main(int argc, char** argv) {
    std::string assets, stamp;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--assets") assets = next();
        else if (a == "--stamp") stamp = next();
        else {
            std::fprintf(stderr, "usage: prebuiltc --assets DIR [--stamp FILE]\n");
            return 2;
        }
    }
    if (assets.empty()) {
        std::fprintf(stderr, "prebuiltc: --assets is required\n");
        return 2;
    }
    return zvtools::runTool("prebuiltc", [&] {
        Assets::setRoot(assets);
        zvtools::writePrebuiltFiles(assets);
        if (!stamp.empty()) zvtools::writeStamp(stamp, "prebuilt\n");
    });
}
