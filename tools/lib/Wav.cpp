/*
 * Converts between float samples and the bytes of a mono 16-bit PCM WAV file. The writer puts a
 * 44-byte header before the samples; the reader walks the chunks by their sizes and needs the
 * format chunk before the data. Both take 32767 as full scale, so a sample in range comes back
 * within rounding.
 */
#include "lib/Wav.h"

#include <algorithm>
#include <cmath>

namespace zvtools {

namespace {
void put32(std::string& s, std::uint32_t v) {
    // RIFF numbers are stored lowest byte first: 0x01020304 becomes 04 03 02 01.
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put16(std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}
}  // namespace

std::string encodeWav(const std::vector<float>& samples, int rate) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string s;
    s.reserve(44 + dataBytes);
    s += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 100 samples give 36 + 200 = 236.
    put32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1);  // PCM
    put16(s, 1);  // mono
    put32(s, static_cast<std::uint32_t>(rate));
    put32(s, static_cast<std::uint32_t>(rate) * 2);
    put16(s, 2);
    put16(s, 16);
    s += "data";
    put32(s, dataBytes);
    for (float f : samples) {
        float c = std::clamp(f, -1.0f, 1.0f);
        // Clamping first keeps the product within 16 bits. 0.5 becomes 16383.5 and rounds to
        // 16384.
        auto v = static_cast<std::int16_t>(std::lround(c * 32767.0f));
        put16(s, static_cast<std::uint16_t>(v));
    }
    return s;
}

std::vector<float> decodeWav(const std::string& bytes, int* rate) {
    auto u16 = [&](std::size_t at) {
        // The cast to unsigned char keeps bytes from 0x80 up from being sign-extended into the
        // higher bits.
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
    };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    *rate = 0;
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return {};
    int sampleRate = 0;
    bool pcm16mono = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = u32(at + 4);
        const std::size_t body = at + 8;
        // A chunk that claims more bytes than remain makes the whole file unreadable.
        if (body + size > bytes.size()) return {};
        if (bytes.compare(at, 4, "fmt ") == 0 && size >= 16) {
            pcm16mono = u16(body) == 1 && u16(body + 2) == 1 && u16(body + 14) == 16;
            sampleRate = static_cast<int>(u32(body + 4));
        } else if (bytes.compare(at, 4, "data") == 0) {
            if (!pcm16mono || sampleRate <= 0) return {};
            // An odd last byte is dropped.
            std::vector<float> out(size / 2);
            for (std::size_t i = 0; i < out.size(); ++i)
                out[i] = static_cast<float>(static_cast<std::int16_t>(u16(body + 2 * i))) / 32767.0f;
            *rate = sampleRate;
            return out;
        }
        // Chunks are padded to an even length that their size does not include: a size of 5 moves
        // on by 8 + 6 bytes.
        at = body + size + (size & 1);
    }
    return {};
}

}  // namespace zvtools
