/*
 * Keeps at most one current music channel in static state and moves it from track to track.
 * mapChanged turns a name into a track and calls trackStart, which first retires a channel still
 * in place, then comes back through a delayed call to load, play and fade in the new clip. When a
 * randomly placed first pass ends, its completion callback replaces it with an endless loop.
 * _nextTrackToPlay holds a track waiting to start, with -1 for none, and fadeTrack starts it once
 * the fade is over.
 */
#include "utils/media/MusicManager.h"

#include <algorithm>
#include <map>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Num.h"
#include "utils/media/Assets.h"

namespace {
std::vector<std::function<eng::AudioClipPtr()>> makeTracks() {
    std::vector<std::function<eng::AudioClipPtr()>> t;
    for (int i = 0; i < 8; ++i) {
        // The index is captured by value and the path is looked up only when the factory is
        // called. _tracks is filled during static initialisation, so this keeps asset lookups and
        // audio calls out of that phase.
        t.push_back([i]() -> eng::AudioClipPtr {
            auto path = Assets::pathOf("music" + std::to_string(i));
            if (!path) return nullptr;
            return eng::AudioBackend::current().loadFile("track" + std::to_string(i), (Assets::root() / *path).string());
        });
    }
    return t;
}
// Identity of the tweens and delayed calls of the music.
const char kMusicTarget = 0;
}  // namespace

std::vector<std::function<eng::AudioClipPtr()>> MusicManager::_tracks = makeTracks();
eng::AudioClipPtr MusicManager::_sound;
eng::AudioChannelPtr MusicManager::_soundChan;
std::shared_ptr<MusicManager::SoundTransform> MusicManager::_soundTrans;
std::int32_t MusicManager::_currentPlayingIndex = -1;
std::int32_t MusicManager::_nextTrackToPlay = 0;
bool MusicManager::ALLOW_MUSIC = true;
double MusicManager::_maxVol = 1;
double MusicManager::_userVolLevel = 1;
double MusicManager::_desiredVolume = 1;
std::string MusicManager::lastMapUsed;
eng::TweenPtr MusicManager::inOutTween;
double MusicManager::_fadingOutSoundLevel = 1;
std::function<bool()> MusicManager::readMusicSetting;

eng::TweenManager* MusicManager::tweens() {
    eng::Engine* e = eng::Engine::current();
    return e ? &e->tweens() : nullptr;
}

MusicManager::Choice MusicManager::chooseTrack(const std::string& aName) {
    // Built once, on the first call. Names must match exactly, including blanks and capitals.
    static const std::map<std::string, Choice> table = [] {
        std::map<std::string, Choice> m;
        for (const char* n : {"Blackhawton", "Kingsbridge Cave"}) m[n] = {0, false};
        for (const char* n : {"Cartel Floor One", "Cartel Floor Two", "Cartel Floor Three", "Cartel Floor Four",
                              "Cartel Floor Five", "Cartel HQ", "Central Library", "Monster Gym", "Science Lab"})
            m[n] = {1, false};
        m["Bowden"] = {2, false};
        for (const char* n : {"Long Reach", "Kingsbridge", "Alvington Maze", "Mayors Office"}) m[n] = {3, false};
        for (const char* n : {"Ashburton", "Dittisham", "Greenway", "Ranch"}) m[n] = {4, false};
        for (const char* n : {"Salcombe", "Alvington"}) m[n] = {5, false};
        m["Battle"] = {6, true};
        m["Menu"] = {7, true};
        for (const char* n : {"Bowden Colosseum", "Salcombe Colosseum", "Ashburton Colosseum", "Kingsbridge Colosseum",
                              "Alvington Colosseum", "Reach Colosseum", "Blackhawton Colosseum"})
            m[n] = {7, false};
        return m;
    }();
    auto it = table.find(aName);
    // An unlisted name, the empty one included, falls back to track 0 with a random start.
    return it == table.end() ? Choice{0, false} : it->second;
}

void MusicManager::mapChanged(const std::string& aNewMap, bool aForce) {
    eng::trace(aNewMap);
    lastMapUsed = aNewMap;
    Choice c = chooseTrack(aNewMap);
    // Music carries on untouched when the new name maps to the track already sounding: going from
    // "Blackhawton" to "Kingsbridge Cave" keeps track 0, and going from "Menu" to "Salcombe
    // Colosseum" keeps track 7 although fromLoopStart differs. A missing or silent channel, or
    // aForce, starts the track anyway.
    if (c.track != _currentPlayingIndex || !_soundChan || _soundChan->volume() == 0 || aForce) {
        _nextTrackToPlay = c.track;
        trackStart(c.track, c.fromLoopStart);
    }
}

