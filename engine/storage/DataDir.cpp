/*
 * Chooses, creates and remembers the directory for stored files, and builds paths inside it.
 * path() resolves on first use and caches a success until set() clears it; file() checks the name,
 * then asks path(). One mutex guards the shared strings. Both report failure as an empty string.
 */
#include "engine/storage/DataDir.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <sys/stat.h>

#include "engine/core/Log.h"

namespace eng {
namespace {
std::mutex& dirMutex() {
    static std::mutex m;
    return m;
}
std::string& chosen() {
    static std::string d;
    return d;
}
std::string& resolved() {
    static std::string d;
    return d;
}
std::string& failedTraced() {
    static std::string d;
    return d;
}

bool makeDirs(const std::string& dir) {
    std::string partial;
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from one past the last slash skips a leading one: "/a/b" yields "/a", then
        // "/a/b".
        pos = dir.find('/', pos + 1);
        partial = dir.substr(0, pos);
        if (partial.empty()) continue;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    // EEXIST is also reported for a plain file, so the end result must be checked to be a
    // directory.
    struct stat st {};
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool safeFileName(const std::string& name) {
    if (name.empty() || name.size() > 64 || name[0] == '.') return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return name.find("..") == std::string::npos;
}
}  // namespace

void DataDir::set(const std::string& dir) {
    std::lock_guard<std::mutex> lock(dirMutex());
    chosen() = dir;
    resolved().clear();
    failedTraced().clear();
}

std::string DataDir::path() {
    std::lock_guard<std::mutex> lock(dirMutex());
    if (!resolved().empty()) return resolved();
    std::string dir = chosen();
    if (dir.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        // Only absolute values are accepted; an unset or relative one falls through to the next
        // choice.
        if (xdg && xdg[0] == '/')
            dir = std::string(xdg) + "/zorodevezuvede";
        else if (home && home[0] == '/')
            dir = std::string(home) + "/.local/share/zorodevezuvede";
        else
            dir = "./zorodevezuvede-data";
    }
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    if (!makeDirs(dir)) {
        // Every store and the database ask again: the fault is told once per directory.
        if (failedTraced() != dir) trace("storage: cannot create the data directory " + dir);
        // resolved() stays empty on failure, so each later call tries again while the message is
        // not repeated.
        failedTraced() = dir;
        return "";
    }
    resolved() = dir;
    return dir;
}

std::string DataDir::file(const std::string& name) {
    if (!safeFileName(name)) {
        trace("storage: refused file name \"" + name + "\"");
        return "";
    }
    // Called without holding the mutex: path() locks it itself, and std::mutex is not recursive.
    std::string dir = path();
    if (dir.empty()) return "";
    return dir + "/" + name;
}

}  // namespace eng
