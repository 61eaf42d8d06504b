#pragma once
// Deterministic file writing for the content build: an output is rewritten only when its bytes
// change, so rebuilding unchanged content touches nothing and the build stays incremental.
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zvtools {

// Writes `bytes` to `path` (parent folders are made) unless the file already holds exactly those
// bytes. Writes through a temporary file and a rename. Returns true when the file was (re)written.
// Throws ContentError naming the path when it cannot write.
bool writeFileIfChanged(const std::filesystem::path& path, std::string_view bytes);

// The whole file as bytes. Throws ContentError naming the path when it cannot be read.
std::string readFile(const std::filesystem::path& path);

// Parses a JSON file. Throws ContentError naming the file (and the parser's position) on failure.
nlohmann::json readJson(const std::filesystem::path& path);

// Writes a stamp file (the outputs a build step promises, for build systems that want one file).
// Same as writeFileIfChanged.
inline bool writeStamp(const std::filesystem::path& path, std::string_view text) { return writeFileIfChanged(path, text); }

}  // namespace zvtools
