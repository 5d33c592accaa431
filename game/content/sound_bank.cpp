// The sound bank. See sound_bank.h. Each clip is a function-local constant: made on the first
// call (thread-safe), never freed before the process ends.
#include "game/content/sound_bank.h"

#include <cmath>
#include <cstdint>

#include "engine/audio/clip_synth.h"

namespace game::sounds {

namespace synth = engine::synth;

const engine::AudioClip& engineIdle() {
    static const engine::AudioClip clip = synth::engineIdle();
    return clip;
}
const engine::AudioClip& engineLow() {
    static const engine::AudioClip clip = synth::engineLow();
    return clip;
}
const engine::AudioClip& engineHigh() {
    static const engine::AudioClip clip = synth::engineHigh();
    return clip;
}
const engine::AudioClip& startLightChime(bool go) {
    static const engine::AudioClip red = synth::startLightChime(false);
    static const engine::AudioClip green = synth::startLightChime(true);
    return go ? green : red;
}
const engine::AudioClip& nitro() {
    static const engine::AudioClip clip = synth::nitro();
    return clip;
}
const engine::AudioClip& crash() {
    static const engine::AudioClip clip = synth::crash();
    return clip;
}
const engine::AudioClip& skid() {
    static const engine::AudioClip clip = synth::skid();
    return clip;
}
const engine::AudioClip& tyreRolling() {
    static const engine::AudioClip clip = synth::tyreRumble();
    return clip;
}
const engine::AudioClip& crowdCheer() {
    static const engine::AudioClip clip = synth::crowdCheer();
    return clip;
}
const engine::AudioClip& crowdBoo() {
    static const engine::AudioClip clip = synth::crowdBoo();
    return clip;
}
const engine::AudioClip& gearClick() {
    static const engine::AudioClip clip = synth::gearClick();
    return clip;
}

namespace {

// A sharp crack: white noise (a fixed generator, so the clip is the same every run) falling
// off within a few milliseconds over a short low thump.
engine::AudioClip synthGunShot() {
    constexpr float kSeconds = 0.18f;
    constexpr float kTwoPi = 6.2831853f;
    engine::AudioClip clip;
    clip.name = "gun-shot";
    clip.samples.resize(static_cast<std::size_t>(kSeconds * static_cast<float>(clip.sampleRate)));
    std::uint32_t noise = 0x2545f491u;
    float smoothed = 0.0f;
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(clip.sampleRate);
        noise = noise * 1664525u + 1013904223u;
        const float white = static_cast<float>(noise >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
        smoothed += 0.5f * (white - smoothed);  // takes the hiss off the top
        const float crack = smoothed * std::exp(-t * 45.0f);
        const float thump = std::sin(kTwoPi * 90.0f * t) * std::exp(-t * 25.0f);
        clip.samples[i] = 0.75f * crack + 0.35f * thump;
    }
    return clip;
}

}  // namespace

const engine::AudioClip& gunShot() {
    static const engine::AudioClip clip = synthGunShot();
    return clip;
}

}  // namespace game::sounds
