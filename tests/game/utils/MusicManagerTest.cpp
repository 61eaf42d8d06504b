/*
 * Tests the music and sound managers against a recording audio backend that notes each play call
 * and its channel, so nothing is heard. Time moves only when a test steps the engine's tweens,
 * which makes fades, delayed starts and retries repeatable. A test names a map, steps the time,
 * then compares the recorded calls and the channel volumes. The managers keep static state, so the
 * fixture swaps in its own backend, tracks and settings reader and puts things back afterwards.
 * The sound tests reuse the same fixture.
 */
#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"
#include "engine/core/Random.h"
#include "utils/media/MusicManager.h"
#include "utils/media/SoundManager.h"

namespace {

class MusicManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = std::make_shared<eng::RecordingBackend>();
        previous = eng::AudioBackend::install(backend);
        // The real track list is saved because the fakes below capture this fixture and must not
        // outlive it.
        savedTracks = MusicManager::_tracks;
        MusicManager::_tracks.clear();
        // Each track is a function that loads a clip named after its index when called, so a
        // recorded clip name such as "track6" tells which index was chosen.
        for (int i = 0; i < 8; ++i)
            MusicManager::_tracks.push_back(
                [this, i] { return backend->load("track" + std::to_string(i), std::string(44 + 44100 * 64, '\0')); });
        MusicManager::reset();
        // Reads the member at each call, so a test switches the music setting by changing musicOn.
        MusicManager::readMusicSetting = [this] { return musicOn; };
        // Jobs left in the shared queue by an earlier test would otherwise run inside this one.
        eng::MainQueue::instance().drain();
    }
    void TearDown() override {
        // Reset comes first, while the recording backend that gave out the channels is still
        // installed.
        MusicManager::reset();
        MusicManager::readMusicSetting = nullptr;
        MusicManager::_tracks = savedTracks;
        eng::AudioBackend::install(previous);
        eng::MainQueue::instance().drain();
    }
    // Advances the tweens and delayed calls by `seconds` in steps of 10 ms.
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest step. Without it 0.29 s would give 28.999999999999996,
        // cut to 28 steps instead of 29.
        for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5); ++i) engine.tweens().step(0.01);
    }
    std::vector<eng::RecordingBackend::Call> plays() const { return backend->callsOf("play"); }
    std::shared_ptr<eng::RecordingBackend::Channel> current() const {
        // The unchecked cast holds because the recording backend is the one installed during a
        // test. With no channel the result is null.
        return std::static_pointer_cast<eng::RecordingBackend::Channel>(MusicManager::_soundChan);
    }

    eng::Engine engine;
    std::shared_ptr<eng::RecordingBackend> backend;
    std::shared_ptr<eng::AudioBackend> previous;
    std::vector<std::function<eng::AudioClipPtr()>> savedTracks;
    bool musicOn = true;
};

}  // namespace

// The whole name counts: "Bowden" is track 2 but "Bowden Colosseum" is 7. "Menu" shares track 7
// but starts at the loop point, and lower-case "battle" does not match "Battle" and gets track 0.
TEST_F(MusicManagerTest, NamesChooseTheirTracks) {
    struct Case {
        const char* name;
        int track;
        bool loopStart;
    };
    for (const Case& c : std::vector<Case>{{"Mayors Office", 3, false},  {"Dittisham Cave", 0, false},
                                           {"Jamestown", 0, false},      {"Tutorial", 0, false},
                                           {"Kingsbridge Cave", 0, false}, {"Cartel HQ", 1, false},
                                           {"Bowden", 2, false},         {"Ranch", 4, false},
                                           {"Salcombe", 5, false},       {"Battle", 6, true},
                                           {"Menu", 7, true},            {"Bowden Colosseum", 7, false},
                                           {"Reach Colosseum", 7, false}, // the map's own key
                                           {"battle", 0, false}}) {
        auto choice = MusicManager::chooseTrack(c.name);
        EXPECT_EQ(choice.track, c.track) << c.name;
        EXPECT_EQ(choice.fromLoopStart, c.loopStart) << c.name;
    }
}

