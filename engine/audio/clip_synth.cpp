// Sound synthesis: harmonics, envelopes and filtered noise.
#include "engine/audio/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine::synth {

namespace {

// Builds sounds as sample arrays from summed sines and smoothed noise, shaped by envelopes. Apart
// from sine(), which takes its own rate and amplitude, the clips are made at kSampleRate and end
// in normalise(), so the levels mixed before it matter only relative to each other. Noise starts
// from a fixed seed in each clip, so building a clip again gives the same noise. Looping clips fit
// whole cycles of their tones into their length.
constexpr float kTwoPi = 6.28318530718f;

// xorshift32: a small fixed-seed noise source, the same on every platform.
class Noise {
public:
    // Xorshift can never leave state 0, so a zero seed is replaced by 1.
    explicit Noise(std::uint32_t seed) : state_(seed == 0 ? 1u : seed) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Maps the 32-bit state to -1..1: 2147483648, half the range, gives 0.
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

AudioClip blank(const char* name, float seconds) {
    AudioClip clip;
    clip.name = name;
    clip.sampleRate = kSampleRate;
    clip.samples.assign(static_cast<std::size_t>(seconds * kSampleRate), 0.0f);
    return clip;
}

void normalise(AudioClip& clip, float peak) {
    float loudest = 0.0f;
    for (float s : clip.samples) loudest = std::max(loudest, std::fabs(s));
    // A silent or empty clip stays as it is; scaling it would divide by 0.
    if (loudest <= 0.0f) return;
    for (float& s : clip.samples) s *= peak / loudest;
}

// A single-cylinder thump: a firing pulse train plus harmonics. The length holds a whole
// number of firing periods, so the loop has no seam.
AudioClip engineLayer(const char* name, float firingHz, int periods, float roughness, std::uint32_t seed) {
    const float seconds = static_cast<float>(periods) / firingHz;
    AudioClip clip = blank(name, seconds);
    Noise noise(seed);
    float lowPassed = 0.0f;
    const std::size_t count = clip.samples.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The phase runs over whole periods of the clip, so the end meets the start.
        const float phase = static_cast<float>(periods) * static_cast<float>(i) / static_cast<float>(count);
        const float inPeriod = phase - std::floor(phase);
        // Starts at 1 on each firing and falls to e^-9, about 0.0001, by the next. The noise is
        // multiplied by it, so it has all but died away where the loop wraps.
        const float pulse = std::exp(-inPeriod * 9.0f);
        float tone = 0.0f;
        for (int harmonic = 1; harmonic <= 6; ++harmonic) {
            // Weights of 1/n over six harmonics approximate a sawtooth, which gives the buzz.
            tone += std::sin(kTwoPi * phase * static_cast<float>(harmonic)) / static_cast<float>(harmonic);
        }
        // One-pole low-pass: each step moves a fifth of the way to the new noise value.
        lowPassed += 0.2f * (noise.next() - lowPassed);
        clip.samples[i] = 0.6f * tone * (0.4f + pulse) + roughness * lowPassed * pulse;
    }
    normalise(clip, 0.8f);
    return clip;
}

// Uses the same low-pass as engineLayer with a chosen step: a `smoothing` near 1 keeps the noise
// bright, a small one muffles it. The envelope is a plain function pointer, so a lambda passed
// here must capture nothing.
AudioClip filteredNoise(const char* name, float seconds, float smoothing, std::uint32_t seed,
                        float (*envelope)(float t, float length)) {
    AudioClip clip = blank(name, seconds);
    Noise noise(seed);
    float value = 0.0f;
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        value += smoothing * (noise.next() - value);
        clip.samples[i] = value * envelope(t, seconds);
    }
    normalise(clip, 0.8f);
    return clip;
}

}  // namespace

// Loops without a seam only when frequency times seconds is whole: 440 Hz for 0.5 s is 220 cycles.
AudioClip sine(float frequency, float seconds, float amplitude, int sampleRate) {
    AudioClip clip;
    clip.name = "sine";
    clip.sampleRate = sampleRate;
    clip.samples.resize(static_cast<std::size_t>(seconds * static_cast<float>(sampleRate)));
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        clip.samples[i] = amplitude * std::sin(kTwoPi * frequency * static_cast<float>(i) / static_cast<float>(sampleRate));
    }
    return clip;
}

// In all three layers the period count equals the firing rate, so each lasts one second.
AudioClip engineIdle() { return engineLayer("engine-idle", 25.0f, 25, 0.5f, 11); }
AudioClip engineLow() { return engineLayer("engine-low", 60.0f, 60, 0.4f, 12); }
AudioClip engineHigh() { return engineLayer("engine-high", 140.0f, 140, 0.3f, 13); }

AudioClip startLightChime(bool go) {
    const float frequency = go ? 1320.0f : 880.0f;
    const float seconds = go ? 0.6f : 0.25f;
    AudioClip clip = blank(go ? "start-go" : "start-light", seconds);
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        // Rises to full in 5 ms so the start does not click, then decays: the light's chime halves
        // about every 0.09 s, the longer "go" every 0.23 s.
        const float envelope = std::min(1.0f, t * 200.0f) * std::exp(-t * (go ? 3.0f : 8.0f));
        clip.samples[i] = envelope * (std::sin(kTwoPi * frequency * t) + 0.3f * std::sin(kTwoPi * 2.0f * frequency * t));
    }
    normalise(clip, 0.7f);
    return clip;
}

AudioClip nitro() {
    return filteredNoise("nitro", 1.5f, 0.6f, 21, [](float t, float length) {
        // Fades in over the first 0.1 s and out over the last 0.25 s, so it is at full level from
        // 0.1 to 1.25 s.
        return std::min(1.0f, t * 10.0f) * std::min(1.0f, (length - t) * 4.0f);
    });
}

