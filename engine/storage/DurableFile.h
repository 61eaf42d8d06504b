#pragma once
// Whole-file writes that survive a crash: the data goes to "<path>.tmp", is fsynced, renamed over
// `path`, and the directory is fsynced. A reader sees the old file or the new one, never a mix.
#include <string>

namespace eng {

// Answers "" on success, else a description of what failed (the old file is then untouched).
std::string writeFileDurably(const std::string& path, const std::string& data);
// Reads a whole file; false when it cannot be opened.
bool readWholeFile(const std::string& path, std::string& out);

}  // namespace eng
