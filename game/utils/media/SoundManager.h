#pragma once
// The named sound effects, one instance reached through sounds(). A sound is made anew from its
// factory each time it plays, once, from its beginning.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"

class SoundManager {
public:
    using SoundFactory = std::function<eng::AudioClipPtr()>;
    struct Entry {
        std::string name;
        SoundFactory sound;
    };

    static constexpr double DEFAULT_VOLUME = 0.7;

    static SoundManager* REF;
    // The instance, made on first use; soundsAllowed is then read from the sound setting.
    static SoundManager& sounds();
    // Reads the "soundson" setting (absent counts as on). Filled by the settings code; empty
    // counts as on.
    static std::function<bool()> readSoundSetting;

    // 0 not yet known, 1 sounds off, 2 sounds on; only 2 lets a sound play.
    std::int32_t soundsAllowed = 0;

    SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    void playSound(const std::string& aName, double aUserVolumeLevel = DEFAULT_VOLUME);
    // Plays the sound at the default volume `aFrame` frames from now (if sounds are still on then).
    void playSoundAtFrame(const std::string& aSound, int aFrame);
    void addSound(const std::string& aName, SoundFactory aSound);

    const std::vector<Entry>& table() const { return _sounds; }
    // A factory that makes the packed sound of that name (Assets::getSound).
    static SoundFactory packedSound(const std::string& aName);

    // Drops the instance (tests).
    static void resetForTests();

private:
    std::vector<Entry> _sounds;
};