AudioClip crash() {
    AudioClip clip = filteredNoise("crash", 1.2f, 0.35f, 22, [](float t, float) { return std::exp(-t * 4.0f); });
    // A low thud under the noise.
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        clip.samples[i] += 0.6f * std::sin(kTwoPi * 55.0f * t) * std::exp(-t * 6.0f);
    }
    // The noise peaks at 0.8 and the thud adds up to 0.6, so the sum could pass 1 without this
    // second scaling.
    normalise(clip, 0.9f);
    return clip;
}

AudioClip skid() {
    AudioClip clip = filteredNoise("skid", 1.0f, 0.9f, 23, [](float, float) { return 1.0f; });
    // A squeal: noise ring-modulated by a wavering tone; loops (whole cycles of the waver).
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        // Dividing the inner sine by its own angular rate makes the 20 a swing in hertz: the pitch
        // wavers between 1780 and 1820 Hz, six times a second.
        const float squeal = std::sin(kTwoPi * (1800.0f * t + 20.0f * std::sin(kTwoPi * 6.0f * t) / (kTwoPi * 6.0f)));
        clip.samples[i] = 0.4f * clip.samples[i] + 0.6f * squeal;
    }
    normalise(clip, 0.6f);
    return clip;
}

AudioClip tyreRumble() {
    constexpr float kSeconds = 1.0f;
    constexpr std::size_t kFade = kSampleRate / 10;
    AudioClip clip = blank("tyre-rumble", kSeconds);
    const std::size_t count = clip.samples.size();
    // Road noise, heavily low-passed; made a fade longer than the clip so that its tail can be
    // cross-faded into its head and the loop has no seam.
    std::vector<float> road(count + kFade);
    Noise noise(28);
    float value = 0.0f;
    for (float& s : road) {
        value += 0.04f * (noise.next() - value);
        s = value;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        const float head = i < kFade ? static_cast<float>(i) / static_cast<float>(kFade) : 1.0f;
        // At i = 0 this takes road[count], the sample that follows the clip's last one, so the
        // wrap continues the same noise. Over kFade samples it blends into road[i]; past that the
        // second index is just i, which stays inside the buffer.
        const float rumble = head * road[i] + (1.0f - head) * road[i < kFade ? count + i : i];
        // A tread hum in whole cycles of the clip, under the noise.
        clip.samples[i] = rumble + 0.15f * std::sin(kTwoPi * 45.0f * t) + 0.08f * std::sin(kTwoPi * 90.0f * t);
    }
    normalise(clip, 0.6f);
    return clip;
}

AudioClip crowdCheer() {
    AudioClip clip = filteredNoise("crowd-cheer", 2.5f, 0.25f, 24, [](float t, float length) {
        return std::min(1.0f, t * 3.0f) * std::min(1.0f, (length - t) * 1.5f);
    });
    // Voices: a swarm of rising tones over the roar.
    Noise pick(25);
    for (int voice = 0; voice < 12; ++voice) {
        // The draw is mapped from -1..1 to 0..1, so each voice starts between 300 and 800 Hz.
        const float base = 300.0f + 500.0f * (pick.next() * 0.5f + 0.5f);
        for (std::size_t i = 0; i < clip.samples.size(); ++i) {
            const float t = static_cast<float>(i) / kSampleRate;
            // The pitch is the rate of change of base * t * (1 + 0.05t), which is base * (1 +
            // 0.1t): 25% higher at 2.5 s. The 2.5 in the fade repeats the length given to
            // filteredNoise; change both together.
            clip.samples[i] += 0.05f * std::sin(kTwoPi * base * t * (1.0f + 0.05f * t)) * std::min(1.0f, t * 3.0f) *
                               std::min(1.0f, (2.5f - t) * 1.5f);
        }
    }
    normalise(clip, 0.7f);
    return clip;
}

AudioClip crowdBoo() {
    AudioClip clip = blank("crowd-boo", 2.0f);
    Noise pick(26);
    for (int voice = 0; voice < 10; ++voice) {
        const float base = 110.0f + 60.0f * (pick.next() * 0.5f + 0.5f);
        for (std::size_t i = 0; i < clip.samples.size(); ++i) {
            const float t = static_cast<float>(i) / kSampleRate;
            // Rises over 0.25 s and falls over the last 0.5 s; its 2.0 must match the length given
            // to blank().
            const float envelope = std::min(1.0f, t * 4.0f) * std::min(1.0f, (2.0f - t) * 2.0f);
            // Falling "boo" vowels: a fundamental with a few harmonics.
            const float f = base * (1.0f - 0.08f * t);
            // As f itself depends on t, the heard pitch falls twice as fast as f: at 2 s, f is
            // down 16% but the pitch 32%.
            clip.samples[i] += envelope * (std::sin(kTwoPi * f * t) + 0.5f * std::sin(kTwoPi * 2.0f * f * t) +
                                           0.25f * std::sin(kTwoPi * 3.0f * f * t));
        }
    }
    normalise(clip, 0.7f);
    return clip;
}

AudioClip gearClick() {
    // The decay reaches e^-7.2, under 0.001, by 0.06 s, so the short clip ends without an audible
    // cut.
    AudioClip clip = filteredNoise("gear-click", 0.06f, 0.9f, 27, [](float t, float) { return std::exp(-t * 120.0f); });
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        clip.samples[i] += 0.5f * std::sin(kTwoPi * 2500.0f * t) * std::exp(-t * 90.0f);
    }
    normalise(clip, 0.8f);
    return clip;
}

}  // namespace engine::synth
