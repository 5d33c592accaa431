// The sound bank. See sound_bank.h. Each clip is a function-local constant: made on the first
// call (thread-safe), never freed before the process ends.
#include "game/content/sound_bank.h"

#include "engine/audio/clip_synth.h"
#include "game/content/lobby_tune.h"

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

const engine::AudioClip& lobbyTune() {
    static const engine::AudioClip clip = synthesizeLobbyTune();
    return clip;
}

}  // namespace game::sounds
