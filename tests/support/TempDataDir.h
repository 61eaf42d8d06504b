#pragma once
// A fresh data directory for one test: the key-value stores and the saves database go there, and
// everything is flushed, closed and removed when it goes out of scope.
#include <string>

namespace support {

class TempDataDir {
public:
    TempDataDir();
    ~TempDataDir();
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;
    const std::string& path() const { return _path; }
    std::string file(const std::string& name) const { return _path + "/" + name; }

private:
    std::string _path;
};

// Writes bytes to a file (for planting damaged store or database files).
void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);

}  // namespace support
