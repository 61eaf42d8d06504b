/*
 * Reads whole files and JSON, and replaces an output only when its content differs. Failures to
 * open, write or parse are raised through fail() with the path.
 */
#include "lib/FileOut.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "lib/ContentError.h"

namespace zvtools {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(path.string(), "", "cannot open file");
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) fail(path.string(), "", "cannot read file");
    return ss.str();
}

bool writeFileIfChanged(const fs::path& path, std::string_view bytes) {
    std::error_code ec;
    // Comparing sizes first avoids reading an old file that must differ anyway. If the old file
    // can't be read in full, it is simply rewritten.
    if (fs::exists(path, ec) && fs::is_regular_file(path, ec) && fs::file_size(path, ec) == bytes.size()) {
        std::ifstream in(path, std::ios::binary);
        std::string old(bytes.size(), '\0');
        if (in.read(old.data(), static_cast<std::streamsize>(old.size())) && old == bytes) return false;
    }
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
        if (ec) fail(path.string(), "", "cannot make folder: " + ec.message());
    }
    // The temporary sits beside the target, so the rename stays within one folder and a failed
    // write leaves the old file in place.
    fs::path tmp = path;
    tmp += ".tmp";
    {
        // The enclosing block closes the stream before the rename.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) fail(path.string(), "", "cannot write file");
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) fail(path.string(), "", "cannot write file");
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        fail(path.string(), "", "cannot replace file");
    }
    return true;
}

nlohmann::json readJson(const fs::path& path) {
    std::string text = readFile(path);
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        fail(path.string(), "", std::string("not valid JSON: ") + e.what());
    }
}

}  // namespace zvtools
