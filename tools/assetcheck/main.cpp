// assetcheck: lists every picture name the game's code asks for that no packed asset answers,
// and every registry entry whose file the content build did not make; fails when there is any.
// Run by the build after the content steps (cmake/95-asset-check.cmake).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lib/PictureNames.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    fs::path assets, stamp;
    std::vector<fs::path> sources;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--assets") assets = next();
        else if (a == "--sources") sources.push_back(next());
        else if (a == "--stamp") stamp = next();
        else {
            std::fprintf(stderr, "usage: assetcheck --assets DIR --sources DIR [--sources DIR...] [--stamp FILE]\n");
            return 2;
        }
    }
    if (assets.empty() || sources.empty()) {
        std::fprintf(stderr, "assetcheck: --assets and --sources are required\n");
        return 2;
    }
    int faults = 0;
    for (const std::string& e : zvtools::missingRegistryFiles(assets)) {
        std::fprintf(stderr, "assetcheck: the registry names %s, which the content build did not make\n", e.c_str());
        ++faults;
    }
    for (const auto& u : zvtools::unansweredNames(zvtools::pictureNamesUnder(sources), assets)) {
        std::fprintf(stderr, "%s:%d: assetcheck: the code asks for the picture \"%s\", which no asset answers\n",
                     u.file.c_str(), u.line, u.name.c_str());
        ++faults;
    }
    if (faults) {
        std::fprintf(stderr, "assetcheck: %d missing picture(s); draw them in content/ and register them\n", faults);
        return 1;
    }
    if (!stamp.empty()) {
        fs::create_directories(stamp.parent_path());
        std::ofstream(stamp, std::ios::trunc) << "ok\n";
    }
    return 0;
}
