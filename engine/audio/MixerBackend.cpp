#include "engine/audio/MixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"

namespace eng {

namespace {

struct MixClip : AudioClip {
    MixClip(std::string n, Mix_Chunk* c, int bytesPerMs) : AudioClip(std::move(n)), chunk(c), perMs(bytesPerMs) {}
    ~MixClip() override { Mix_FreeChunk(chunk); }
    double lengthMs() const override { return perMs > 0 ? static_cast<double>(chunk->alen) / perMs : 0; }
    Mix_Chunk* chunk;
    int perMs;  // bytes per millisecond of the device format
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
        Mix_CloseAudio();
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
    if (Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) != 0) {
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
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // Closed here: the mixer leaves the stream open when it does not know the format.
    Mix_Chunk* c = Mix_LoadWAV_RW(rw, 0);
    SDL_RWclose(rw);
    if (!c) {
        trace("Audio: cannot decode " + name + ": " + Mix_GetError());
        return nullptr;
    }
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

}  // namespace eng
