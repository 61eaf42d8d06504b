/*
 * Gives a test its own data folder for the engine's storage and deletes it afterwards, and reads
 * and writes whole files as raw bytes.
 */
#include "support/TempDataDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/core/MainQueue.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Storage.h"

namespace support {

TempDataDir::TempDataDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zvdata-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and tmpl then holds the
    // real path.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    _path = tmpl;
    eng::Storage::useDataDir(_path);
}

TempDataDir::~TempDataDir() {
    // Pending writes, queued callbacks and open stores are dealt with before the folder goes.
    eng::Storage::flush();
    eng::MainQueue::instance().drain();
    eng::KeyValueStore::closeAll();
    eng::DataDir::set("");
    std::error_code ec;
    // The error_code form reports failure without throwing, which in a destructor would end the
    // program.
    std::filesystem::remove_all(_path, ec);
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace support
