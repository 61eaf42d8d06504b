#pragma once
// Reads a whole file into memory in one pass: its size first, then one read into a buffer of that
// size (big pictures and sounds are read at start, so no stream copies them twice).
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// The file's bytes, or nothing when it cannot be opened or read.
std::optional<std::string> readWholeFile(const std::string& path);

// The same for a file kept for the rest of the process: it is read into a block mapped whole with
// its pages made at once (made one by one as a read fills a fresh allocation, they cost more than
// the read), never freed. Nothing when the file cannot be read or is empty. The block is a copy:
// the file may change or go afterwards.
std::optional<std::string_view> readWholeFileKept(const std::string& path);

}  // namespace eng
