// The game's sounds: every clip synthesized once per process, on first use, and kept for the
// rest of it, so the sound sources of templates and scenes can point at them for as long as
// they live. Clips are handed out by what they are for. A process that nobody hears (a
// headless race has no audio system, the headless game only the null device) says so first
// and gets silent clips, one per sound as ever, without the cost of synthesizing them.
#pragma once

#include "engine/audio/audio_clip.h"

namespace game::sounds {

// From now on every clip handed out is a silent one (no samples), a different one per sound.
// Call before building anything that keeps a clip.
void leaveUnheardClipsSilent();

const engine::AudioClip& engineIdle();
const engine::AudioClip& engineLow();
const engine::AudioClip& engineHigh();
const engine::AudioClip& startLightChime(bool go = false);  // the red lights' beep; `go` the green one
const engine::AudioClip& nitro();
const engine::AudioClip& crash();
const engine::AudioClip& skid();
const engine::AudioClip& tyreRolling();  // a wheel rolling on the road
const engine::AudioClip& crowdCheer();
const engine::AudioClip& crowdBoo();
const engine::AudioClip& gearClick();
const engine::AudioClip& gunShot();  // one crack of the motorcycle's gun
const engine::AudioClip& lobbyTune();  // the lobby's looping music (lobby_tune.h)

}  // namespace game::sounds
