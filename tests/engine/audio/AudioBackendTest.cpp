#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <cmath>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/MixerBackend.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/core/MainQueue.h"
#include "lib/Wav.h"

TEST(RecordingBackendTest, FinishedNoticesComeThroughTheMainQueueOnce) {
    eng::MainQueue::instance().drain();
    eng::RecordingBackend b;
    auto clip = b.load("c", std::string(1000, '\0'));
    auto ch = b.play(clip, 10, 1, 0.5, true);
    ASSERT_TRUE(ch);
    int done = 0;
    ch->setOnComplete([&] { ++done; });
    ASSERT_TRUE(b.finish(1));
    EXPECT_EQ(done, 0);  // not before the queue runs
    eng::MainQueue::instance().drain();
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(b.finish(1));
    // A stopped channel gives no notice.
    auto ch2 = b.play(clip, 0, 1, 1, false);
    ch2->setOnComplete([&] { ++done; });
    ch2->stop();
    EXPECT_FALSE(b.finish(2));
    eng::MainQueue::instance().drain();
    EXPECT_EQ(done, 1);
    b.setChannelsAvailable(0);
    EXPECT_FALSE(b.play(clip, 0, 1, 1, false));
    EXPECT_EQ(b.callsOf("play").size(), 3u);
    EXPECT_EQ(b.callsOf("stop").size(), 1u);
}

TEST(MixerBackendTest, MusicTakesTheReservedChannels) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    eng::MixerBackend mixer;
    if (!mixer.open()) GTEST_SKIP() << "no audio device";
    std::vector<float> samples(22050 * 2, 0.1f);
    auto clip = mixer.load("tone", zvtools::encodeWav(samples));
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->lengthMs(), 2000, 5);
    EXPECT_FALSE(mixer.load("junk", "not a wav"));
    std::vector<eng::AudioChannelPtr> music;
    for (int i = 0; i < eng::MixerBackend::MUSIC_CHANNELS; ++i) {
        auto ch = mixer.play(clip, 500, eng::AudioBackend::LOOP_FOREVER, 0.5, true);
        ASSERT_TRUE(ch) << i;
        EXPECT_TRUE(ch->isMusic());
        EXPECT_DOUBLE_EQ(ch->volume(), 0.5);
        music.push_back(ch);
    }
    EXPECT_FALSE(mixer.play(clip, 0, 1, 1, true));  // every music channel is taken
    auto fx = mixer.play(clip, 0, 1, 1, false);      // effects use the others
    EXPECT_TRUE(fx);
    EXPECT_FALSE(mixer.play(clip, 5000, 1, 1, false));  // past the end
    bool notified = false;
    music[0]->setOnComplete([&] { notified = true; });
    music[0]->stop();
    EXPECT_FALSE(music[0]->playing());
    eng::MainQueue::instance().drain();
    EXPECT_FALSE(notified);
    EXPECT_TRUE(mixer.play(clip, 0, 1, 1, true));  // the freed music channel is given again
    mixer.stopAll();
    eng::MainQueue::instance().drain();
}

TEST(MixerBackendTest, AnEndedSoundsVolumeDoesNotReachTheNextSoundOnItsChannel) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    eng::MixerBackend mixer;
    if (!mixer.open()) GTEST_SKIP() << "no audio device";
    auto blip = mixer.load("blip", zvtools::encodeWav(std::vector<float>(220, 0.1f)));  // 10 ms
    auto tone = mixer.load("tone", zvtools::encodeWav(std::vector<float>(22050, 0.1f)));
    ASSERT_TRUE(blip && tone);
    auto first = mixer.play(blip, 0, 1, 1, true);  // music channel 0
    ASSERT_TRUE(first);
    // The blip lasts 10 ms; a slow machine may take far longer to play it out.
    for (int i = 0; i < 6000 && Mix_Playing(0); ++i) SDL_Delay(5);
    ASSERT_FALSE(Mix_Playing(0));
    auto second = mixer.play(tone, 0, 1, 0.5, true);  // channel 0 again, before the first's notice
    ASSERT_TRUE(second);
    first->setVolume(0);
    EXPECT_EQ(Mix_Volume(0, -1), static_cast<int>(std::lround(0.5 * MIX_MAX_VOLUME)));
    mixer.stopAll();
    eng::MainQueue::instance().drainAll();
}

namespace {
// A 16-bit PCM WAV of `frames` frames of `channels` channels at `rate` Hz, every sample `value`.
std::string pcm16Wav(int rate, int channels, int frames, std::int16_t value) {
    std::string w = zvtools::encodeWav(std::vector<float>(static_cast<std::size_t>(frames) * channels, 0.0f), rate);
    auto put = [&w](std::size_t at, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) w[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(22, static_cast<std::uint32_t>(channels), 2);
    put(28, static_cast<std::uint32_t>(rate * channels * 2), 4);
    put(32, static_cast<std::uint32_t>(channels * 2), 2);
    for (std::size_t at = 44; at + 1 < w.size(); at += 2) put(at, static_cast<std::uint16_t>(value), 2);
    return w;
}
}  // namespace

TEST(MixerBackendTest, WavsOfEveryRateAndLayoutLoadToTheirLength) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    eng::MixerBackend mixer;
    if (!mixer.open()) GTEST_SKIP() << "no audio device";
    struct Case {
        int rate, channels, frames;
    } cases[] = {
        {22050, 1, 22050},  // the device's rate: copied straight into the device format
        {22050, 2, 11025},
        {11025, 1, 11025},  // other rates go through the mixer's converter
        {44100, 2, 44100},
    };
    const std::string file = ::testing::TempDir() + "mixer_wav_case.wav";
    for (const Case& c : cases) {
        const std::string wav = pcm16Wav(c.rate, c.channels, c.frames, 1000);
        std::ofstream(file, std::ios::binary) << wav;
        // From memory, and from a file (read straight into the clip when no conversion is needed).
        for (auto clip : {mixer.load("wav", wav), mixer.loadFile("wav", file)}) {
            ASSERT_TRUE(clip) << c.rate << " Hz, " << c.channels << " channels";
            EXPECT_NEAR(clip->lengthMs(), 1000.0 * c.frames / c.rate, 5) << c.rate << " Hz, " << c.channels << " channels";
            EXPECT_TRUE(mixer.play(clip, 0, 1, 1, false));
        }
    }
    std::remove(file.c_str());
    EXPECT_FALSE(mixer.loadFile("gone", file));
    // A data chunk that claims more than the file holds is refused or cut, never read past.
    std::string cut = pcm16Wav(22050, 1, 1000, 1000);
    cut.resize(cut.size() / 2);
    auto clip = mixer.load("cut", cut);
    if (clip) EXPECT_LE(clip->lengthMs(), 1000.0 * 1000 / 22050 + 1);
    mixer.stopAll();
    eng::MainQueue::instance().drain();
}
