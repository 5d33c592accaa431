// Background music: plays `song` before the first frame. The song's source plays on the music
// bus, so the player's music volume (volume_settings.h) governs it.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace game {

class canvasAudio : public engine::Component {
public:
    engine::Handle<engine::AudioSource> song;  // the source on this object when left empty

    void onStart() override;
};

}  // namespace game
