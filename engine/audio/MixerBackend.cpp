#include "engine/audio/MixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"
#include "engine/core/ReadFile.h"

namespace eng {

namespace {

// A block mapped into memory for a chunk's samples; unmapped with the clip.
struct SampleBlock {
    void* at = nullptr;
    std::size_t length = 0;
};

struct MixClip : AudioClip {
    MixClip(std::string n, Mix_Chunk* c, int bytesPerMs, SampleBlock m = {})
        : AudioClip(std::move(n)), chunk(c), perMs(bytesPerMs), mapping(m) {}
    ~MixClip() override {
        Mix_FreeChunk(chunk);
        if (mapping.at) ::munmap(mapping.at, mapping.length);
    }
    double lengthMs() const override { return perMs > 0 ? static_cast<double>(chunk->alen) / perMs : 0; }
    Mix_Chunk* chunk;
    int perMs;  // bytes per millisecond of the device format
    SampleBlock mapping;
};

class MixChannel;

// Which playback holds each mixer channel now; the finished callback looks it up.
// A playing channel is held here until it ends or is stopped, so dropping the last reference of
// a sound that plays on does not cut it off.
struct Slot {
    std::shared_ptr<MixChannel> playback;
    std::uint64_t generation = 0;
};
std::mutex gSlotMutex;
std::array<Slot, MixerBackend::CHANNELS> gSlots;
std::uint64_t gGeneration = 0;

class MixChannel : public AudioChannel, public std::enable_shared_from_this<MixChannel> {
public:
    MixChannel(int ch, bool music, std::shared_ptr<MixClip> clip, Mix_Chunk* view)
        : _ch(ch), _music(music), _clip(std::move(clip)), _view(view) {}
    ~MixChannel() override {
        if (_view) Mix_FreeChunk(_view);
    }
    double volume() const override { return _volume; }
    void setVolume(double v) override {
        _volume = std::clamp(v, 0.0, 1.0);
        if (_stopped || _ended || !holdsChannel()) return;  // the channel may carry another sound now
        Mix_Volume(_ch, static_cast<int>(std::lround(_volume * MIX_MAX_VOLUME)));
    }
    // True while the mixer channel still plays this sound. Only the game thread starts sounds, so
    // the answer holds until it plays another.
    bool holdsChannel() const {
        std::lock_guard<std::mutex> lock(gSlotMutex);
        return _generation != 0 && gSlots[static_cast<std::size_t>(_ch)].generation == _generation;
    }
    void stop() override {
        if (_stopped || _ended) {
            _stopped = true;
            return;
        }
        _stopped = true;
        std::shared_ptr<MixChannel> keep = shared_from_this();
        bool mine = false;
        {
            std::lock_guard<std::mutex> lock(gSlotMutex);
            if (gSlots[static_cast<std::size_t>(_ch)].generation == _generation) {
                gSlots[static_cast<std::size_t>(_ch)] = {};
                mine = true;
            }
        }
        if (mine) Mix_HaltChannel(_ch);
    }
    bool playing() const override { return !_stopped && !_ended; }
    bool isMusic() const override { return _music; }
    void ended() { _ended = true; }
    bool stoppedByOwner() const { return _stopped; }
    int channel() const { return _ch; }
    std::uint64_t _generation = 0;

private:
    int _ch;
    bool _music;
    std::shared_ptr<MixClip> _clip;
    Mix_Chunk* _view;
    double _volume = 1;
    bool _stopped = false;
    bool _ended = false;
};

std::uint32_t readLe(const unsigned char* p, int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

struct DeviceFormat {
    int freq = 0, channels = 0;
};

// The device's rate and channels when it takes 16-bit samples in this machine's byte order (the
// only format clips are made for here).
bool deviceFormat(DeviceFormat& out) {
    Uint16 format = 0;
    return Mix_QuerySpec(&out.freq, &format, &out.channels) && format == AUDIO_S16SYS && out.channels > 0 &&
           SDL_BYTEORDER == SDL_LIL_ENDIAN;
}

// Where the samples of a plain 16-bit PCM WAV at `freq` Hz lie. `p` holds the first `have`
// bytes of a file of `size` bytes: the header chunks must lie within them, the samples may go on
// past them.
struct WavLayout {
    std::size_t dataAt = 0, dataBytes = 0;
    int channels = 0;
};

bool plainWav(const unsigned char* p, std::size_t have, std::size_t size, int freq, WavLayout& out) {
    if (have < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) return false;
    bool pcm16AtRate = false;
    for (std::size_t at = 12; at + 8 <= have;) {
        const std::uint32_t len = readLe(p + at + 4, 4);
        const std::size_t body = at + 8;
        if (len > size - body) return false;
        if (std::memcmp(p + at, "fmt ", 4) == 0) {
            if (len < 16 || body + 16 > have) return false;
            out.channels = static_cast<int>(readLe(p + body + 2, 2));
            pcm16AtRate = readLe(p + body, 2) == 1 && readLe(p + body + 4, 4) == static_cast<std::uint32_t>(freq) &&
                          readLe(p + body + 14, 2) == 16;
        } else if (std::memcmp(p + at, "data", 4) == 0) {
            out.dataAt = body;
            out.dataBytes = len;
            return pcm16AtRate && out.channels >= 1 && len / (2u * static_cast<unsigned>(out.channels)) > 0 &&
                   len <= 0x3FFFFFFFu;
        }
        at = body + len + (len & 1);
    }
    return false;
}

// A chunk the mixer frees as one it decoded itself (Mix_FreeChunk frees both blocks).
Mix_Chunk* ownedChunk(Uint8* samples, std::size_t bytes) {
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!chunk) {
        SDL_free(samples);
        return nullptr;
    }
    chunk->allocated = 1;
    chunk->abuf = samples;
    chunk->alen = static_cast<Uint32>(bytes);
    chunk->volume = MIX_MAX_VOLUME;
    return chunk;
}

// A plain 16-bit PCM WAV at the device's rate, mono or with the device's channel count, made
// straight into a chunk of the device format: the samples are copied (mono ones to every
// channel) in one pass. Anything else (another rate, depth or layout) is null here and goes
// through the mixer's own decoder and converter.
Mix_Chunk* quickChunk(const std::string& bytes) {
    DeviceFormat dev;
    if (!deviceFormat(dev)) return nullptr;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    WavLayout wav;
    if (!plainWav(p, bytes.size(), bytes.size(), dev.freq, wav)) return nullptr;
    if (wav.channels != 1 && wav.channels != dev.channels) return nullptr;
    const std::size_t frames = wav.dataBytes / (2 * static_cast<std::size_t>(wav.channels));
    const std::size_t outBytes = frames * 2 * static_cast<std::size_t>(dev.channels);
    auto* out = static_cast<Uint8*>(SDL_malloc(outBytes));
    if (!out) return nullptr;
    const unsigned char* data = p + wav.dataAt;
    if (wav.channels == dev.channels) {
        std::memcpy(out, data, outBytes);
    } else {
        auto* dst = reinterpret_cast<Sint16*>(out);
        for (std::size_t f = 0; f < frames; ++f) {
            Sint16 v;
            std::memcpy(&v, data + 2 * f, 2);
            for (int c = 0; c < dev.channels; ++c) *dst++ = v;
        }
    }
    return ownedChunk(out, outBytes);
}

// The same for a file whose samples are already in the device format: they are read from the
// file straight into the chunk's own block. The block is mapped whole and its pages made at once
// (a music track is megabytes: made page by page as the read fills it, it cost more than the read
// itself); the file may change or go afterwards, the clip keeps its copy. Null when the file is no
// such WAV (or cannot be read).
Mix_Chunk* chunkReadFrom(int fd, std::size_t size, SampleBlock& mapping) {
    DeviceFormat dev;
    if (!deviceFormat(dev)) return nullptr;
    unsigned char head[4096];
    const std::size_t want = std::min(size, sizeof head);
    std::size_t have = 0;
    while (have < want) {
        ssize_t n = ::pread(fd, head + have, want - have, static_cast<off_t>(have));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return nullptr;
        have += static_cast<std::size_t>(n);
    }
    WavLayout wav;
    if (!plainWav(head, have, size, dev.freq, wav) || wav.channels != dev.channels) return nullptr;
    const std::size_t bytes = wav.dataBytes / (2 * static_cast<std::size_t>(dev.channels)) * 2 * dev.channels;
    if (bytes == 0) return nullptr;
    void* at = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (at == MAP_FAILED) return nullptr;
    auto* out = static_cast<Uint8*>(at);
    for (std::size_t got = 0; got < bytes;) {
        ssize_t n = ::pread(fd, out + got, bytes - got, static_cast<off_t>(wav.dataAt + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::munmap(at, bytes);
            return nullptr;
        }
        got += static_cast<std::size_t>(n);
    }
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!chunk) {
        ::munmap(at, bytes);
        return nullptr;
    }
    chunk->allocated = 0;  // Mix_FreeChunk frees the chunk alone; the clip unmaps the block
    chunk->abuf = out;
    chunk->alen = static_cast<Uint32>(bytes);
    chunk->volume = MIX_MAX_VOLUME;
    mapping = {at, bytes};
    return chunk;
}

void onChannelFinished(int ch) {
    if (ch < 0 || ch >= MixerBackend::CHANNELS) return;
    std::shared_ptr<MixChannel> playback;
    std::uint64_t generation;
    {
        std::lock_guard<std::mutex> lock(gSlotMutex);
        playback = gSlots[static_cast<std::size_t>(ch)].playback;
        generation = gSlots[static_cast<std::size_t>(ch)].generation;
        gSlots[static_cast<std::size_t>(ch)] = {};
    }
    if (generation == 0) return;
    MainQueue::instance().post([playback, generation] {
        auto p = playback;
        if (!p || p->stoppedByOwner() || p->_generation != generation) return;
        p->ended();
        p->complete();
    });
}

}  // namespace

MixerBackend::MixerBackend() = default;

MixerBackend::~MixerBackend() {
    if (_open) {
        Mix_ChannelFinished(nullptr);
        Mix_HaltChannel(-1);
        if (!_leftForExit) Mix_CloseAudio();
        std::lock_guard<std::mutex> lock(gSlotMutex);
        for (auto& slot : gSlots) slot = {};
    }
}

bool MixerBackend::open() {
    if (_tried) return _open;
    _tried = true;
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        trace(std::string("Audio: no audio device: ") + SDL_GetError());
        return false;
    }
    // Mono, as every sound and track of the game is: a clip at the device's rate is then used as
    // it is stored. Where the device gives more channels, clips are spread over them.
    if (Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 1024) != 0) {
        trace(std::string("Audio: cannot open the mixer: ") + Mix_GetError());
        return false;
    }
    Mix_AllocateChannels(CHANNELS);
    Mix_ReserveChannels(MUSIC_CHANNELS);
    Mix_ChannelFinished(onChannelFinished);
    _open = true;
    return true;
}