void MusicManager::trackStart(std::int32_t aTrack, bool aFromLoopStart) {
    eng::TweenManager* tw = tweens();
    if (_soundChan) {
        // This empties _soundChan at once while the old channel fades on its own for 1 s. The
        // delayed call therefore finds no channel and gets past this block after 0.3 s, so the old
        // and new tracks overlap for a while.
        fadeOutReplacedChannel();
        if (tw) tw->delayedCall(0.3, [aTrack, aFromLoopStart] { trackStart(aTrack, aFromLoopStart); }, &kMusicTarget);
        return;
    }
    if (!ALLOW_MUSIC) {
        // With music off the track is only remembered; nothing is loaded or played.
        _nextTrackToPlay = aTrack;
        return;
    }
    if (aTrack < 0 || aTrack >= static_cast<std::int32_t>(_tracks.size())) return;
    _sound = _tracks[static_cast<std::size_t>(aTrack)]();
    _currentPlayingIndex = aTrack;
    // Nothing is waiting any more, so a later fadeTrack ends in silence unless another track is
    // set first.
    _nextTrackToPlay = -1;
    // The volume of 0 matters: fadeIn returns early when _soundTrans is missing or its volume is
    // 1.
    _soundTrans = std::make_shared<SoundTransform>(SoundTransform{0});
    if (!_sound) {
        eng::trace("MusicManager: track " + std::to_string(aTrack) + " cannot be played");
        return;
    }
    eng::AudioBackend& audio = eng::AudioBackend::current();
    if (aFromLoopStart) {
        _soundChan = audio.play(_sound, SILENT_VAL, eng::AudioBackend::LOOP_FOREVER, 0, true);
        fadeIn();
        return;
    }
    // The first pass starts somewhere in the first 45 s and plays without looping; a random value
    // of 0.5 gives an offset of 22500 ms. It starts at volume 0 and is raised by fadeIn.
    double offset = eng::Random::global().next() * RANDOM_START_RANGE_MS;
    eng::AudioChannelPtr ch = audio.play(_sound, offset, 0, 0, true);
    if (!ch) {
        // No channel was given, so the same request is repeated after 1 s, going through the
        // checks and loading the clip again.
        if (tw) tw->delayedCall(1.0, [aTrack, aFromLoopStart] { trackStart(aTrack, aFromLoopStart); }, &kMusicTarget);
        return;
    }
    _soundChan = ch;
    fadeIn();
    eng::AudioClipPtr sound = _sound;
    // The callback is stored on the channel itself, so a strong pointer here would make the
    // channel keep itself alive. The clip is captured strongly because _sound may have changed by
    // the time the pass ends.
    std::weak_ptr<eng::AudioChannel> first = ch;
    ch->setOnComplete([sound, first] {
        // Only the channel that is still the current one hands over to the loop.
        if (_soundChan != first.lock() || !_soundChan) return;
        // The loop begins at SILENT_VAL instead of the random offset and at full level straight
        // away, with no second fade.
        _soundChan = eng::AudioBackend::current().play(sound, SILENT_VAL, eng::AudioBackend::LOOP_FOREVER,
                                                       _maxVol * _userVolLevel, true);
    });
}

void MusicManager::fadeIn() {
    if (!_soundChan || !_soundTrans || _soundTrans->volume == 1) return;
    eng::TweenManager* tw = tweens();
    if (inOutTween) inOutTween->kill();
    inOutTween = nullptr;
    _soundChan->setVolume(0);
    _desiredVolume = 0;
    if (!tw) {
        _soundChan->setVolume(1);
        return;
    }
    // The tween moves _desiredVolume from 0 to 1 over 1 s, and the callbacks copy it to whichever
    // channel is current at that moment. They test _soundChan each time because it can be emptied
    // while the tween is running.
    inOutTween = tw->to(&_desiredVolume, 1.0, {eng::prop("volume", _desiredVolume, 1)});
    inOutTween->onUpdate([] {
        if (_soundChan) _soundChan->setVolume(_desiredVolume);
    });
    inOutTween->onComplete([] {
        if (_soundChan) _soundChan->setVolume(1);
    });
}

