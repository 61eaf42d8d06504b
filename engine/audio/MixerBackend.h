#pragma once
// The SDL2_mixer backend: 22,050 Hz mono device opened on first use, 24 channels of which the
// first MUSIC_CHANNELS are reserved for music. A start offset plays a view into the decoded clip
// from that point. Finished notices come from the mixer's thread and are posted to the main queue.
#include "engine/audio/Audio.h"

struct Mix_Chunk;

namespace eng {

class MixerBackend : public AudioBackend {
public:
    static constexpr int MUSIC_CHANNELS = 4;
    static constexpr int CHANNELS = 24;

    MixerBackend();
    ~MixerBackend() override;

    // Whether the device opened (false where there is no sound card and no dummy driver).
    bool open();

    AudioClipPtr load(const std::string& name, const std::string& bytes) override;
    AudioClipPtr loadFile(const std::string& name, const std::string& path) override;
    AudioChannelPtr play(const AudioClipPtr& clip, double startMs, std::int32_t loops, double volume,
                         bool music) override;
    void stopAll() override;
    void leaveForExit() override;

private:
    AudioClipPtr clipOf(const std::string& name, Mix_Chunk* chunk);
    bool _leftForExit = false;
    bool _tried = false;
    bool _open = false;
};

}  // namespace eng
