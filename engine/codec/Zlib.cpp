/*
 * Runs zlib over whole in-memory buffers, from string to string. Both directions keep their stream
 * state between calls and reset it rather than build it anew; a Deflater owns its own, while
 * inflate has one per thread. Compression reserves the worst-case size and finishes in one call,
 * whereas decompression cannot know the final size and grows its buffer in a loop up to the
 * caller's limit.
 */
#include "engine/codec/Zlib.h"

#include <zlib.h>

#include <climits>

namespace eng::zlib {

// A failed setup is not reported here: _ready stays false and compress tries again.
Deflater::Deflater(int level) : _level(level) {
    _stream = new z_stream{};
    _ready = deflateInit(_stream, _level) == Z_OK;
}

Deflater::~Deflater() {
    if (_ready) deflateEnd(_stream);
    delete _stream;
}

bool Deflater::compress(std::string_view bytes, std::string& out) {
    out.clear();
    // Reached after a failed setup or a failed deflate. Zeroing the struct also clears the
    // allocator fields, which makes zlib use its default allocator.
    if (!_ready) {
        *_stream = z_stream{};
        _ready = deflateInit(_stream, _level) == Z_OK;
        if (!_ready) return false;
    } else if (deflateReset(_stream) != Z_OK) {
        return false;
    }
    // zlib counts pending input in an unsigned int, so a larger size would be cut off by the cast
    // below.
    if (bytes.size() > UINT_MAX) return false;
    // Room for the worst case lets the single Z_FINISH call reach the end of the stream.
    out.resize(deflateBound(_stream, static_cast<uLong>(bytes.size())));
    _stream->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    _stream->avail_in = static_cast<uInt>(bytes.size());
    _stream->next_out = reinterpret_cast<Bytef*>(out.data());
    _stream->avail_out = static_cast<uInt>(out.size());
    int rc = deflate(_stream, Z_FINISH);
    if (rc != Z_STREAM_END) {
        out.clear();
        // Leave the state to be set up afresh next time.
        deflateEnd(_stream);
        // Keeps the destructor from ending the same state twice and sends the next call through
        // setup.
        _ready = false;
        return false;
    }
    out.resize(_stream->total_out);
    return true;
}

bool inflate(std::string_view stream, std::string& out, std::string& error, std::size_t maxOutput) {
    out.clear();
    error.clear();
    if (stream.size() > UINT_MAX) {
        error = "compressed data too large";
        return false;
    }
    // One decompressor state per thread, reset between streams.
    struct State {
        z_stream zs{};
        bool ready = false;
        ~State() {
            if (ready) inflateEnd(&zs);
        }
    };
    // Being per thread, the state needs no lock; its destructor frees it when the thread ends.
    thread_local State st;
    if (st.ready && inflateReset(&st.zs) != Z_OK) {
        inflateEnd(&st.zs);
        st.ready = false;
    }
    if (!st.ready) {
        st.zs = z_stream{};
        if (inflateInit(&st.zs) != Z_OK) {
            error = "cannot set up decompression";
            return false;
        }
        st.ready = true;
    }
    z_stream& zs = st.zs;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    zs.avail_in = static_cast<uInt>(stream.size());
    // The extra 64 gives even empty input a buffer to start with. For 100 bytes the sizes run 464,
    // 928, 1856 and so on, cut to maxOutput.
    std::size_t capacity = stream.size() * 4 + 64;
    if (capacity > maxOutput) capacity = maxOutput;
    bool ok = false;
    for (;;) {
        if (zs.total_out >= out.size()) {
            if (out.size() >= maxOutput) {
                error = "decompressed data exceeds the size limit";
                break;
            }
            std::size_t next = out.empty() ? capacity : out.size() * 2;
            if (next > maxOutput) next = maxOutput;
            out.resize(next);
        }
        // Worked out afresh each round, because growing the string may have moved its bytes.
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + zs.total_out);
        std::size_t room = out.size() - zs.total_out;
        // More than UINT_MAX bytes of room are offered in several rounds.
        zs.avail_out = static_cast<uInt>(room > UINT_MAX ? UINT_MAX : room);
        int rc = ::inflate(&zs, Z_NO_FLUSH);
        if (rc == Z_STREAM_END) {
            ok = true;
            break;
        }
        if (rc == Z_OK) continue;
        if (rc == Z_BUF_ERROR && zs.avail_out == 0) continue;  // output full: grow and go on
        // Output room was left, so the lack of progress means the input ran out.
        if (rc == Z_BUF_ERROR) {
            error = "compressed data ends too early";
        } else if (rc == Z_MEM_ERROR) {
            error = "out of memory while decompressing";
        } else {
            error = std::string("damaged compressed data") + (zs.msg ? std::string(": ") + zs.msg : "");
        }
        break;
    }
    std::size_t produced = zs.total_out;
    // The state outlives this call, so it must not keep pointers into the caller's buffers.
    zs.next_in = nullptr;
    zs.next_out = nullptr;
    if (!ok) {
        out.clear();
        return false;
    }
    out.resize(produced);
    return true;
}

}  // namespace eng::zlib
