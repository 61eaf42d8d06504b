/*
 * Replaces whole files by way of a temporary one, reads them back, and moves damaged ones aside.
 * Each call goes through the FileOps table, and failures come back as text built from errno, so
 * errno is read or saved before another call can change it. KeyValueStore uses all three steps:
 * read at opening, set aside when damaged, write on the storage thread.
 */
#include "engine/storage/DurableFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/storage/FileOps.h"

namespace eng {
namespace {
std::string errnoText(const char* what, int err) { return std::string(what) + ": " + std::strerror(err); }

// "/d/a.json" gives "/d", "/a.json" gives "/" and "a.json" gives ".", so the answer can always be
// opened as a directory.
std::string directoryOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// lstat does not follow links, so a dangling link also counts as a name in use.
bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}
}  // namespace

std::string writeFileDurably(const std::string& path, const std::string& data) {
    FileOps& ops = FileOps::current();
    const std::string tmp = path + ".tmp";
    // errno is saved first because close and unlink may overwrite it. An fd of -1 means there is
    // nothing left to close.
    auto failed = [&](const char* what, int fd) {
        int err = errno;
        if (fd >= 0) ops.close(fd);
        ops.unlink(tmp.c_str());
        return errnoText(what, err);
    };
    int fd = ops.open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return errnoText("open", errno);
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        // A write may take only part: of 10 bytes it may accept 4, and the loop goes on with the
        // other 6.
        ssize_t n = ops.write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return failed("write", fd);
        }
        // Without this case a write that takes nothing would loop forever.
        if (n == 0) {
            errno = EIO;
            return failed("write", fd);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // Must come before the rename, or after a crash the final name could stand for data that never
    // reached the disk.
    if (ops.fsync(fd) != 0) return failed("fsync", fd);
    if (ops.close(fd) != 0) return failed("close", -1);
    if (ops.rename(tmp.c_str(), path.c_str()) != 0) return failed("rename", -1);
    // The new name is an entry in the directory, which needs its own sync. The rename is done by
    // now, so `path` holds the new data even when this step answers an error.
    int dfd = ops.open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dfd >= 0) {
        int rc = ops.fsync(dfd);
        int err = errno;
        ops.close(dfd);
        if (rc != 0) return errnoText("fsync directory", err);
    }
    return "";
}

FileRead readFile(const std::string& path, std::string& out, std::string& error) {
    FileOps& ops = FileOps::current();
    out.clear();
    error.clear();
    int fd = ops.open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) {
        if (errno == ENOENT) return FileRead::Missing;
        error = errnoText("open", errno);
        return FileRead::Failed;
    }
    char buf[65536];
    for (;;) {
        ssize_t n = ops.read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errnoText("read", errno);
            ops.close(fd);
            // A half-read file is not handed out as if it were whole.
            out.clear();
            return FileRead::Failed;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ops.close(fd);
    return FileRead::Ok;
}

bool readWholeFile(const std::string& path, std::string& out) {
    std::string error;
    return readFile(path, out, error) == FileRead::Ok;
}

std::string setFileAside(const std::string& path, std::string& error) {
    std::string aside = path + ".damaged";
    // The names are tried before the move because rename would replace an existing copy. The last
    // one tried ends in ".damaged.999".
    for (int n = 1; exists(aside); ++n) {
        if (n > 999) {
            error = "too many damaged copies are kept already";
            return "";
        }
        aside = path + ".damaged." + std::to_string(n);
    }
    if (FileOps::current().rename(path.c_str(), aside.c_str()) != 0) {
        error = errnoText("rename", errno);
        return "";
    }
    return aside;
}

}  // namespace eng
