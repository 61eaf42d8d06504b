#pragma once
// Pre-decoded pictures: the content build decodes the pictures the start shows and writes their
// pixels (ARGB8888, rows packed) into a file beside the picture, with the size and checksum of the
// picture file they came from and a checksum of the pixels. Reading one back maps the file under a
// new surface, much cheaper than decoding the picture again (no fresh memory, no copy); the pixels
// are the decoder's own.
//
// A file that is missing, damaged, cut short or made from other picture bytes is refused with a
// reason, and the caller decodes the picture itself.
#include <cstddef>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace eng {

// The file of the surface's pixels (converted to ARGB8888 when needed), stamped with `source`,
// the bytes of the picture file they were decoded from. Empty when the surface cannot be read.
std::string pixelFileBytes(SDL_Surface* surface, std::string_view source);

// A new ARGB8888 surface with the file's pixels, or null with `why` when the file is missing,
// damaged, or was not made from exactly `source`. The surface's pixels are the file mapped into
// memory (copy on write): free it with freeSurface, which unmaps the file with its last reference.
SDL_Surface* readPixelFile(const std::string& path, std::string_view source, std::string& why);

// A surface of width x height ARGB8888 pixels over the open file `fd` (of `fileSize` bytes) from
// `offset` on, mapped copy on write. Null when they do not fit in the file or it cannot be mapped.
// Free it with freeSurface. A mapped file must be replaced, never rewritten in place, while its
// surface lives (the content build replaces its outputs through a rename).
SDL_Surface* mapSurface(int fd, std::size_t fileSize, std::size_t offset, int width, int height);

// SDL_FreeSurface, and for a surface of mapSurface the unmapping of its file once its last
// reference is freed. Every owner of a surface that may be mapped frees it through this.
void freeSurface(SDL_Surface* surface);

}  // namespace eng
