#pragma once
// Whole-file writes that survive a crash: the data goes to "<path>.tmp", is fsynced, renamed over
// `path`, and the directory is fsynced. A reader sees the old file or the new one, never a mix.
// Every call goes through FileOps (FileOps.h). Files are made readable by their owner only.
#include <string>

namespace eng {

// Answers "" on success, else a description of what failed (the old file is then untouched).
std::string writeFileDurably(const std::string& path, const std::string& data);

enum class FileRead { Ok, Missing, Failed };
// Reads a whole file. Missing only when there is no such file; any other trouble (no descriptors
// left, no permission, an I/O error) is Failed, with `error` telling what.
FileRead readFile(const std::string& path, std::string& out, std::string& error);
// Reads a whole file; false when it cannot be read for any reason.
bool readWholeFile(const std::string& path, std::string& out);

// Moves a damaged file out of the way as "<path>.damaged", or "<path>.damaged.1", ".2" ... when
// older copies are there (none is replaced). Answers the new name, or "" when the move failed
// (`error` tells why; the file is then still at `path`).
std::string setFileAside(const std::string& path, std::string& error);

}  // namespace eng
