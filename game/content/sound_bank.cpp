// The sound bank. See sound_bank.h. Each clip is a function-local constant: made on the first
// call that will be heard (thread-safe), never freed before the process ends.
#include "game/content/sound_bank.h"

#include <cmath>
#include <cstdint>

#include "engine/audio/clip_synth.h"
#include "game/content/lobby_tune.h"

namespace game::sounds {

namespace synth = engine::synth;

namespace {

bool heard = true;

engine::AudioClip redChime() { return synth::startLightChime(false); }
engine::AudioClip greenChime() { return synth::startLightChime(true); }

// The clip `make` makes, made on the first call that wants it heard. Unheard, a silent
// stand-in of its own: clips stay apart by address (a wheel's source switches between the
// skid and the rolling sound by comparing them), so the game runs the same either way.
template <engine::AudioClip (*make)()>
const engine::AudioClip& bankClip() {
    static const engine::AudioClip silent;
    if (!heard) return silent;
    static const engine::AudioClip clip = make();
    return clip;
}

}  // namespace

void leaveUnheardClipsSilent() { heard = false; }

const engine::AudioClip& engineIdle() { return bankClip<synth::engineIdle>(); }
const engine::AudioClip& engineLow() { return bankClip<synth::engineLow>(); }
const engine::AudioClip& engineHigh() { return bankClip<synth::engineHigh>(); }
const engine::AudioClip& startLightChime(bool go) { return go ? bankClip<greenChime>() : bankClip<redChime>(); }
const engine::AudioClip& nitro() { return bankClip<synth::nitro>(); }
const engine::AudioClip& crash() { return bankClip<synth::crash>(); }
const engine::AudioClip& skid() { return bankClip<synth::skid>(); }
const engine::AudioClip& tyreRolling() { return bankClip<synth::tyreRumble>(); }
const engine::AudioClip& crowdCheer() { return bankClip<synth::crowdCheer>(); }
const engine::AudioClip& crowdBoo() { return bankClip<synth::crowdBoo>(); }
const engine::AudioClip& gearClick() { return bankClip<synth::gearClick>(); }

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

const engine::AudioClip& gunShot() { return bankClip<synthGunShot>(); }
const engine::AudioClip& lobbyTune() { return bankClip<synthesizeLobbyTune>(); }

}  // namespace game::sounds
