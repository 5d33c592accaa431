// Sound sources in a headless world (the null device still advances the mixer with the
// frames), and the devices: the silent fallback and the SDL output.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/clip_synth.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

class AudioWorld : public ::testing::Test {
protected:
    AudioWorld() { world.addSystem(&audio); }
    ~AudioWorld() override { world.removeSystem(&audio); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) world.runFrame(1.0 / 40.0);
    }
    engine::World world;
    engine::AudioSystem audio;  // headless: the null device
    engine::AudioClip chime = engine::synth::startLightChime();  // 0.25 s
    engine::AudioSource& source = world.createObject("Lights").addComponent<engine::AudioSource>();
};

TEST_F(AudioWorld, AOneShotPlaysForItsLength) {
    EXPECT_TRUE(audio.device().isNull());
    source.clip = &chime;
    source.play();
    EXPECT_TRUE(source.playing());
    frames(9);  // 0.225 s
    EXPECT_TRUE(source.playing());
    frames(2);  // 0.275 s
    EXPECT_FALSE(source.playing());
}

TEST_F(AudioWorld, PitchShortensItAndLoopKeepsIt) {
    source.clip = &chime;
    source.pitch = 2.0f;  // 0.125 s
    source.play();
    frames(6);
    EXPECT_FALSE(source.playing());
    source.pitch = 1.0f;
    source.loop = true;
    source.play();
    frames(40);
    EXPECT_TRUE(source.playing());
    source.stop();
    EXPECT_FALSE(source.playing());
}

TEST_F(AudioWorld, DeactivatingStopsAndPlayOnEnableRestarts) {
    source.clip = &chime;
    source.loop = true;
    source.playOnEnable = true;
    source.play();
    source.gameObject().setActive(false);
    EXPECT_FALSE(source.playing());
    source.play();  // inactive: does nothing
    EXPECT_EQ(audio.mixer().activeVoices(), 0);
    source.gameObject().setActive(true);
    EXPECT_TRUE(source.playing());
}

TEST_F(AudioWorld, SettingsChangedWhilePlayingReachTheVoice) {
    engine::AudioClip dc;
    dc.samples.assign(44100, 0.5f);
    source.clip = &dc;
    source.play();
    source.volume = 0.5f;
    frames(1);  // pushed in the late update
    std::vector<float> out(2);
    audio.mixer().mix(out.data(), 1);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
}

TEST(AudioDevice, WhenNoOutputOpensTheNullDeviceTakesOver) {
    // An audio driver that does not exist makes SDL's audio start fail, as on a machine
    // without sound; the system must still come up, silent, and say why.
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::Log::instance().startCapture();
    engine::AudioSettings settings;
    settings.headless = false;
    engine::AudioSystem audio(settings);
    ::unsetenv("SDL_AUDIODRIVER");
    EXPECT_TRUE(audio.device().isNull());
    EXPECT_TRUE(engine::Log::instance().capturedContains("playing silently"));
    engine::Log::instance().stopCapture();
}

TEST(AudioDevice, AnOutputLeftForLaterOpensOnlyWhenAsked) {
    // A window opens its output after its first frame: until then the null device stands in,
    // and openOutput() opens the real one once (SDL's disk driver stands for a sound card).
    bool diskDriver = false;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) diskDriver = diskDriver || std::string(SDL_GetAudioDriver(i)) == "disk";
    if (!diskDriver) GTEST_SKIP() << "this SDL has no disk audio driver";
    const std::string path = ::testing::TempDir() + "gaspol_audio_later.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    ::setenv("SDL_DISKAUDIODELAY", "1", 1);
    {
        engine::AudioSettings settings;
        settings.headless = false;
        settings.outputLater = true;
        engine::AudioSystem audio(settings);
        EXPECT_TRUE(audio.device().isNull()) << "nothing is opened before it is asked for";
        audio.openOutput();
        EXPECT_STREQ(audio.device().kind(), "sdl");
        const engine::AudioDevice* opened = &audio.device();
        audio.openOutput();
        EXPECT_EQ(&audio.device(), opened) << "a second call opens nothing more";
    }
    {
        engine::AudioSettings settings;  // headless: there is never an output to open
        settings.outputLater = true;
        engine::AudioSystem audio(settings);
        audio.openOutput();
        EXPECT_TRUE(audio.device().isNull());
    }
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
    ::unsetenv("SDL_DISKAUDIODELAY");
    std::remove(path.c_str());
}

TEST(AudioDevice, TheSdlOutputCarriesTheMixedSound) {
    // SDL's "disk" driver is a real output device that writes what it is fed to a file at
    // the device's pace: the callback, the sample format and the channel layout all take part.
    bool diskDriver = false;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) diskDriver = diskDriver || std::string(SDL_GetAudioDriver(i)) == "disk";
    if (!diskDriver) GTEST_SKIP() << "this SDL has no disk audio driver";
    const std::string path = ::testing::TempDir() + "gaspol_audio_out.raw";
    std::remove(path.c_str());
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    ::setenv("SDL_DISKAUDIODELAY", "1", 1);  // ms between buffers: no need to wait in real time
    {
        engine::AudioSettings settings;
        settings.headless = false;
        engine::AudioSystem audio(settings);
        ASSERT_FALSE(audio.device().isNull()) << "SDL's disk audio driver did not open";
        EXPECT_STREQ(audio.device().kind(), "sdl");
        const engine::AudioClip chime = engine::synth::startLightChime();
        engine::VoiceSettings loud;
        loud.loop = true;
        audio.mixer().play(chime, loud);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }  // closes the device: the file is complete
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
    ::unsetenv("SDL_DISKAUDIODELAY");

    std::ifstream file(path, std::ios::binary);
    std::vector<float> samples;
    float sample = 0.0f;
    while (file.read(reinterpret_cast<char*>(&sample), sizeof sample)) samples.push_back(sample);
    ASSERT_GE(samples.size(), 2048u) << "at least one device buffer was written";
    double energy = 0.0;
    float peak = 0.0f;
    for (float value : samples) {
        ASSERT_TRUE(std::isfinite(value));
        energy += static_cast<double>(value) * value;
        peak = std::max(peak, std::fabs(value));
    }
    EXPECT_GT(std::sqrt(energy / static_cast<double>(samples.size())), 0.01) << "the chime is audible";
    EXPECT_LE(peak, 1.0f) << "the mixer's sum stays in range";
    std::remove(path.c_str());
}

TEST(AudioSourceAlone, WithoutAnAudioSystemItStaysSilent) {
    engine::World world;
    engine::AudioClip chime = engine::synth::startLightChime();
    auto& source = world.createObject("Lights").addComponent<engine::AudioSource>();
    source.clip = &chime;
    source.play();
    EXPECT_FALSE(source.playing());
}

}  // namespace
