/*
 * Writes decoded pictures as a 64-byte header followed by packed ARGB8888 rows, and turns such
 * files back into surfaces without copying the pixels. pixelFileBytes builds the bytes;
 * readPixelFile checks the header against the file and the source picture, maps the file through
 * mapSurface and then verifies the pixels. mapSurface records each mapping in a set guarded by a
 * mutex, and freeSurface looks there to learn whether a surface has a file to unmap.
 */
#include "engine/gfx/PixelFile.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <set>

#include "engine/core/Checksum.h"

namespace eng {

namespace {
constexpr char kMagic[8] = {'Z', 'V', 'P', 'I', 'X', 'E', 'L', '1'};
// The largest picture side accepted: keeps a damaged header from asking for a huge surface.
constexpr std::uint32_t kMaxSide = 16384;

// Written and read as raw memory, so the numbers have the machine's own byte order. The fields
// before the padding take 8 + 4 + 4 + 8 + 8 + 8 = 40 bytes, and 24 more make 64. Changing the
// layout makes existing files unreadable, so it needs a new magic.
struct Header {
    char magic[8];
    std::uint32_t width;
    std::uint32_t height;
    std::uint64_t sourceSize;
    std::uint64_t sourceChecksum;
    std::uint64_t pixelChecksum;
    char unused[24];  // the pixels start 64 bytes in, aligned as an allocated picture's are
};
static_assert(sizeof(Header) == 64, "the header is written as it is laid out");

// The files mapped under surfaces, by the surface's userdata (a surface not in the set was not
// made by mapSurface).
struct Mapping {
    void* at;
    std::size_t length;
};
std::mutex& mappingsMutex() {
    static std::mutex m;
    return m;
}
// Allocated and never deleted, so surfaces freed while the process's static objects are being
// destroyed still find the set.
std::set<Mapping*>& mappings() {
    static auto* s = new std::set<Mapping*>();
    return *s;
}

// A read may return fewer bytes than asked, so it goes on until all have come. An interrupted read
// is tried again; the end of the file before that counts as failure.
bool readFully(int fd, void* into, std::size_t size) {
    auto* p = static_cast<char*>(into);
    while (size > 0) {
        ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}
}  // namespace

std::string pixelFileBytes(SDL_Surface* surface, std::string_view source) {
    SDL_Surface* argb = surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (!argb) return std::string();
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.width = static_cast<std::uint32_t>(argb->w);
    h.height = static_cast<std::uint32_t>(argb->h);
    h.sourceSize = source.size();
    h.sourceChecksum = checksum64(source.data(), source.size());
    // Rows are copied one by one because the surface's pitch may be wider than width * 4, while
    // the file has no gaps between rows.
    const std::size_t row = static_cast<std::size_t>(argb->w) * 4;
    std::string out(sizeof h + row * static_cast<std::size_t>(argb->h), '\0');
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(out.data() + sizeof h + row * y, static_cast<const char*>(argb->pixels) + argb->pitch * y, row);
    SDL_FreeSurface(argb);
    // The checksum covers the packed pixels, so it can only be taken once they are in place; the
    // finished header then goes over the zeros left for it.
    h.pixelChecksum = checksum64(out.data() + sizeof h, out.size() - sizeof h);
    std::memcpy(out.data(), &h, sizeof h);
    return out;
}

SDL_Surface* readPixelFile(const std::string& path, std::string_view source, std::string& why) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = "the file is missing";
        return nullptr;
    }
    struct stat st {};
    Header h{};
    SDL_Surface* s = nullptr;
    auto fail = [&](const char* reason) -> SDL_Surface* {
        why = reason;
        if (s) SDL_FreeSurface(s);
        ::close(fd);
        return nullptr;
    };
    if (::fstat(fd, &st) != 0 || !readFully(fd, &h, sizeof h) || std::memcmp(h.magic, kMagic, sizeof kMagic) != 0)
        return fail("not a pre-decoded picture");
    if (h.width == 0 || h.height == 0 || h.width > kMaxSide || h.height > kMaxSide)
        return fail("its picture size is out of range");
    const std::size_t row = std::size_t{h.width} * 4, bytes = row * h.height;
    // A 2 x 3 picture needs exactly 64 + 2 * 4 * 3 = 88 bytes. This must hold before mapping, as
    // touching mapped pages past the end of a file raises SIGBUS. The side limit above keeps the
    // product at 2^30 or less.
    if (static_cast<std::uint64_t>(st.st_size) != sizeof h + bytes) return fail("its length does not match its size");
    if (h.sourceSize != source.size() || h.sourceChecksum != checksum64(source.data(), source.size()))
        return fail("it was made from another picture");
    s = mapSurface(fd, static_cast<std::size_t>(st.st_size), sizeof h, static_cast<int>(h.width),
                   static_cast<int>(h.height));
    if (!s) return fail("it cannot be mapped");
    if (checksum64(s->pixels, bytes) != h.pixelChecksum) {
        freeSurface(s);
        // Cleared so that fail does not free the surface a second time.
        s = nullptr;
        return fail("its pixels are damaged");
    }
    ::close(fd);
    // A mapping outlives its descriptor, so the pixels stay readable after the close.
    return s;
}

SDL_Surface* mapSurface(int fd, std::size_t fileSize, std::size_t offset, int width, int height) {
    if (width <= 0 || height <= 0 || offset + std::size_t(width) * 4 * std::size_t(height) > fileSize) return nullptr;
    // Mapped from the file's start because mmap takes only page-aligned offsets, and the pixels
    // begin at any offset. MAP_PRIVATE keeps writes to the pixels in this process and out of the
    // file.
    void* at = ::mmap(nullptr, fileSize, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
    if (at == MAP_FAILED) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(static_cast<char*>(at) + offset, width, height, 32, width * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        ::munmap(at, fileSize);
        return nullptr;
    }
    auto* m = new Mapping{at, fileSize};
    {
        std::lock_guard<std::mutex> lock(mappingsMutex());
        mappings().insert(m);
    }
    s->userdata = m;
    return s;
}

void freeSurface(SDL_Surface* s) {
    if (!s) return;
    Mapping* m = nullptr;
    // Only the last reference may unmap; with others left, SDL_FreeSurface merely lowers the
    // count. The userdata pointer is compared with the set, not followed, so a surface that
    // carries someone else's userdata is just not found.
    if (s->refcount <= 1 && s->userdata) {
        std::lock_guard<std::mutex> lock(mappingsMutex());
        auto it = mappings().find(static_cast<Mapping*>(s->userdata));
        if (it != mappings().end()) {
            m = *it;
            mappings().erase(it);
        }
    }
    // The surface goes before its mapping, so it never points at unmapped pixels.
    SDL_FreeSurface(s);
    if (m) {
        ::munmap(m->at, m->length);
        delete m;
    }
}

}  // namespace eng
