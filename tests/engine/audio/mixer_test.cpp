// The mixer without a device: levels, pitch, loops, voices, and the synthesized clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/clip_synth.h"
#include "engine/audio/mixer.h"

namespace {

using engine::Mixer;
namespace synth = engine::synth;

constexpr int kRate = 44100;

// Mono mixer output of `frames` frames.
std::vector<float> mixMono(Mixer& mixer, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames));
    mixer.mix(out.data(), frames);
    return out;
}

double rms(const std::vector<float>& samples) {
    double sum = 0.0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

// The frequency a signal's rising zero crossings show, from the first to the last.
double frequencyOf(const std::vector<float>& samples, int rate) {
    std::vector<double> crossings;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f) {
            const double fraction = samples[i - 1] / static_cast<double>(samples[i - 1] - samples[i]);
            crossings.push_back(static_cast<double>(i - 1) + fraction);
        }
    }
    if (crossings.size() < 2) return 0.0;
    return static_cast<double>(crossings.size() - 1) * rate / (crossings.back() - crossings.front());
}

// The fundamental of a periodic signal: the shortest lag whose autocorrelation comes within
// 10 % of the best one between 15 Hz and 400 Hz (the best alone may be a multiple of it).
double fundamentalOf(const std::vector<float>& samples, int rate) {
    const std::size_t window = std::min<std::size_t>(samples.size() / 2, 16384);
    const std::size_t minLag = static_cast<std::size_t>(rate / 400), maxLag = static_cast<std::size_t>(rate / 15);
    std::vector<double> correlation(maxLag + 1, 0.0);
    double best = 0.0;
    for (std::size_t lag = minLag; lag <= maxLag && lag + window < samples.size(); ++lag) {
        for (std::size_t i = 0; i < window; ++i) correlation[lag] += static_cast<double>(samples[i]) * samples[i + lag];
        best = std::max(best, correlation[lag]);
    }
    for (std::size_t lag = minLag + 1; lag < maxLag; ++lag) {
        // A local peak near the best.
        if (correlation[lag] >= 0.9 * best && correlation[lag] >= correlation[lag - 1] &&
            correlation[lag] >= correlation[lag + 1]) {
            return static_cast<double>(rate) / static_cast<double>(lag);
        }
    }
    return 0.0;
}

TEST(Mixer, PitchScalesTheFrequency) {
    const engine::AudioClip tone = synth::sine(440.0f, 2.0f);
    struct Case {
        float pitch;
        double hertz;
    };
    const Case cases[] = {{1.0f, 440.0}, {2.0f, 880.0}, {0.5f, 220.0}, {1.5f, 660.0}};
    for (const Case& c : cases) {
        Mixer mixer(kRate, 1);
        mixer.play(tone, {1.0f, c.pitch, false});
        EXPECT_NEAR(frequencyOf(mixMono(mixer, kRate / 2), kRate), c.hertz, 0.5) << c.pitch;
    }
}

TEST(Mixer, AClipAtAnotherRateIsConverted) {
    const engine::AudioClip tone = synth::sine(440.0f, 1.0f, 1.0f, 22050);
    Mixer mixer(kRate, 1);
    mixer.play(tone);
    EXPECT_NEAR(frequencyOf(mixMono(mixer, kRate / 2), kRate), 440.0, 0.5);
}

TEST(Mixer, VolumeScalesTheLevel) {
    const engine::AudioClip tone = synth::sine(440.0f, 1.0f, 0.5f);
    Mixer full(kRate, 1), half(kRate, 1), master(kRate, 1);
    full.play(tone);
    half.play(tone, {0.5f, 1.0f, false});
    master.play(tone);
    master.setMasterVolume(0.25f);
    const double level = rms(mixMono(full, 4410));
    EXPECT_NEAR(level, 0.5 / std::sqrt(2.0), 1e-3);  // a sine's RMS is amplitude / √2
    EXPECT_NEAR(rms(mixMono(half, 4410)), level * 0.5, 1e-4);
    EXPECT_NEAR(rms(mixMono(master, 4410)), level * 0.25, 1e-4);
}