TEST_F(MusicManagerTest, LoopStartTracksPlayFromTheLoopPointAndFadeIn) {
    eng::TraceCapture trace;
    MusicManager::mapChanged("Battle");
    EXPECT_TRUE(trace.contains("Battle"));
    EXPECT_EQ(MusicManager::lastMapUsed, "Battle");
    auto p = plays();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].clip, "track6");
    EXPECT_DOUBLE_EQ(p[0].startMs, 26);
    EXPECT_EQ(p[0].loops, eng::AudioBackend::LOOP_FOREVER);
    // Started silent; the fade then raises the volume, which is between 0.1 and 1 after 0.5 s and
    // at 1 by 1.1 s.
    EXPECT_DOUBLE_EQ(p[0].volume, 0);
    EXPECT_TRUE(p[0].music);
    run(0.5);
    double mid = current()->volume();
    EXPECT_GT(mid, 0.1);
    EXPECT_LT(mid, 1);
    run(0.6);
    EXPECT_DOUBLE_EQ(current()->volume(), 1);
    EXPECT_EQ(MusicManager::_currentPlayingIndex, 6);
    // -1 means that no track is waiting to be started.
    EXPECT_EQ(MusicManager::_nextTrackToPlay, -1);
}

TEST_F(MusicManagerTest, TheSameTrackPlayingAudiblyOnlyStoresTheName) {
    MusicManager::mapChanged("Dittisham");
    run(1.2);
    backend->clearCalls();
    // No time is stepped between these two calls, so the delayed start of the Ranch track has not
    // come when Dittisham is asked for again.
    MusicManager::mapChanged("Ranch");
    MusicManager::mapChanged("Dittisham");
    EXPECT_TRUE(plays().empty());
    EXPECT_EQ(MusicManager::lastMapUsed, "Dittisham");
}

TEST_F(MusicManagerTest, ATrackChangeFadesTheOldTrackOutAndStartsTheNewOneLater) {
    MusicManager::mapChanged("Salcombe");
    run(1.2);
    auto old = current();
    ASSERT_TRUE(old);
    // Tracks without a loop start begin at a random offset below 45000 ms and play once (loops 0),
    // so only the range can be checked.
    double offset = plays()[0].startMs;
    EXPECT_GE(offset, 0);
    EXPECT_LT(offset, 45000);
    EXPECT_EQ(plays()[0].loops, 0);
    backend->clearCalls();
    MusicManager::mapChanged("Battle");
    EXPECT_TRUE(plays().empty());
    // Timeline from the call: at 0.2 s the old track is fading and nothing new has started, at
    // 0.35 s the new track has started while the old one still sounds, and at 1.15 s the old one
    // is stopped.
    run(0.2);
    EXPECT_TRUE(plays().empty());
    EXPECT_LT(old->volume(), 1);
    run(0.15);
    ASSERT_EQ(plays().size(), 1u);  // 0.3 s after the call
    EXPECT_EQ(plays()[0].clip, "track6");
    EXPECT_FALSE(old->stopped());
    run(0.8);
    EXPECT_TRUE(old->stopped());
    EXPECT_DOUBLE_EQ(old->volume(), 0);
    run(0.5);
    EXPECT_DOUBLE_EQ(current()->volume(), 1);
    // Forced: the battle track fades and starts again from the loop point.
    auto battle = current();
    backend->clearCalls();
    // The second argument forces a restart. Without it, asking for the track that is already
    // audible would only store the name.
    MusicManager::mapChanged("Battle", true);
    run(1.5);
    ASSERT_EQ(plays().size(), 1u);
    EXPECT_DOUBLE_EQ(plays()[0].startMs, 26);
    EXPECT_TRUE(battle->stopped());
    EXPECT_NE(current(), battle);
}

