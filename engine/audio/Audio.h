#pragma once
// Audio: clips (decoded sounds) played on channels. Music plays on reserved mixer channels so two
// tracks can cross-fade; effects take any free channel. A channel that ends by itself posts its
// finished notice to the main queue (eng::MainQueue), which calls its completion callback on the
// game thread; a channel stopped by its owner gives no notice.
//
// The backend in use is global: SDL2_mixer by default (MixerBackend), or a RecordingBackend that
// tests install to see every call and to end channels by hand.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace eng {

class AudioClip {
public:
    virtual ~AudioClip() = default;
    const std::string& name() const { return _name; }
    // The clip's length in milliseconds.
    virtual double lengthMs() const = 0;

protected:
    explicit AudioClip(std::string name) : _name(std::move(name)) {}
    std::string _name;
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

class AudioChannel {
public:
    virtual ~AudioChannel() = default;
    virtual double volume() const = 0;
    virtual void setVolume(double volume) = 0;
    // Stops at once; no finished notice follows.
    virtual void stop() = 0;
    virtual bool playing() const = 0;
    virtual bool isMusic() const = 0;
    // Called on the game thread when the channel ends by itself.
    void setOnComplete(std::function<void()> fn) { _onComplete = std::move(fn); }
    void clearOnComplete() { _onComplete = nullptr; }
    bool hasOnComplete() const { return static_cast<bool>(_onComplete); }
    // Runs the completion callback (backends call it from the main queue).
    void complete();

private:
    std::function<void()> _onComplete;
};
using AudioChannelPtr = std::shared_ptr<AudioChannel>;

class AudioBackend {
public:
    // A loop count at or above this plays forever.
    static constexpr std::int32_t LOOP_FOREVER = 0x7FFFFFFF;

    virtual ~AudioBackend() = default;
    // Decodes a WAV (or any format the mixer reads). Null (traced) on failure.
    virtual AudioClipPtr load(const std::string& name, const std::string& bytes) = 0;
    // The same from a file; null (traced) when it cannot be read. The mixer reads samples that
    // need no conversion straight into the clip; other backends read the file and load() it.
    virtual AudioClipPtr loadFile(const std::string& name, const std::string& path);
    // Plays a clip from startMs, `loops` times in all (0 and 1 both play once; LOOP_FOREVER
    // never ends), at a volume in [0, 1]. Music takes a reserved channel. Null when no channel
    // is free or the device is not open.
    virtual AudioChannelPtr play(const AudioClipPtr& clip, double startMs, std::int32_t loops, double volume,
                                 bool music) = 0;
    virtual void stopAll() = 0;
    // The process is about to end: stop every sound and leave the device to the exit instead of
    // waiting for it to close. Nothing plays after it.
    virtual void leaveForExit() {}

    // leaveForExit() of the backend in use, when one was made.
    static void processEnding();

    // The backend in use (made on first use: the mixer).
    static AudioBackend& current();
    // Installs a backend (null restores the mixer). Returns the one it replaces.
    static std::shared_ptr<AudioBackend> install(std::shared_ptr<AudioBackend> backend);
};

}  // namespace eng
