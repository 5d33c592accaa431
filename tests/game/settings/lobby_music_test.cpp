// The lobby's music: the tune loops without a click and stays in range, and canvasAudio plays
// it before the first frame on the music bus, so the music volume governs it and the sound
// volume does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "game/content/sound_bank.h"
#include "game/settings/canvas_audio.h"

namespace game::test {
namespace {

TEST(LobbyTune, LoopsWithoutASeamAndStaysInRange) {
    const engine::AudioClip& tune = sounds::lobbyTune();
    ASSERT_GT(tune.seconds(), 5.0);
    float peak = 0.0f, largestStep = 0.0f;
    for (std::size_t i = 0; i < tune.samples.size(); ++i) {
        peak = std::max(peak, std::fabs(tune.samples[i]));
        if (i > 0) largestStep = std::max(largestStep, std::fabs(tune.samples[i] - tune.samples[i - 1]));
    }
    EXPECT_LE(peak, 0.9f) << "room under the effects, never clipped";
    EXPECT_GT(peak, 0.1f) << "audible";
    // The jump from the last sample back to the first is no bigger than the tune's own steps.
    EXPECT_LE(std::fabs(tune.samples.back() - tune.samples.front()), largestStep);
}

double level(engine::Mixer& mixer) {
    std::vector<float> out(2 * 4410);
    mixer.mix(out.data(), 4410);
    double sum = 0.0;
    for (float s : out) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(out.size()));
}

TEST(LobbyTune, PlaysBeforeTheFirstFrameOnTheMusicBus) {
    engine::World world;
    engine::AudioSystem audio;
    world.addSystem(&audio);
    engine::GameObject& player = world.createObject("LobbyMusic");
    auto& song = player.addComponent<engine::AudioSource>();
    song.clip = &sounds::lobbyTune();
    song.loop = true;
    song.bus = engine::AudioBus::music;
    player.addComponent<canvasAudio>();  // finds the source on its object
    EXPECT_EQ(audio.mixer().activeVoices(), 0);
    world.runFrame(0.025);
    EXPECT_TRUE(song.playing());
    audio.mixer().setBusVolume(engine::AudioBus::sound, 0.0f);
    EXPECT_GT(level(audio.mixer()), 0.01) << "the sound volume leaves the music alone";
    audio.mixer().setBusVolume(engine::AudioBus::music, 0.0f);
    EXPECT_EQ(level(audio.mixer()), 0.0) << "the music volume silences it";
    world.removeSystem(&audio);
}

}  // namespace
}  // namespace game::test
