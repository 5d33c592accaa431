// A sound source on an object: a clip, a volume, a pitch and a loop flag, played through the
// world's AudioSystem. Changing volume, pitch or loop while playing reaches the voice in the
// late update of that frame (the engine sound follows the revs). Disabling the component or
// its object stops it.
// Without an AudioSystem in the world it stays silent and never plays.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource : public Component {
public:
    const AudioClip* clip = nullptr;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnEnable = false;
    AudioBus bus = AudioBus::sound;  // whose volume it follows: the sound effects' or the music's

    void play();
    void stop();
    bool playing() const;

    void onEnable() override;
    void onLateUpdate() override;
    void onDisable() override { stop(); }

private:
    Mixer* mixer() const;
    VoiceId voice_;
    float sentVolume_ = 1.0f;
    float sentPitch_ = 1.0f;
    bool sentLoop_ = false;
};

}  // namespace engine