void MusicManager::fadeTrack() {
    eng::TweenManager* tw = tweens();
    if (_soundChan) {
        // Dropped first, so the end of the track during the fade cannot start the endless loop.
        _soundChan->clearOnComplete();
        if (inOutTween) inOutTween->kill();
        inOutTween = nullptr;
        // The stopped channel stays in _soundChan, so a waiting track makes trackStart retire it
        // and try again 0.3 s later. The waiting track starts with fromLoopStart false.
        auto finish = [] {
            if (_soundChan) _soundChan->stop();
            _sound = nullptr;
            if (_nextTrackToPlay >= 0) trackStart(_nextTrackToPlay, false);
        };
        if (!tw) {
            finish();
            return;
        }
        // Starts from the present value of _desiredVolume, so a fade-in cut short at 0.4 goes down
        // from 0.4 without a jump.
        inOutTween = tw->to(&_desiredVolume, 1.0, {eng::prop("volume", _desiredVolume, 0)});
        inOutTween->onUpdate([] {
            if (_soundChan) _soundChan->setVolume(_desiredVolume);
        });
        inOutTween->onComplete(finish);
        return;
    }
    _sound = nullptr;
    if (_nextTrackToPlay >= 0) trackStart(_nextTrackToPlay, false);
}

void MusicManager::fadeOutReplacedChannel() {
    eng::TweenManager* tw = tweens();
    if (_soundChan) {
        eng::AudioChannelPtr ch = _soundChan;
        ch->clearOnComplete();
        _fadingOutSoundLevel = ch->volume();
        if (tw && ch->playing()) {
            // Each replaced channel fades on its own level, so overlapping fades all end stopped.
            auto level = std::make_shared<double>(_fadingOutSoundLevel);
            // The tween writes through a raw pointer into level. The callbacks hold level and the
            // channel by shared pointer, which keeps both alive after _soundChan has been emptied
            // below.
            auto t = tw->to(level.get(), 1.0, {eng::prop("volume", *level, 0)});
            t->onUpdate([ch, level] {
                _fadingOutSoundLevel = *level;
                ch->setVolume(*level);
            });
            t->onComplete([ch, level] {
                ch->setVolume(0);
                ch->stop();
            });
        } else {
            ch->stop();
        }
    }
    _soundChan = nullptr;
    _sound = nullptr;
}

void MusicManager::stopMusic() {
    if (!_soundChan) return;
    _soundChan->clearOnComplete();
    _soundChan->stop();
    _soundChan = nullptr;
    _soundTrans = nullptr;
    _sound = nullptr;
}

bool MusicManager::toggleMusic() {
    ALLOW_MUSIC = readMusicSetting ? readMusicSetting() : true;
    if (ALLOW_MUSIC) {
        mapChanged(lastMapUsed);
    } else {
        // Remembers the current track for the end of the fade. finish then passes it to
        // trackStart, which drops the stopped channel and, on its second call, finds ALLOW_MUSIC
        // false and parks the index. With the channel gone, switching music on again makes
        // mapChanged start the track of lastMapUsed.
        _nextTrackToPlay = _currentPlayingIndex;
        fadeTrack();
    }
    return true;
}

void MusicManager::showMusicStatus() {
    auto b = [](bool v) { return std::string(v ? "true" : "false"); };
    eng::trace("MusicManager status: sound " + b(static_cast<bool>(_sound)) + ", channel " +
               b(static_cast<bool>(_soundChan)) +
               (_soundChan ? ", volume " + eng::num::toShortest(_soundChan->volume()) : std::string()) +
               ", current " + std::to_string(_currentPlayingIndex) + ", next " + std::to_string(_nextTrackToPlay) +
               ", allowed " + b(ALLOW_MUSIC) + ", max " + eng::num::toShortest(_maxVol) + ", user " +
               eng::num::toShortest(_userVolLevel) + ", last map " + lastMapUsed + ", fade " +
               (inOutTween ? (inOutTween->alive() ? "running" : "ended") : "none"));
    // Besides tracing, this changes playback: a current channel at volume 0 is set to full volume.
    if (_soundChan && _soundChan->volume() == 0) _soundChan->setVolume(1);
    // Restarts the battle music when its last fade is over and no channel is left. Other names are
    // not restarted here.
    if (inOutTween && !inOutTween->alive() && !_soundChan && lastMapUsed == "Battle") mapChanged("Battle", true);
}

void MusicManager::reset() {
    // Pending starts and retries were registered under this address. They are cancelled first so
    // that none can start a track after the state has been cleared.
    if (eng::TweenManager* tw = tweens()) tw->killTweensOf(&kMusicTarget);
    if (inOutTween) inOutTween->kill();
    inOutTween = nullptr;
    if (_soundChan) {
        _soundChan->clearOnComplete();
        _soundChan->stop();
    }
    _soundChan = nullptr;
    _sound = nullptr;
    _soundTrans = nullptr;
    _currentPlayingIndex = -1;
    _nextTrackToPlay = 0;
    ALLOW_MUSIC = true;
    _maxVol = _userVolLevel = 1;
    _desiredVolume = 1;
    lastMapUsed.clear();
    _fadingOutSoundLevel = 1;
}