// Each change comes 0.4 s after the last, late enough for the 0.3 s delayed start but too early
// for the old fade to end. Several channels overlap, and a fade that lost its channel would leave
// one playing for good.
TEST_F(MusicManagerTest, TwoQuickChangesLeaveEveryReplacedChannelStopped) {
    MusicManager::mapChanged("Salcombe");
    run(1.1);
    MusicManager::mapChanged("Battle");
    run(0.4);
    MusicManager::mapChanged("Bowden");
    run(0.4);
    MusicManager::mapChanged("Menu");
    run(2.5);
    EXPECT_EQ(backend->playingChannels().size(), 1u);
    EXPECT_EQ(current()->clip(), "track7");
}

TEST_F(MusicManagerTest, ARandomStartRetriesUntilAChannelIsGivenThenLoops) {
    // With 0 channels a play call is still recorded but yields no channel; -1 further down lifts
    // the limit.
    backend->setChannelsAvailable(0);
    MusicManager::mapChanged("Greenway");
    EXPECT_EQ(plays().size(), 1u);
    run(0.95);
    EXPECT_EQ(plays().size(), 1u);
    run(0.1);
    EXPECT_EQ(plays().size(), 2u);  // tried again after 1 s
    backend->setChannelsAvailable(-1);
    // The total is now 2.05 s, so the attempts at 1 s and 2 s have both been made and the third
    // call gets a channel.
    run(1.0);
    ASSERT_EQ(plays().size(), 3u);
    auto first = current();
    ASSERT_TRUE(first);
    run(1.1);
    // The single play ends: the same sound loops from 26 ms at full volume.
    ASSERT_TRUE(backend->finish(first->id()));
    // The end of a channel is handled through the main queue, so the looping play appears only
    // after this drain.
    eng::MainQueue::instance().drain();
    auto p = plays();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[3].clip, p[2].clip);
    EXPECT_DOUBLE_EQ(p[3].startMs, 26);
    EXPECT_EQ(p[3].loops, eng::AudioBackend::LOOP_FOREVER);
    EXPECT_DOUBLE_EQ(p[3].volume, 1);
    EXPECT_NE(current(), first);
}

TEST_F(MusicManagerTest, MusicOffFadesOutAndOnAgainResumesTheLastMap) {
    MusicManager::mapChanged("Bowden");
    run(1.2);
    auto ch = current();
    // The setting changes first, because toggleMusic acts on what readMusicSetting returns.
    musicOn = false;
    EXPECT_TRUE(MusicManager::toggleMusic());
    run(1.1);
    EXPECT_TRUE(ch->stopped());
    // The further second shows that no delayed start brings the music back after the fade.
    run(1.0);
    EXPECT_EQ(backend->playingChannels().size(), 0u);
    // The Bowden track, index 2, is kept as the one to start when music is switched on again.
    EXPECT_EQ(MusicManager::_nextTrackToPlay, 2);
    backend->clearCalls();
    MusicManager::mapChanged("Battle");  // music off: nothing starts, the track is kept
    run(1.0);
    EXPECT_TRUE(plays().empty());
    EXPECT_EQ(MusicManager::_nextTrackToPlay, 6);
    musicOn = true;
    MusicManager::toggleMusic();
    run(1.5);
    ASSERT_EQ(plays().size(), 1u);
    EXPECT_EQ(plays()[0].clip, "track6");
    EXPECT_DOUBLE_EQ(current()->volume(), 1);
}