// A bus's volume reaches the voices already playing on it and only those; a value outside
// 0..1 is held to it, so a slider past its end never boosts or inverts the sound.
TEST(Mixer, EachBusHasItsOwnVolume) {
    const engine::AudioClip tone = synth::sine(440.0f, 1.0f, 0.5f);
    Mixer alone(kRate, 1);
    alone.play(tone);
    const double level = rms(mixMono(alone, 4410));
    struct Case {
        float music, sound;
        double musicShare, soundShare;  // of `level`, each voice alone
        const char* why;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 1.0, 1.0, "both at the start"},
        {0.5f, 1.0f, 0.5, 1.0, "music halved, the effects untouched"},
        {1.0f, 0.0f, 1.0, 0.0, "effects muted, the music plays on"},
        {1.5f, -0.5f, 1.0, 0.0, "outside 0..1 is held to it"},
    };
    for (const Case& c : cases) {
        for (const engine::AudioBus bus : {engine::AudioBus::music, engine::AudioBus::sound}) {
            Mixer mixer(kRate, 1);
            mixer.play(tone, {1.0f, 1.0f, false, bus});  // playing before the change
            mixer.setBusVolume(engine::AudioBus::music, c.music);
            mixer.setBusVolume(engine::AudioBus::sound, c.sound);
            const double share = bus == engine::AudioBus::music ? c.musicShare : c.soundShare;
            EXPECT_NEAR(rms(mixMono(mixer, 4410)), level * share, 1e-4) << c.why;
        }
    }
    Mixer held(kRate, 1);
    held.setBusVolume(engine::AudioBus::music, 2.0f);
    EXPECT_FLOAT_EQ(held.busVolume(engine::AudioBus::music), 1.0f);
    EXPECT_FLOAT_EQ(held.busVolume(engine::AudioBus::sound), 1.0f);
}

TEST(Mixer, VoicesSumAndTheSumIsClamped) {
    engine::AudioClip dc;
    dc.samples.assign(1000, 0.4f);
    Mixer mixer(kRate, 2);
    mixer.play(dc);
    mixer.play(dc);
    std::vector<float> stereo(20);
    mixer.mix(stereo.data(), 10);
    EXPECT_FLOAT_EQ(stereo[0], 0.8f);
    EXPECT_FLOAT_EQ(stereo[1], 0.8f);  // both channels
    mixer.play(dc);
    mixer.mix(stereo.data(), 10);
    EXPECT_FLOAT_EQ(stereo[0], 1.0f);  // 1.2 clamped
}

TEST(Mixer, AOneShotEndsAndALoopGoesOn) {
    engine::AudioClip ramp;
    for (int i = 0; i < 100; ++i) ramp.samples.push_back(static_cast<float>(i) / 100.0f);
    Mixer mixer(kRate, 1);
    const engine::VoiceId once = mixer.play(ramp);
    const engine::VoiceId looped = mixer.play(ramp, {1.0f, 1.0f, true});
    std::vector<float> out = mixMono(mixer, 150);
    EXPECT_FALSE(mixer.playing(once));
    EXPECT_TRUE(mixer.playing(looped));
    EXPECT_FLOAT_EQ(out[50], 1.0f);        // 0.5 + 0.5
    EXPECT_FLOAT_EQ(out[120], 0.2f);       // only the loop, back at its sample 20
    mixer.stop(looped);
    EXPECT_FALSE(mixer.playing(looped));
    EXPECT_EQ(mixer.activeVoices(), 0);
    EXPECT_EQ(rms(mixMono(mixer, 10)), 0.0);
}

