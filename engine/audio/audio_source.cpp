// AudioSource: one voice in the mixer, kept in step with the component's settings.
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"

namespace engine {

// Plays the component's clip as a voice in the world's mixer and keeps that voice in step with the
// fields. play() records the volume, pitch and loop it sent; onLateUpdate compares the fields with
// that record and sends only what changed.
Mixer* AudioSource::mixer() const {
    AudioSystem* system = world().findSystem<AudioSystem>();
    return system != nullptr ? &system->mixer() : nullptr;
}

void AudioSource::play() {
    Mixer* m = mixer();
    if (m == nullptr || clip == nullptr || !isActiveAndEnabled()) return;
    // Ends this source's earlier voice, so a repeated play() restarts the clip instead of layering
    // it.
    m->stop(voice_);
    voice_ = m->play(*clip, {volume, pitch, loop, bus});
    // Clip and bus are not tracked: a change to them takes effect at the next play().
    sentVolume_ = volume;
    sentPitch_ = pitch;
    sentLoop_ = loop;
}

void AudioSource::stop() {
    if (Mixer* m = mixer()) m->stop(voice_);
    voice_ = {};
}

bool AudioSource::playing() const {
    const Mixer* m = mixer();
    return m != nullptr && m->playing(voice_);
}

void AudioSource::onEnable() {
    if (playOnEnable) play();
}

void AudioSource::onLateUpdate() {
    if (!voice_) return;
    Mixer* m = mixer();
    if (m == nullptr) return;
    if (volume != sentVolume_) m->setVolume(voice_, sentVolume_ = volume);
    if (pitch != sentPitch_) m->setPitch(voice_, sentPitch_ = pitch);
    if (loop != sentLoop_) m->setLoop(voice_, sentLoop_ = loop);
}

}  // namespace engine
