// The game's sounds, synthesized in code (no sound files ship): engine layers that loop
// seamlessly (idle, low and high revs, meant to be cross-faded and pitched by the engine's
// speed), the start-light chime, nitro, crash, skid, the tyres' rolling rumble (a seamless
// loop too), crowd cheer and boo, and the gear click.
// Noise comes from a fixed-seed generator, so every build makes the same samples.
#pragma once

#include "engine/audio/audio_clip.h"

namespace engine::synth {

inline constexpr int kSampleRate = 44100;

AudioClip sine(float frequency, float seconds, float amplitude = 1.0f, int sampleRate = kSampleRate);

AudioClip engineIdle();
AudioClip engineLow();
AudioClip engineHigh();
AudioClip startLightChime(bool go = false);  // the red lights' beep; `go` the higher green one
AudioClip nitro();
AudioClip crash();
AudioClip skid();
AudioClip tyreRumble();
AudioClip crowdCheer();
AudioClip crowdBoo();
AudioClip gearClick();

}  // namespace engine::synth
