#pragma once
// zlib streams (RFC 1950: header, deflate data, Adler-32) through the system zlib.
#include <cstddef>
#include <string>
#include <string_view>

struct z_stream_s;

namespace eng::zlib {

// Compresses whole buffers into zlib streams. The compressor state is kept between calls and
// only reset, which saves setting it up (about 256 KiB) for every short text.
class Deflater {
public:
    explicit Deflater(int level = 9);
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // The zlib stream of `bytes`, the same as compress2 at this level. Returns false (and leaves
    // `out` empty) only when zlib itself fails, for example when out of memory.
    bool compress(std::string_view bytes, std::string& out);

private:
    z_stream_s* _stream = nullptr;
    bool _ready = false;
    int _level;
};

// Inflates one complete zlib stream. Bytes after the end of the stream are ignored. On failure
// returns false with a short description in `error` (damaged header or data, wrong checksum,
// stream cut short, or more than `maxOutput` bytes of output).
bool inflate(std::string_view stream, std::string& out, std::string& error,
             std::size_t maxOutput = std::size_t(256) << 20);

}  // namespace eng::zlib
