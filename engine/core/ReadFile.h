#pragma once
// Reads a whole file into memory in one pass: its size first, then one read into a buffer of that
// size (big pictures and sounds are read at start, so no stream copies them twice).
#include <optional>
#include <string>

namespace eng {

// The file's bytes, or nothing when it cannot be opened or read.
std::optional<std::string> readWholeFile(const std::string& path);

}  // namespace eng
