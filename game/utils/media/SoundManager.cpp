/*
 * Plays short effects by name from a list of factories filled in the constructor. playSound finds
 * the first entry with the name, lets its factory load a clip and hands that to the audio backend;
 * a failure ends in a trace and not in an exception for the caller. The instance is created by the
 * first sounds() call, which also reads the sound setting, so readSoundSetting has to be filled
 * before then. playSoundAtFrame puts the same call on the engine's frame timer.
 */
#include "utils/media/SoundManager.h"

#include <memory>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "utils/media/Assets.h"

SoundManager* SoundManager::REF = nullptr;
std::function<bool()> SoundManager::readSoundSetting;

namespace {
// Owns the instance; REF is a plain pointer to the same object, so the two must be set and cleared
// together.
std::unique_ptr<SoundManager>& instance() {
    static std::unique_ptr<SoundManager> p;
    return p;
}
}  // namespace

SoundManager& SoundManager::sounds() {
    if (!REF) {
        instance() = std::make_unique<SoundManager>();
        REF = instance().get();
        // Read once per instance. A later change of the setting reaches the player only through
        // soundsAllowed.
        bool on = readSoundSetting ? readSoundSetting() : true;
        REF->soundsAllowed = on ? 2 : 1;
    }
    return *REF;
}

void SoundManager::resetForTests() {
    instance().reset();
    REF = nullptr;
}

SoundManager::SoundFactory SoundManager::packedSound(const std::string& aName) {
    // The name is captured by value because the factory outlives the caller's string. Bytes are
    // fetched at play time, so building the table loads no audio.
    return [aName]() -> eng::AudioClipPtr {
        auto bytes = Assets::getSound(aName);
        if (!bytes) return nullptr;
        return eng::AudioBackend::current().load(aName, *bytes);
    };
}

SoundManager::SoundManager() {
    static const char* names[] = {
        "drainingvenom", "earthquakesound", "overgrowthimpact", "Slithersound", "HeavyPierce", "slapsound",
        "twitchsound", "mudslidesound", "overgrowthimp", "poisonsound", "rocky_impact", "rockslidesound",
        "rocksmash", "sandstorm", "stampedesound", "stingsound", "trample", "uprootimpact", "coverselfdefense",
        "guard2", "CuteAppearance", "DarkGleam", "gustsound", "swoopairstrike", "typhoonsound", "whirldwindsound",
        "waterrush1", "watercanon", "watersplashimpact", "waterthump1", "watertidalwavelarge", "whoosh1", "burn",
        "firepillar", "heatwave", "inferno", "pyrofist", "smokescreen", "steambath", "cryofist", "icedrill",
        "iceshard", "snowstorm", "CreepyAura", "DreadfulRealization", "DreamBubble", "EpicTwinkle", "Hiss2",
        "SilentDoom", "SwordSlashes01", "jolt3", "Lightningstrike", "powersurgeimpact1", "staticshock1",
        "thunderbolt2"};
    // These names serve both as the sound's name and as the name of its packed data.
    for (const char* n : names) addSound(n, packedSound(n));
    // The wheel click: one sound under both names.
    addSound("wheelButton1", packedSound("wheelButton1"));
    addSound("wheelButton2", packedSound("wheelButton1"));
    addSound("npcinview", packedSound("npcinview"));
    addSound("npcdialogopen", packedSound("npcdialogopen"));
    addSound("sound_wheelpoor", packedSound("sound_wheelpoor"));
    addSound("sound_wheelok", packedSound("sound_wheelok"));
    addSound("sound_wheelperfect", packedSound("sound_wheelperfect"));
    // The crystal wheel's third needle taps with the same click.
    addSound("wheelButton3", packedSound("wheelButton1"));
}

// Duplicates are not refused, but playSound stops at the first match, so adding a name again does
// not replace the earlier sound.
void SoundManager::addSound(const std::string& aName, SoundFactory aSound) {
    _sounds.push_back(Entry{aName, std::move(aSound)});
}

// Returns silently unless sounds are on, so the trace below never reports a muted sound.
void SoundManager::playSound(const std::string& aName, double aUserVolumeLevel) {
    if (soundsAllowed != 2) return;
    try {
        for (const Entry& e : _sounds) {
            if (e.name != aName) continue;
            eng::AudioClipPtr clip = e.sound ? e.sound() : nullptr;
            eng::AudioChannelPtr ch = clip ? eng::AudioBackend::current().play(clip, 0, 0, aUserVolumeLevel, false) : nullptr;
            if (ch) {
                ch->setVolume(aUserVolumeLevel);
                return;
            }
            // Ends at the first match even when it gave no clip or channel, which leads to the
            // trace.
            break;
        }
    } catch (const std::exception&) {
    }
    // Reached for an unknown name, a missing clip or channel, or a caught exception.
    eng::trace("Unplayable Sound: " + aName);
}

void SoundManager::playSoundAtFrame(const std::string& aSound, int aFrame) {
    eng::Engine* e = eng::Engine::current();
    if (!e) return;
    // Goes through sounds() when the delay ends, so it uses the instance and the setting of that
    // moment. The name is copied into the callback, which outlives this call.
    e->tweens().delayedCallFrames(aFrame, [aSound] { SoundManager::sounds().playSound(aSound); });
}
