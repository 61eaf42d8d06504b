/*
 * Turns load, play, volume and stop requests into entries of one call log, in the order they
 * arrive. Channels write to that log through a raw pointer back to the backend, so they go on
 * recording after play has handed them out. A channel is never taken off the list, which keeps its
 * id equal to its position plus one.
 */
#include "engine/audio/RecordingBackend.h"

#include <algorithm>

#include "engine/core/MainQueue.h"

namespace eng {

namespace {
struct RecordedClip : AudioClip {
    RecordedClip(std::string n, double ms) : AudioClip(std::move(n)), length(ms) {}
    double lengthMs() const override { return length; }
    double length;
};
}  // namespace

// Callers may hold channels longer than the backend lives. With the pointer cleared, a later
// setVolume or stop changes only the channel's own state.
RecordingBackend::~RecordingBackend() {
    for (auto& ch : _channels) ch->_owner = nullptr;
}

void RecordingBackend::Channel::setVolume(double v) {
    _volume = std::clamp(v, 0.0, 1.0);
    if (!_owner) return;
    Call c;
    c.op = "volume";
    c.clip = _clip;
    c.channel = _id;
    c.volume = _volume;
    c.music = _music;
    _owner->_calls.push_back(c);
}

// The flag makes a second stop do nothing, so a channel logs at most one. A channel that already
// ended still logs a direct stop, while stopAll passes over it.
void RecordingBackend::Channel::stop() {
    if (_stopped) return;
    _stopped = true;
    if (!_owner) return;
    Call c;
    c.op = "stop";
    c.clip = _clip;
    c.channel = _id;
    c.music = _music;
    _owner->_calls.push_back(c);
}

// Input of 44 bytes or fewer gets length 0; 44,144 bytes give 44,100 / 44.1 = 1000 ms.
AudioClipPtr RecordingBackend::load(const std::string& name, const std::string& bytes) {
    Call c;
    c.op = "load";
    c.clip = name;
    _calls.push_back(c);
    // A 16-bit mono 22,050 Hz WAV: data bytes / 44.1 per ms (close enough for the tests).
    double ms = bytes.size() > 44 ? (bytes.size() - 44) / 44.1 : 0;
    return std::make_shared<RecordedClip>(name, ms);
}

AudioChannelPtr RecordingBackend::play(const AudioClipPtr& clip, double startMs, std::int32_t loops, double volume,
                                       bool music) {
    Call c;
    c.op = "play";
    c.clip = clip ? clip->name() : "";
    c.startMs = startMs;
    c.loops = loops;
    c.volume = volume;
    c.music = music;
    // A null clip is refused without using up the allowance.
    if (!clip || _available == 0) {
        _calls.push_back(c);
        return nullptr;
    }
    // Only a positive allowance counts down, so -1 never runs out.
    if (_available > 0) --_available;
    // The channel holds the clamped volume but the log keeps the one asked for: 1.5 is logged as
    // 1.5 and held as 1.
    auto ch = std::make_shared<Channel>(this, static_cast<int>(_channels.size()) + 1, c.clip, music,
                                        std::clamp(volume, 0.0, 1.0));
    _channels.push_back(ch);
    c.channel = ch->id();
    _calls.push_back(c);
    return ch;
}

void RecordingBackend::stopAll() {
    for (auto& ch : _channels)
        if (ch->playing()) ch->stop();
}

bool RecordingBackend::finish(int channelId) {
    auto ch = channel(channelId);
    if (!ch || !ch->playing()) return false;
    ch->_ended = true;
    // The queued task does not keep the channel alive, and its stopped check drops the notice if
    // stop came after the post.
    std::weak_ptr<Channel> weak = ch;
    MainQueue::instance().post([weak] {
        if (auto p = weak.lock())
            if (!p->stopped()) p->complete();
    });
    return true;
}

std::vector<RecordingBackend::Call> RecordingBackend::callsOf(const std::string& op) const {
    std::vector<Call> out;
    for (const auto& c : _calls)
        if (c.op == op) out.push_back(c);
    return out;
}

std::shared_ptr<RecordingBackend::Channel> RecordingBackend::channel(int id) const {
    if (id < 1 || id > static_cast<int>(_channels.size())) return nullptr;
    return _channels[static_cast<std::size_t>(id - 1)];
}

std::vector<std::shared_ptr<RecordingBackend::Channel>> RecordingBackend::playingChannels() const {
    std::vector<std::shared_ptr<Channel>> out;
    for (const auto& ch : _channels)
        if (ch->playing()) out.push_back(ch);
    return out;
}

}  // namespace eng
