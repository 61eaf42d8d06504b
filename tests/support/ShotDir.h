// Where a test writes the shots it takes for a look by eye: $ZV_SHOT_DIR when set, else the build's
// test-shots folder, in a subfolder named for the test's group. The folder is made when missing.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace support {

inline std::filesystem::path shotDir(const std::string& aGroup) {
    const char* env = std::getenv("ZV_SHOT_DIR");
#ifdef ZV_BIN_DIR
    const std::filesystem::path base = std::filesystem::path(ZV_BIN_DIR).parent_path() / "test-shots";
#else
    const std::filesystem::path base = std::filesystem::temp_directory_path() / "test-shots";
#endif
    std::filesystem::path dir = env && *env ? std::filesystem::path(env) : base / aGroup;
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace support
