/*
 * Fills the table of file calls with the POSIX ones and keeps the single table that the storage
 * code looks up through current().
 */
#include "engine/storage/FileOps.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace eng {

FileOps FileOps::system() {
    FileOps ops;
    ops.open = [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); };
    ops.read = [](int fd, void* buf, std::size_t n) { return ::read(fd, buf, n); };
    ops.write = [](int fd, const void* buf, std::size_t n) { return ::write(fd, buf, n); };
    ops.fsync = [](int fd) { return ::fsync(fd); };
    ops.close = [](int fd) { return ::close(fd); };
    ops.rename = [](const char* from, const char* to) { return std::rename(from, to); };
    ops.unlink = [](const char* path) { return ::unlink(path); };
    return ops;
}

FileOps& FileOps::current() {
    static FileOps ops = system();
    return ops;
}

// Assigns into the same object, so a reference taken earlier from current() sees the new calls
// too.
void FileOps::use(FileOps ops) { current() = std::move(ops); }

}  // namespace eng
