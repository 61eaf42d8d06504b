/*
 * Loads regular files with plain POSIX reads, either into a string the caller owns or into an
 * anonymous mapping that outlives the call. Both functions take the size from fstat, then loop,
 * since one read may return fewer bytes than asked.
 */
#include "engine/core/ReadFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

std::optional<std::string> readWholeFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // Opening a directory for reading can succeed, so the file type is checked on the open
    // descriptor.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    char more[4096];
    for (;;) {
        // Past the size it had, a file that grew is read on into `more`.
        const bool within = got < out.size();
        ssize_t n = within ? ::read(fd, out.data() + got, out.size() - got) : ::read(fd, more, sizeof more);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        if (!within) out.append(more, static_cast<std::size_t>(n));
        // Advances together with append, so got equals out.size() once the file outgrows its first
        // size, and later reads keep going into the side buffer.
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // Cuts off the unused tail if the file shrank after fstat.
    out.resize(got);
    return out;
}

std::optional<std::string_view> readWholeFileKept(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
        ::close(fd);
        return std::nullopt;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    void* at = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (at == MAP_FAILED) {
        ::close(fd);
        return std::nullopt;
    }
    auto* p = static_cast<char*>(at);
    std::size_t got = 0;
    // Stops at the size taken from fstat, so bytes added to the file later are not read.
    while (got < size) {
        ssize_t n = ::read(fd, p + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got == 0) {
        ::munmap(at, size);
        return std::nullopt;
    }
    // The view covers the bytes read, which can be fewer than the mapping holds.
    return std::string_view(p, got);
}

}  // namespace eng
