#pragma once
// An audio backend for tests: nothing is heard; every call is recorded, channels can be refused,
// and a test ends a channel by hand (finish), which posts its finished notice to the main queue
// as the mixer would.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"

namespace eng {

class RecordingBackend : public AudioBackend, public std::enable_shared_from_this<RecordingBackend> {
public:
    struct Call {
        std::string op;     // "load", "play", "volume", "stop"
        std::string clip;   // clip name
        int channel = -1;   // channel id (play, volume, stop)
        double startMs = 0;
        std::int32_t loops = 0;
        double volume = 0;
        bool music = false;
    };

    class Channel : public AudioChannel {
    public:
        Channel(RecordingBackend* owner, int id, std::string clip, bool music, double volume)
            : _owner(owner), _id(id), _clip(std::move(clip)), _music(music), _volume(volume) {}
        double volume() const override { return _volume; }
        void setVolume(double v) override;
        void stop() override;
        bool playing() const override { return !_stopped && !_ended; }
        bool isMusic() const override { return _music; }
        int id() const { return _id; }
        const std::string& clip() const { return _clip; }
        bool stopped() const { return _stopped; }
        bool ended() const { return _ended; }

    private:
        friend class RecordingBackend;
        RecordingBackend* _owner;
        int _id;
        std::string _clip;
        bool _music;
        double _volume;
        bool _stopped = false;
        bool _ended = false;
    };

    RecordingBackend() = default;
    ~RecordingBackend() override;

    AudioClipPtr load(const std::string& name, const std::string& bytes) override;
    AudioChannelPtr play(const AudioClipPtr& clip, double startMs, std::int32_t loops, double volume,
                         bool music) override;
    void stopAll() override;

    // How many further play calls get a channel (-1: all). Refused calls are recorded too, with
    // channel -1.
    void setChannelsAvailable(int count) { _available = count; }
    // Ends a playing channel by itself: its finished notice is posted to the main queue.
    bool finish(int channelId);

    const std::vector<Call>& calls() const { return _calls; }
    std::vector<Call> callsOf(const std::string& op) const;
    void clearCalls() { _calls.clear(); }
    // Every channel made so far, by id (ids count from 1).
    std::shared_ptr<Channel> channel(int id) const;
    std::vector<std::shared_ptr<Channel>> playingChannels() const;
    int channelCount() const { return static_cast<int>(_channels.size()); }

private:
    std::vector<Call> _calls;
    std::vector<std::shared_ptr<Channel>> _channels;
    int _available = -1;
};

}  // namespace eng
