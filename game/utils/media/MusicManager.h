#pragma once
// The music: one of eight looping tracks, chosen by the name of the map or screen being entered,
// with 1 s fades between tracks and, for most names, a random starting point in the first 45 s.
// Fades are tweens and retries delayed calls of the running engine's tweening facility; the
// track's end is the finished notice of its channel (eng::AudioBackend).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/tween/TweenManager.h"

class MusicManager {
public:
    struct SoundTransform {
        double volume = 1;
    };
    struct Choice {
        std::int32_t track = 0;
        bool fromLoopStart = false;
    };

    static constexpr std::int32_t SILENT_VAL = 26;
    static constexpr double RANDOM_START_RANGE_MS = 45000;

    // Track factories by index 0..7 (the packed tracks).
    static std::vector<std::function<eng::AudioClipPtr()>> _tracks;
    static eng::AudioClipPtr _sound;
    static eng::AudioChannelPtr _soundChan;
    static std::shared_ptr<SoundTransform> _soundTrans;
    static std::int32_t _currentPlayingIndex;
    static std::int32_t _nextTrackToPlay;
    static bool ALLOW_MUSIC;
    static double _maxVol, _userVolLevel;
    static double _desiredVolume;
    static std::string lastMapUsed;
    static eng::TweenPtr inOutTween;
    static double _fadingOutSoundLevel;

    // Reads the "musicon" setting (absent counts as on). Filled by the settings code; empty
    // counts as on.
    static std::function<bool()> readMusicSetting;

    // The track of a map or screen name and whether it starts from the loop start.
    static Choice chooseTrack(const std::string& aName);

    static void mapChanged(const std::string& aNewMap, bool aForce = false);
    static void fadeTrack();
    static void stopMusic();
    static bool toggleMusic();
    static void showMusicStatus();

    // Back to the initial state, every channel stopped (tests, shutdown).
    static void reset();

private:
    static void trackStart(std::int32_t aTrack, bool aFromLoopStart);
    static void fadeIn();
    static void fadeOutReplacedChannel();
    static eng::TweenManager* tweens();
};
