// The lobby's music: a short looping street-night tune, synthesized (no sound files ship).
// Eight bars of a bass line and a plucked arpeggio over A minor; every note dies out before
// the bar ends, so the loop has no seam.
#pragma once

#include "engine/audio/audio_clip.h"

namespace game {

engine::AudioClip synthesizeLobbyTune();

}  // namespace game
