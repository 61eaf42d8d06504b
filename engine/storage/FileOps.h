#pragma once
// The file operations the storage layer uses, one table of POSIX calls. Tests swap in a table
// whose calls fail on demand (no descriptors left, a full disk, an I/O error) to see that no save
// is lost; the game always runs on the plain calls.
#include <functional>
#include <string>
#include <sys/types.h>

namespace eng {

struct FileOps {
    std::function<int(const char* path, int flags, mode_t mode)> open;
    std::function<ssize_t(int fd, void* buf, std::size_t n)> read;
    std::function<ssize_t(int fd, const void* buf, std::size_t n)> write;
    std::function<int(int fd)> fsync;
    std::function<int(int fd)> close;
    std::function<int(const char* from, const char* to)> rename;
    std::function<int(const char* path)> unlink;

    // The plain POSIX calls.
    static FileOps system();
    // The table in use. Swap it only while the storage thread is idle (after Storage::flush()).
    static FileOps& current();
    static void use(FileOps ops);
    static void reset() { use(system()); }
};

}  // namespace eng