// Where nothing listens the voices are only moved on: a one-shot must end in the same call
// as mixing would end it (not a call early, not a call late), and a loop must not end.
TEST(Mixer, AdvancingEndsVoicesInTheCallMixingWould) {
    engine::AudioClip ramp;
    for (int i = 0; i < 100; ++i) ramp.samples.push_back(static_cast<float>(i) / 100.0f);
    struct Case {
        float pitch;
        bool loop;
        int framesPerCall;
        const char* why;
    };
    const Case cases[] = {
        {1.0f, false, 10, "ends exactly at a call's boundary: the frame after the last sample is in the next call"},
        {1.0f, false, 7, "ends inside a call"},
        {1.0f, false, 1, "one frame per call"},
        {0.7f, false, 13, "a fractional step"},
        {2.5f, false, 3, "faster than one sample a frame"},
        {0.0f, false, 50, "pitch 0 holds the voice where it is"},
        {1.0f, true, 7, "a loop goes on"},
        {1.3f, true, 64, "a loop wraps more than once in a call"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Mixer mixed(kRate, 1), advanced(kRate, 1);
        const engine::VoiceId a = mixed.play(ramp, {1.0f, c.pitch, c.loop});
        const engine::VoiceId b = advanced.play(ramp, {1.0f, c.pitch, c.loop});
        std::vector<float> out(static_cast<std::size_t>(c.framesPerCall));
        for (int frame = 0; frame < 250; frame += c.framesPerCall) {  // well past the clip's end
            mixed.mix(out.data(), c.framesPerCall);
            advanced.advance(c.framesPerCall);
            ASSERT_EQ(mixed.playing(a), advanced.playing(b)) << "frame " << frame;
        }
        EXPECT_EQ(advanced.playing(b), c.loop || c.pitch == 0.0f);
    }
}

TEST(Mixer, StaleIdsDoNotReachANewVoice) {
    const engine::AudioClip tone = synth::sine(440.0f, 0.01f);
    Mixer mixer(kRate, 1);
    const engine::VoiceId first = mixer.play(tone);
    mixer.stop(first);
    const engine::VoiceId second = mixer.play(tone);  // same slot, new generation
    EXPECT_EQ(first.slot, second.slot);
    mixer.stop(first);
    mixer.setVolume(first, 0.0f);
    EXPECT_TRUE(mixer.playing(second));
    EXPECT_FALSE(mixer.playing(engine::VoiceId{}));
}

TEST(Mixer, WhenAllVoicesAreBusyPlayGivesNone) {
    const engine::AudioClip tone = synth::sine(440.0f, 0.1f);
    Mixer mixer(kRate, 1);
    for (std::size_t i = 0; i < Mixer::kVoices; ++i) EXPECT_TRUE(static_cast<bool>(mixer.play(tone)));
    EXPECT_FALSE(static_cast<bool>(mixer.play(tone)));
    EXPECT_FALSE(static_cast<bool>(mixer.play(engine::AudioClip{})));  // an empty clip never plays
}

TEST(SynthesizedClips, AudibleWithinRangeAndTheSameEveryTime) {
    const engine::AudioClip clips[] = {synth::engineIdle(), synth::engineLow(), synth::engineHigh(),
                                       synth::startLightChime(), synth::startLightChime(true), synth::nitro(),
                                       synth::crash(), synth::skid(), synth::tyreRumble(), synth::crowdCheer(),
                                       synth::crowdBoo(), synth::gearClick()};
    for (const engine::AudioClip& clip : clips) {
        ASSERT_FALSE(clip.samples.empty()) << clip.name;
        float peak = 0.0f;
        for (float s : clip.samples) peak = std::max(peak, std::fabs(s));
        EXPECT_LE(peak, 1.0f) << clip.name;
        EXPECT_GT(rms(clip.samples), 0.02) << clip.name;
    }
    EXPECT_EQ(synth::crash().samples, synth::crash().samples);
    EXPECT_LT(synth::gearClick().seconds(), 0.1);
}

TEST(SynthesizedClips, LoopsHaveNoSeamAndEngineLayersRiseInPitch) {
    const engine::AudioClip layers[] = {synth::engineIdle(), synth::engineLow(), synth::engineHigh()};
    const engine::AudioClip rumble = synth::tyreRumble();  // loops under a rolling wheel
    for (const engine::AudioClip* loop : {&layers[0], &layers[1], &layers[2], &rumble}) {
        const engine::AudioClip& clip = *loop;
        // The jump from the last sample to the first is no bigger than the clip's largest step.
        float largestStep = 0.0f;
        for (std::size_t i = 1; i < clip.samples.size(); ++i) {
            largestStep = std::max(largestStep, std::fabs(clip.samples[i] - clip.samples[i - 1]));
        }
        EXPECT_LE(std::fabs(clip.samples.front() - clip.samples.back()), largestStep) << clip.name;
    }
    // Idle, low and high fire at rising rates: the fundamental the autocorrelation shows.
    EXPECT_NEAR(fundamentalOf(layers[0].samples, kRate), 25.0, 25.0 * 0.03);
    EXPECT_NEAR(fundamentalOf(layers[1].samples, kRate), 60.0, 60.0 * 0.03);
    EXPECT_NEAR(fundamentalOf(layers[2].samples, kRate), 140.0, 140.0 * 0.03);
}

}  // namespace
