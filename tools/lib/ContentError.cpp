/*
 * Builds the text of a content error and keeps its parts readable on their own.
 */
#include "lib/ContentError.h"

#include <cstdio>

namespace zvtools {

namespace {
std::string format(const std::string& file, const std::string& record, const std::string& message) {
    std::string s = file.empty() ? std::string("(no file)") : file;
    if (!record.empty()) s += ": record \"" + record + "\"";
    s += ": " + message;
    return s;
}
}  // namespace

// The base class is initialised first, so format() reads file and record before the members below
// move them away.
ContentError::ContentError(std::string file, std::string record, const std::string& message)
    : std::runtime_error(format(file, record, message)),
      _file(std::move(file)),
      _record(std::move(record)),
      _message(message) {}

void fail(const std::string& file, const std::string& record, const std::string& message) {
    throw ContentError(file, record, message);
}

}  // namespace zvtools

