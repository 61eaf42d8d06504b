#include "contentc/Build.h"

#include <fstream>

#include "lib/ContentError.h"
#include "lib/FileOut.h"

namespace contentc {

void build(const Options& o) {
    if (o.only.empty() || o.only == "fonts") buildFont(o);
    if (o.only.empty() || o.only == "ui") buildInterface(o);
    if (o.only.empty() || o.only == "audio") buildAudio(o);
    if (!o.stamp.empty()) {
        std::filesystem::create_directories(o.stamp.parent_path());
        std::ofstream(o.stamp, std::ios::trunc) << "ok\n";
    }
}

void buildFont(const Options&) {}
void buildInterface(const Options&) {}
void buildAudio(const Options&) {}

}  // namespace contentc
