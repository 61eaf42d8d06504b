/*
 * Renders a list of characters into one picture sheet and can store that sheet as a file to skip
 * the rendering later. build() draws the glyphs with a font from Fonts, packs them and copies them
 * into the sheet; fileBytes() turns the result into bytes, and load() restores it after checking
 * the key and the contents. Both ways end in registerIn() when a registry is given. A glyph keeps
 * one number throughout: its place in the character list, in _glyphs and in the frame names. The
 * key from keyOf() must come from the same inputs when writing and when loading.
 */
#include "engine/text/GlyphAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Checksum.h"
#include "engine/core/Log.h"
#include "engine/gfx/PixelFile.h"
#include "engine/text/Fonts.h"
#include "engine/gfx/TextureRegistry.h"

namespace eng {

GlyphAtlas::~GlyphAtlas() { freeSurface(_surface); }

std::vector<std::string> GlyphAtlas::splitUtf8(const std::string& s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = 1;
        auto c = static_cast<unsigned char>(s[i]);
        // The first byte alone decides the length: 0xC3 starts a two-byte piece, 0xE2 a three-byte
        // one. A stray continuation byte (0x80 to 0xBF) becomes a piece of its own, and the
        // following bytes are not checked.
        if (c >= 0xF0) n = 4;
        else if (c >= 0xE0) n = 3;
        else if (c >= 0xC0) n = 2;
        // A sequence cut off at the end of the text is shortened to what is left, so i never
        // passes the end.
        n = std::min(n, s.size() - i);
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

std::string GlyphAtlas::frameName(std::size_t index) {
    char buf[16];
    // Pads to three digits: 7 gives "g007", while 1234 gives "g1234".
    std::snprintf(buf, sizeof buf, "g%03zu", index);
    return buf;
}

std::shared_ptr<Atlas> GlyphAtlas::atlas() const {
    // Yields null before registration, and again once the registered atlas is gone or disposed.
    auto a = _atlas.lock();
    return a && !a->disposed() ? a : nullptr;
}

int GlyphAtlas::indexOf(const std::string& character) const {
    auto it = _index.find(character);
    return it == _index.end() ? -1 : static_cast<int>(it->second);
}

const GlyphAtlas::Glyph* GlyphAtlas::glyph(const std::string& character) const {
    auto it = _index.find(character);
    // The pointer leads into _glyphs, so it must not be kept longer than this object.
    return it == _index.end() ? nullptr : &_glyphs[it->second];
}

std::shared_ptr<GlyphAtlas> GlyphAtlas::build(const std::string& name, const std::string& fontPath, int size,
                                              std::uint32_t rgb, const std::vector<std::string>& characters,
                                              TextureRegistry* registry) {
    TTF_Font* font = Fonts::open(fontPath, size);
    if (!font) return nullptr;
    std::shared_ptr<GlyphAtlas> atlas(new GlyphAtlas());
    atlas->_name = name;
    atlas->_size = size;
    atlas->_lineHeight = TTF_FontHeight(font);
    // Each cast keeps the low eight bits: 0x336699 gives red 0x33, green 0x66 and blue 0x99.
    SDL_Color colour{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
    std::vector<SDL_Surface*> images;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const std::string& ch = characters[i];
        SDL_Surface* raw = TTF_RenderUTF8_Blended(font, ch.c_str(), colour);
        Glyph g;
        g.character = ch;
        int adv = 0;
        if (TTF_SizeUTF8(font, ch.c_str(), &adv, nullptr) == 0) g.advance = adv;
        if (raw) {
            // The glyph's image is the rendering with MARGIN clear pixels each side, enlarged to
            // even sizes; the clear pixels are the sheet's own, the rendering is copied in below.
            int w = raw->w + 2 * MARGIN, h = raw->h;
            // A rendering 13 wide and 17 high becomes 14 + 2 * MARGIN wide and 18 high; the added
            // column and row lie at the right and bottom.
            w += w % 2;
            h += h % 2;
            g.width = w;
            g.height = h;
        }
        // A failed rendering is stored as null too, so images[i] and _glyphs[i] keep describing
        // the same character.
        images.push_back(raw);
        // For a repeated character emplace keeps the first index; the repeat still takes a place
        // in _glyphs, which keeps the numbering in step with the list.
        atlas->_index.emplace(ch, atlas->_glyphs.size());
        atlas->_glyphs.push_back(g);
    }
    // Shelf packing in a power-of-two sheet, one pixel apart.
    const int pad = 1;
    int sheetW = 512, sheetH = 0;
    for (;;) {
        int x = pad, y = pad, shelf = 0;
        bool ok = true;
        for (auto& g : atlas->_glyphs) {
            // Starts a new shelf below the tallest glyph of the current one. In a 512 sheet two
            // glyphs 300 wide do not share a shelf: the second would need 302 + 300 + 1 = 603.
            if (x + g.width + pad > sheetW) {
                x = pad;
                y += shelf + pad;
                shelf = 0;
            }
            // Still too wide on an empty shelf means that this sheet width cannot work. At 512 the
            // widest glyph that fits is 510; one of 511 makes the whole layout start again at
            // 1024.
            if (x + g.width + pad > sheetW) {
                ok = false;
                break;
            }
            g.x = x;
            g.y = y;
            x += g.width + pad;
            shelf = std::max(shelf, g.height);
        }
        int need = y + shelf + pad;
        if (ok) {
            // The height is the smallest power of two that holds all shelves: a need of 300 gives
            // 512. An empty character list needs only the two pads and gives 2.
            sheetH = 1;
            while (sheetH < need) sheetH *= 2;
            break;
        }
        sheetW *= 2;
    }
    atlas->_surface = SDL_CreateRGBSurfaceWithFormat(0, sheetW, sheetH, 32, SDL_PIXELFORMAT_ARGB8888);
    // Everything no glyph covers, such as margins and gaps, must stay fully transparent.
    std::memset(atlas->_surface->pixels, 0, static_cast<std::size_t>(atlas->_surface->pitch) * sheetH);
    for (std::size_t i = 0; i < images.size(); ++i) {
        if (!images[i]) continue;
        SDL_Rect dst{atlas->_glyphs[i].x + MARGIN, atlas->_glyphs[i].y, images[i]->w, images[i]->h};
        // Copies colour and alpha unchanged. Blending onto the clear sheet would multiply the
        // colours by their alpha and darken the soft edges.
        SDL_SetSurfaceBlendMode(images[i], SDL_BLENDMODE_NONE);
        SDL_BlitSurface(images[i], nullptr, atlas->_surface, &dst);
        SDL_FreeSurface(images[i]);
    }
    if (registry) atlas->registerIn(*registry);
    return atlas;
}

void GlyphAtlas::registerIn(TextureRegistry& registry) {
    std::vector<FrameDesc> frames;
    for (std::size_t i = 0; i < _glyphs.size(); ++i) {
        const Glyph& g = _glyphs[i];
        FrameDesc fd;
        fd.name = frameName(i);
        // A glyph without an image still gets a frame of at least 1 by 1, so no number is skipped.
        fd.rect = {g.x, g.y, std::max(1, g.width), std::max(1, g.height)};
        frames.push_back(fd);
    }
    // The registry holds the same sheet (one more reference, no copy of its pixels).
    ++_surface->refcount;
    _atlas = registry.createAtlas(_name, _surface, frames, false);
}

// The prebuilt file: a magic, a byte-order mark, the key, the sizes, the glyph table, the
// picture's rows (ARGB8888, packed) and a checksum of everything before it.
namespace {
constexpr char kAtlasMagic[8] = {'Z', 'V', 'G', 'L', 'Y', 'P', 'H', '1'};
// Written in the machine's own order like every other number here; a machine of the opposite order
// reads it as 0x04030201 and load() refuses the file.
constexpr std::uint32_t kByteOrder = 0x01020304;
constexpr std::int32_t kMaxSheetSide = 8192;
constexpr std::uint32_t kMaxGlyphs = 4096;

template <typename T>
void put(std::string& out, T v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Reads the fields in sequence and fails instead of running past the end. The position moves only
// after a successful check, so in.size() - at cannot wrap as long as the starting position lies
// within the text.
struct Cursor {
    const std::string& in;
    std::size_t at = 0;
    template <typename T>
    bool get(T& v) {
        if (in.size() - at < sizeof v) return false;
        // Copied rather than read through a pointer, because character texts of varying length
        // leave later numbers unaligned.
        std::memcpy(&v, in.data() + at, sizeof v);
        at += sizeof v;
        return true;
    }
    bool bytes(std::string& into, std::size_t n) {
        if (in.size() - at < n) return false;
        into.assign(in.data() + at, n);
        at += n;
        return true;
    }
};
}  // namespace

std::uint64_t GlyphAtlas::keyOf(std::string_view fontBytes, int size, std::uint32_t rgb,
                                const std::vector<std::string>& characters) {
    std::string stamp;
    put(stamp, checksum64(fontBytes.data(), fontBytes.size()));
    put(stamp, static_cast<std::uint64_t>(fontBytes.size()));
    put(stamp, static_cast<std::int32_t>(size));
    put(stamp, rgb);
    put(stamp, static_cast<std::int32_t>(MARGIN));
    for (const auto& c : characters) {
        // The length keeps the boundaries distinct: "ab", "c" and "a", "bc" join to the same text
        // but must give different keys.
        put(stamp, static_cast<std::uint32_t>(c.size()));
        stamp += c;
    }
    return checksum64(stamp.data(), stamp.size());
}

namespace {
// The picture's rows start at a multiple of 64 bytes, as an allocated picture's do.
std::size_t pixelsAt(std::size_t tableEnd) { return (tableEnd + 63) / 64 * 64; }
}  // namespace

std::string GlyphAtlas::fileBytes(std::uint64_t key) const {
    if (!_surface || _surface->format->format != SDL_PIXELFORMAT_ARGB8888) return std::string();
    std::string out(kAtlasMagic, sizeof kAtlasMagic);
    put(out, kByteOrder);
    put(out, key);
    put(out, static_cast<std::int32_t>(_size));
    put(out, static_cast<std::int32_t>(_lineHeight));
    put(out, static_cast<std::int32_t>(_surface->w));
    put(out, static_cast<std::int32_t>(_surface->h));
    put(out, static_cast<std::uint32_t>(_glyphs.size()));
    for (const auto& g : _glyphs) {
        put(out, static_cast<std::uint32_t>(g.character.size()));
        out += g.character;
        for (int v : {g.x, g.y, g.width, g.height, g.advance}) put(out, static_cast<std::int32_t>(v));
    }
    // Covers everything from the magic to the last glyph record. The checksum at the end covers
    // the picture's rows only, and the padding between belongs to neither.
    put(out, checksum64(out.data(), out.size()));
    // A table part ending at byte 130 is padded to 192; one ending at 128 gets no padding.
    out.resize(pixelsAt(out.size()), '\0');
    const std::size_t at = out.size(), row = static_cast<std::size_t>(_surface->w) * 4;
    // Rows are appended one by one because the surface's pitch may be larger than width * 4, while
    // the file holds them without gaps.
    for (int y = 0; y < _surface->h; ++y)
        out.append(static_cast<const char*>(_surface->pixels) + static_cast<std::size_t>(_surface->pitch) * y, row);
    put(out, checksum64(out.data() + at, out.size() - at));
    return out;
}

namespace {
bool preadFully(int fd, void* into, std::size_t size, std::size_t at) {
    auto* p = static_cast<char*>(into);
    while (size > 0) {
        ssize_t n = ::pread(fd, p, size, static_cast<off_t>(at));
        // An interrupted read is tried again and a short one continues where it stopped; reaching
        // the end of the file early counts as failure.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        at += static_cast<std::size_t>(n);
        size -= static_cast<std::size_t>(n);
    }
    return true;
}
// The glyph table comes first and is small; the picture's rows are read straight into the sheet.
constexpr std::size_t kTableReadAhead = 64 * 1024;
}  // namespace

std::shared_ptr<GlyphAtlas> GlyphAtlas::load(const std::string& name, const std::string& path, std::uint64_t key,
                                             const std::vector<std::string>& characters, TextureRegistry* registry,
                                             std::string& why) {
    struct File {
        int fd;
        ~File() {
            if (fd >= 0) ::close(fd);
        }
    } file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat st {};
    // A directory can be opened for reading as well, so the file type is checked before its size
    // is used.
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "the file is missing";
        return nullptr;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    // Header, glyph table and table checksum must fit in these first 65536 bytes, as the cursor
    // sees nothing beyond them. The header takes 40 bytes and a one-byte character's record 25, so
    // 100 such glyphs end at 2548 with the checksum.
    std::string in(std::min(size, kTableReadAhead), '\0');
    if (!preadFully(file.fd, in.data(), in.size(), 0) || in.size() < sizeof kAtlasMagic ||
        std::memcmp(in.data(), kAtlasMagic, sizeof kAtlasMagic) != 0) {
        why = "not a prebuilt glyph atlas";
        return nullptr;
    }
    Cursor c{in, sizeof kAtlasMagic};
    std::uint32_t order = 0, count = 0;
    std::uint64_t stamp = 0, sum = 0;
    std::int32_t fontSize = 0, lineHeight = 0, w = 0, h = 0;
    if (!c.get(order) || order != kByteOrder) {
        why = "written in another byte order";
        return nullptr;
    }
    if (!c.get(stamp) || stamp != key) {
        why = "made from another font, size, colour or character set";
        return nullptr;
    }
    // These limits come before the loop and the size arithmetic that rely on the values.
    if (!c.get(fontSize) || !c.get(lineHeight) || !c.get(w) || !c.get(h) || !c.get(count) || w <= 0 || h <= 0 ||
        w > kMaxSheetSide || h > kMaxSheetSide || count > kMaxGlyphs || count != characters.size()) {
        why = "its sizes are out of range";
        return nullptr;
    }
    std::shared_ptr<GlyphAtlas> atlas(new GlyphAtlas());
    atlas->_name = name;
    atlas->_size = fontSize;
    atlas->_lineHeight = lineHeight;
    bool ok = true;
    for (std::uint32_t i = 0; i < count && ok; ++i) {
        Glyph g;
        std::uint32_t len = 0;
        std::int32_t v[5] = {};
        // The length is checked before the text is copied. After the first failure no further
        // field is read, and the loop ends with this record.
        ok = c.get(len) && len <= 8 && c.bytes(g.character, len);
        for (auto& x : v) ok = ok && c.get(x);
        g.x = v[0], g.y = v[1], g.width = v[2], g.height = v[3], g.advance = v[4];
        atlas->_glyphs.push_back(std::move(g));
    }
    // Noted before the stored checksum is read, since that moves the cursor past the bytes the sum
    // covers.
    const std::size_t tableBytes = c.at;
    if (!ok || !c.get(sum) || checksum64(in.data(), tableBytes) != sum) {
        why = "the file is damaged or cut short";
        return nullptr;
    }
    for (std::size_t i = 0; i < atlas->_glyphs.size(); ++i) {
        const Glyph& g = atlas->_glyphs[i];
        // The order must match as well as the characters, because positions become frame numbers,
        // and each rectangle must lie inside the sheet.
        if (g.character != characters[i] || g.x < 0 || g.y < 0 || g.width < 0 || g.height < 0 || g.x + g.width > w ||
            g.y + g.height > h) {
            why = "its glyph table does not match the character set";
            return nullptr;
        }
        atlas->_index.emplace(g.character, i);
    }
    const std::size_t row = static_cast<std::size_t>(w) * 4, pixels = row * static_cast<std::size_t>(h);
    const std::size_t at = pixelsAt(c.at);
    // Requires the exact length before mapping, since touching mapped pages beyond a file's end
    // kills the process. With the table part ending at 2548 and a 512 by 256 sheet, the rows start
    // at 2560 and take 524288 bytes, so the file must have 526856.
    if (size != at + pixels + sizeof sum) {
        why = "its length does not match its picture size";
        return nullptr;
    }
    // The sheet is the file's rows mapped in place (copy on write): no fresh memory, no copy.
    atlas->_surface = mapSurface(file.fd, size, at, w, h);
    if (!atlas->_surface) {
        why = "its picture cannot be mapped";
        return nullptr;
    }
    if (!preadFully(file.fd, &sum, sizeof sum, at + pixels) || checksum64(atlas->_surface->pixels, pixels) != sum) {
        why = "its picture is damaged";
        return nullptr;
    }
    // Registered only after the last check, so a refused file leaves the registry untouched.
    if (registry) atlas->registerIn(*registry);
    return atlas;
}

}  // namespace eng
