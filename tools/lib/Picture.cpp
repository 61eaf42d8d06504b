/*
 * Turns SVG text and encoded image bytes into ARGB8888 surfaces, and surfaces back into PNG bytes.
 * Both readers hand their raw surface to one conversion step, which frees it and either returns an
 * owned picture or fails with the source's file and record. The pixel helpers address 4-byte
 * pixels directly, so they need surfaces in that format. Encoding runs through a custom SDL stream
 * that gathers the bytes in memory before they go to disk.
 */
#include "lib/Picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "lib/ContentError.h"
#include "lib/FileOut.h"

namespace zvtools {

void SurfaceDeleter::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

Picture makePicture(int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) fail("", "", std::string("cannot make a picture: ") + SDL_GetError());
    // SDL gives a new surface with alpha the blending mode; without this a later SDL blit from it
    // would mix pixels instead of replacing them.
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    std::memset(s->pixels, 0, static_cast<std::size_t>(s->pitch) * static_cast<std::size_t>(s->h));
    return Picture(s);
}

// Takes ownership of `raw` and frees it whether or not the conversion works. A null `raw` is
// reported here, so the loaders pass their result on unchecked.
static Picture toArgb(SDL_Surface* raw, const std::string& file, const std::string& record) {
    if (!raw) fail(file, record, std::string("cannot read picture: ") + IMG_GetError());
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!conv) fail(file, record, std::string("cannot convert picture: ") + SDL_GetError());
    SDL_SetSurfaceBlendMode(conv, SDL_BLENDMODE_NONE);
    return Picture(conv);
}

Picture rasteriseSvg(std::string_view svg, int width, int height, const std::string& file, const std::string& record) {
    if (width <= 0 || height <= 0) fail(file, record, "picture size must be positive");
    if (svg.find("<svg") == std::string_view::npos) fail(file, record, "not an SVG document");
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, width, height);
    // Unlike IMG_Load_RW, this loader has no argument for closing the stream, so it is closed by
    // hand.
    SDL_RWclose(rw);
    Picture p = toArgb(raw, file, record);
    if (p->w != width || p->h != height) {
        // The rasteriser keeps the view box's aspect; centre it on a canvas of the asked size.
        Picture canvas = makePicture(width, height);
        // If 60 x 60 pixels come back for an asked 100 x 60, the offsets are 20 and 0, and the
        // side strips stay transparent.
        copyInto(canvas.get(), p.get(), (width - p->w) / 2, (height - p->h) / 2);
        return canvas;
    }
    return p;
}

Picture decodePicture(std::string_view bytes, const std::string& file, const std::string& record) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close the stream, on failure too.
    SDL_Surface* raw = IMG_Load_RW(rw, 1);
    return toArgb(raw, file, record);
}

namespace {
struct Sink {
    std::string bytes;
};
Sint64 sinkSize(SDL_RWops* ctx) { return static_cast<Sint64>(static_cast<Sink*>(ctx->hidden.unknown.data1)->bytes.size()); }
Sint64 sinkSeek(SDL_RWops* ctx, Sint64 offset, int whence) {
    // PNG writing only appends; report the current end.
    (void)offset;
    (void)whence;
    return sinkSize(ctx);
}
size_t sinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
size_t sinkWrite(SDL_RWops* ctx, const void* ptr, size_t size, size_t num) {
    // SDL expects the count of objects written, not bytes; a smaller number than `num` would
    // signal a write error.
    static_cast<Sink*>(ctx->hidden.unknown.data1)->bytes.append(static_cast<const char*>(ptr), size * num);
    return num;
}
int sinkClose(SDL_RWops* ctx) {
    // Frees just the stream object. The Sink is a local of encodePng, which still has to read its
    // bytes.
    SDL_FreeRW(ctx);
    return 0;
}
}  // namespace

std::string encodePng(SDL_Surface* picture) {
    if (!picture) fail("", "", "no picture to write");
    Sink sink;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) fail("", "", "out of memory");
    rw->size = sinkSize;
    rw->seek = sinkSeek;
    rw->read = sinkRead;
    rw->write = sinkWrite;
    rw->close = sinkClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &sink;
    if (IMG_SavePNG_RW(picture, rw, 1) != 0) fail("", "", std::string("cannot encode PNG: ") + IMG_GetError());
    return sink.bytes;
}

bool writePng(const std::filesystem::path& path, SDL_Surface* picture) {
    return writeFileIfChanged(path, encodePng(picture));
}

std::uint32_t pixelAt(SDL_Surface* p, int x, int y) {
    if (!p || x < 0 || y < 0 || x >= p->w || y >= p->h) return 0;
    // Rows are `pitch` bytes apart, which can be more than 4 * w. The memcpy then reads the pixel
    // without assuming alignment.
    auto* row = static_cast<const std::uint8_t*>(p->pixels) + static_cast<std::ptrdiff_t>(y) * p->pitch;
    std::uint32_t v;
    std::memcpy(&v, row + 4 * x, 4);
    return v;
}

void setPixel(SDL_Surface* p, int x, int y, std::uint32_t argb) {
    if (!p || x < 0 || y < 0 || x >= p->w || y >= p->h) return;
    auto* row = static_cast<std::uint8_t*>(p->pixels) + static_cast<std::ptrdiff_t>(y) * p->pitch;
    std::memcpy(row + 4 * x, &argb, 4);
}

// Clipping comes from setPixel, which ignores positions outside `dst`, so x and y may be negative.
// `src` must not be null.
void copyInto(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
    for (int j = 0; j < src->h; ++j)
        for (int i = 0; i < src->w; ++i) setPixel(dst, x + i, y + j, pixelAt(src, i, j));
}

PixelRect opaqueBounds(SDL_Surface* p) {
    // The minimums start past the far edge and the maximums before the near one, so the first
    // visible pixel sets all four. A lone pixel at (3, 5) gives {3, 5, 1, 1}.
    int minX = p->w, minY = p->h, maxX = -1, maxY = -1;
    for (int y = 0; y < p->h; ++y)
        for (int x = 0; x < p->w; ++x)
            if (pixelAt(p, x, y) >> 24) {
                if (x < minX) minX = x;
                if (x > maxX) maxX = x;
                if (y < minY) minY = y;
                if (y > maxY) maxY = y;
            }
    if (maxX < 0) return {};
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

}  // namespace zvtools
