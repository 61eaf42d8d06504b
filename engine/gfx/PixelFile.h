#pragma once
// Pre-decoded pictures: the content build decodes the pictures the start shows and writes their
// pixels (ARGB8888, rows packed) into a file beside the picture, with the size and checksum of the
// picture file they came from and a checksum of the pixels. Reading one back is a plain read into
// a new surface, much cheaper than decoding the picture again; the pixels are the decoder's own.
//
// A file that is missing, damaged, cut short or made from other picture bytes is refused with a
// reason, and the caller decodes the picture itself.
#include <string>
#include <string_view>

struct SDL_Surface;

namespace eng {

// The file of the surface's pixels (converted to ARGB8888 when needed), stamped with `source`,
// the bytes of the picture file they were decoded from. Empty when the surface cannot be read.
std::string pixelFileBytes(SDL_Surface* surface, std::string_view source);

// A new ARGB8888 surface with the file's pixels, or null with `why` when the file is missing,
// damaged, or was not made from exactly `source`.
SDL_Surface* readPixelFile(const std::string& path, std::string_view source, std::string& why);

}  // namespace eng
