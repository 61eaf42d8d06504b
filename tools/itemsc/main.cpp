// itemsc: builds the item catalogue's content (the items file, the item pictures and a contact
// sheet) from content/items into the assets folder.
#include <cstdio>
#include <string>

#include "itemsc/ItemsBuild.h"
#include "lib/ContentError.h"

int main(int argc, char** argv) {
    itemsc::Options opt;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--content") opt.contentDir = next();
        else if (a == "--out") opt.outDir = next();
        else if (a == "--sheet") opt.sheet = next();
        else if (a == "--stamp") opt.stamp = next();
        else {
            std::fprintf(stderr, "usage: itemsc --content DIR --out DIR [--sheet PNG] [--stamp FILE]\n");
            return 2;
        }
    }
    if (opt.contentDir.empty() || opt.outDir.empty()) {
        std::fprintf(stderr, "itemsc: --content and --out are required\n");
        return 2;
    }
    return zvtools::runTool("itemsc", [&] { itemsc::build(opt); });
}