TEST_F(MusicManagerTest, StopAndTheBattleStartCheck) {
    MusicManager::mapChanged("Battle");
    run(1.2);
    auto ch = current();
    MusicManager::stopMusic();
    EXPECT_TRUE(ch->stopped());
    EXPECT_FALSE(MusicManager::_soundChan);
    MusicManager::stopMusic();  // harmless without a channel
    // Like stopMusic, this must cope with having no channel.
    MusicManager::fadeTrack();
    eng::TraceCapture trace;
    backend->clearCalls();
    MusicManager::showMusicStatus();  // fade ended, no channel, last map "Battle": restart
    EXPECT_TRUE(trace.contains("last map Battle"));
    ASSERT_EQ(plays().size(), 1u);
    EXPECT_EQ(plays()[0].clip, "track6");
    // A silent channel is made audible.
    run(0.1);
    current()->setVolume(0);
    // Only 0.1 s of the fade-in has passed. Left alive, the fade would raise the volume by itself,
    // and the check would not show that showMusicStatus did it.
    MusicManager::inOutTween->kill();
    MusicManager::showMusicStatus();
    EXPECT_DOUBLE_EQ(current()->volume(), 1);
}

namespace {
// A separate class gives the sound tests their own suite name with the same backend and engine.
class SoundManagerTest : public MusicManagerTest {};
}  // namespace

TEST_F(SoundManagerTest, SoundsPlayByNameWhenAllowed) {
    SoundManager::resetForTests();
    SoundManager::readSoundSetting = [] { return true; };
    SoundManager& s = SoundManager::sounds();
    // 2 lets sounds play; 1, set further down, silences them.
    EXPECT_EQ(s.soundsAllowed, 2);
    EXPECT_EQ(&SoundManager::sounds(), &s);
    ASSERT_GE(s.table().size(), 62u);
    EXPECT_EQ(s.table()[0].name, "drainingvenom");
    EXPECT_EQ(s.table()[61].name, "sound_wheelperfect");
    EXPECT_EQ(s.table()[62].name, "wheelButton3");

    s.playSound("burn");
    auto p = plays();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].clip, "burn");
    EXPECT_DOUBLE_EQ(p[0].startMs, 0);
    EXPECT_FALSE(p[0].music);
    EXPECT_DOUBLE_EQ(backend->channel(p[0].channel)->volume(), 0.7);
    s.playSound("wheelButton2");
    EXPECT_EQ(plays().back().clip, "wheelButton1");  // one and the same click

    eng::TraceCapture trace;
    s.playSound("Burn");  // names are compared exactly
    EXPECT_TRUE(trace.contains("Unplayable Sound: Burn"));
    // A known sound that gets no channel is traced with the same text as an unknown name.
    backend->setChannelsAvailable(0);
    s.playSound("inferno");
    EXPECT_TRUE(trace.contains("Unplayable Sound: inferno"));
    backend->setChannelsAvailable(-1);

    trace.clear();
    backend->clearCalls();
    s.soundsAllowed = 1;
    // The permission is checked before the name is looked up, so even an unknown name leaves no
    // trace here.
    s.playSound("nothing at all");
    s.playSound("burn");
    EXPECT_TRUE(trace.lines().empty());
    EXPECT_TRUE(plays().empty());
    SoundManager::resetForTests();
    SoundManager::readSoundSetting = nullptr;
}

TEST_F(SoundManagerTest, PlaySoundAtFrameCountsFrames) {
    SoundManager::resetForTests();
    SoundManager& s = SoundManager::sounds();
    s.playSoundAtFrame("sound_wheelok", 5);
    // Frames count, not time: four steps of 0.5 s make 2 s and play nothing, while a fifth step of
    // only 1 ms plays the sound.
    for (int i = 0; i < 4; ++i) engine.tweens().step(0.5);
    EXPECT_TRUE(plays().empty());
    engine.tweens().step(0.001);
    ASSERT_EQ(plays().size(), 1u);
    EXPECT_EQ(plays()[0].clip, "sound_wheelok");
    s.playSoundAtFrame("sound_wheelok", 2);
    // Switched off after the request but before its second frame: the permission is checked when
    // the sound is due, so the count of plays stays at 1.
    s.soundsAllowed = 1;
    for (int i = 0; i < 3; ++i) engine.tweens().step(0.01);
    EXPECT_EQ(plays().size(), 1u);
    SoundManager::resetForTests();
}