AudioClipPtr MixerBackend::load(const std::string& name, const std::string& bytes) {
    if (!open()) return nullptr;
    Mix_Chunk* c = quickChunk(bytes);
    if (!c) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // Closed here: the mixer leaves the stream open when it does not know the format.
        c = Mix_LoadWAV_RW(rw, 0);
        SDL_RWclose(rw);
    }
    if (!c) {
        trace("Audio: cannot decode " + name + ": " + Mix_GetError());
        return nullptr;
    }
    return clipOf(name, c);
}

AudioClipPtr MixerBackend::loadFile(const std::string& name, const std::string& path) {
    if (!open()) return nullptr;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        fd = -1;
    }
    if (fd < 0) {
        trace("Audio: cannot read " + name + " (" + path + ")");
        return nullptr;
    }
    SampleBlock mapping;
    Mix_Chunk* c = chunkReadFrom(fd, static_cast<std::size_t>(st.st_size), mapping);
    ::close(fd);
    if (c) {
        auto clip = std::static_pointer_cast<MixClip>(clipOf(name, c));
        clip->mapping = mapping;
        return clip;
    }
    auto bytes = readWholeFile(path);
    if (!bytes) {
        trace("Audio: cannot read " + name + " (" + path + ")");
        return nullptr;
    }
    return load(name, *bytes);
}

