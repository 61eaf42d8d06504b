#pragma once
// Reads a whole file into memory in one pass: its size first, then one read into a buffer of that
// size (big pictures and sounds are read at start, so no stream copies them twice).
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// The file's bytes, or nothing when it cannot be opened or read.
std::optional<std::string> readWholeFile(const std::string& path);

// The file's bytes mapped into memory for the rest of the process (read only; never unmapped), or
// nothing when it cannot be opened or mapped, or is empty. For files read whole and kept for the
// run: no fresh memory and no copy. The file must be replaced, not rewritten in place, while the
// process runs (the content build replaces its outputs).
std::optional<std::string_view> mapWholeFile(const std::string& path);

}  // namespace eng