AudioClipPtr MixerBackend::clipOf(const std::string& name, Mix_Chunk* c) {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    int perMs = static_cast<int>(freq / 1000.0 * channels * (SDL_AUDIO_BITSIZE(format) / 8));
    return std::make_shared<MixClip>(name, c, std::max(1, perMs));
}

AudioChannelPtr MixerBackend::play(const AudioClipPtr& clip, double startMs, std::int32_t loops, double volume,
                                   bool music) {
    auto c = std::dynamic_pointer_cast<MixClip>(clip);
    if (!c || !open()) return nullptr;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    const int frame = channels * (SDL_AUDIO_BITSIZE(format) / 8);
    Mix_Chunk* view = nullptr;
    Mix_Chunk* chunk = c->chunk;
    if (startMs > 0) {
        const double startFrame = std::floor(startMs * freq / 1000.0);
        if (!(startFrame < static_cast<double>(c->chunk->alen / static_cast<Uint32>(std::max(1, frame)))))
            return nullptr;  // past the end
        Uint32 offset = static_cast<Uint32>(startFrame) * static_cast<Uint32>(frame);
        if (offset >= c->chunk->alen) return nullptr;
        view = Mix_QuickLoad_RAW(c->chunk->abuf + offset, c->chunk->alen - offset);
        if (!view) return nullptr;
        chunk = view;
    }
    int ch = -1;
    if (music) {
        for (int i = 0; i < MUSIC_CHANNELS; ++i)
            if (!Mix_Playing(i)) {
                ch = i;
                break;
            }
        if (ch < 0) {
            if (view) Mix_FreeChunk(view);
            return nullptr;
        }
    }
    int mixLoops = loops >= LOOP_FOREVER ? -1 : std::max(0, loops - 1);
    int got = Mix_PlayChannel(ch, chunk, mixLoops);
    if (got < 0) {
        if (view) Mix_FreeChunk(view);
        return nullptr;
    }
    auto real = std::make_shared<MixChannel>(got, music, c, view);
    {
        std::lock_guard<std::mutex> lock(gSlotMutex);
        real->_generation = ++gGeneration;
        gSlots[static_cast<std::size_t>(got)] = {real, real->_generation};
    }
    real->setVolume(volume);
    return real;
}

void MixerBackend::stopAll() {
    if (_open) Mix_HaltChannel(-1);
}

void MixerBackend::leaveForExit() {
    if (!_open || _leftForExit) return;
    // Closing the device joins the mixer's thread, which sleeps up to a buffer's time between
    // mixes; the process ending stops it anyway. Every sound is halted and no finished notice
    // comes any more, so the thread only mixes silence from the mixer's own state until then.
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
    _leftForExit = true;
}

}  // namespace eng
