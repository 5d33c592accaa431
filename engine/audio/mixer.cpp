// Mixing: per voice, resampled by pitch and rate, summed and clamped.
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Takes no lock, so callers hold mutex_ first; it is not recursive, and locking here would
// deadlock them. An id whose slot has since been given to another sound fails the generation
// check, so a late stop() or setVolume() does nothing to the newcomer.
Mixer::Voice* Mixer::find(VoiceId id) {
    if (!id || id.slot >= kVoices) return nullptr;
    Voice& voice = voices_[id.slot];
    return voice.active && voice.generation == id.generation ? &voice : nullptr;
}

const Mixer::Voice* Mixer::find(VoiceId id) const { return const_cast<Mixer*>(this)->find(id); }

VoiceId Mixer::play(const AudioClip& clip, VoiceSettings settings) {
    std::lock_guard lock(mutex_);
    if (clip.samples.empty()) return {};
    for (std::uint32_t slot = 0; slot < kVoices; ++slot) {
        Voice& voice = voices_[slot];
        if (voice.active) continue;
        // The voice keeps only the clip's address, so the clip must stay alive and in place until
        // the voice ends.
        voice.clip = &clip;
        voice.settings = settings;
        voice.position = 0.0;
        voice.generation = nextGeneration_++;
        // Zero marks an empty id, so the counter skips it when it wraps.
        if (nextGeneration_ == 0) nextGeneration_ = 1;
        voice.active = true;
        return {slot, voice.generation};
    }
    return {};
}

void Mixer::stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    if (Voice* voice = find(id)) voice->active = false;
}

void Mixer::stopAll() {
    std::lock_guard lock(mutex_);
    for (Voice& voice : voices_) voice.active = false;
}

bool Mixer::playing(VoiceId id) const {
    std::lock_guard lock(mutex_);
    return find(id) != nullptr;
}

void Mixer::setVolume(VoiceId id, float volume) {
    std::lock_guard lock(mutex_);
    if (Voice* voice = find(id)) voice->settings.volume = volume;
}

void Mixer::setPitch(VoiceId id, float pitch) {
    std::lock_guard lock(mutex_);
    if (Voice* voice = find(id)) voice->settings.pitch = pitch;
}

void Mixer::setLoop(VoiceId id, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* voice = find(id)) voice->settings.loop = loop;
}

void Mixer::setMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    masterVolume_ = volume;
}

void Mixer::setBusVolume(AudioBus bus, float volume) {
    std::lock_guard lock(mutex_);
    busVolumes_[static_cast<std::size_t>(bus)] = std::clamp(volume, 0.0f, 1.0f);
}

float Mixer::busVolume(AudioBus bus) const {
    std::lock_guard lock(mutex_);
    return busVolumes_[static_cast<std::size_t>(bus)];
}

int Mixer::activeVoices() const {
    std::lock_guard lock(mutex_);
    // A one-shot that has just reached its end still counts until the next mix() or advance()
    // finds it there.
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

namespace {
// Clip samples to move per output frame. A 22050 Hz clip at pitch 2 into 44100 Hz output gives 2 ×
// 22050 / 44100 = 1. A negative pitch counts as 0, which holds the voice at its position, so a
// one-shot does not end.
double stepOf(float pitch, int clipRate, int outputRate) {
    return static_cast<double>(std::max(pitch, 0.0f)) * static_cast<double>(clipRate) / static_cast<double>(outputRate);
}
}  // namespace

void Mixer::advance(int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    for (Voice& voice : voices_) {
        if (!voice.active) continue;
        const double length = static_cast<double>(voice.clip->samples.size());
        const double step = stepOf(voice.settings.pitch, voice.clip->sampleRate, sampleRate_);
        // mix() ends a one-shot voice at the first frame that starts past its end.
        const double lastFrame = voice.position + step * static_cast<double>(frames - 1);
        // With 100 samples and step 1 from position 0, 100 frames put the last one at 99 and the
        // voice stays active at position 100; 101 frames put it at 100 and the voice ends.
        if (!voice.settings.loop && lastFrame >= length) {
            voice.active = false;
            continue;
        }
        voice.position += step * static_cast<double>(frames);
        if (voice.settings.loop && voice.position >= length) voice.position = std::fmod(voice.position, length);
    }
}

void Mixer::mix(float* out, int frames) {
    std::lock_guard lock(mutex_);
    const std::size_t count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_);
    std::fill(out, out + count, 0.0f);
    for (Voice& voice : voices_) {
        if (!voice.active) continue;
        const std::vector<float>& samples = voice.clip->samples;
        const double length = static_cast<double>(samples.size());
        const double step = stepOf(voice.settings.pitch, voice.clip->sampleRate, sampleRate_);
        // Taken once per call under the lock, so a volume change is heard from the next mix() on.
        const float gain = voice.settings.volume * busVolumes_[static_cast<std::size_t>(voice.settings.bus)] * masterVolume_;
        for (int frame = 0; frame < frames; ++frame) {
            // Tested before the samples are read, which keeps index within the clip even when the
            // last call stopped exactly at its end.
            if (voice.position >= length) {
                if (!voice.settings.loop) {
                    voice.active = false;
                    break;
                }
                // A remainder rather than one subtraction, because a high pitch on a short clip
                // can step over several whole loops at once.
                voice.position = std::fmod(voice.position, length);
            }
            const auto index = static_cast<std::size_t>(voice.position);
            const double fraction = voice.position - static_cast<double>(index);
            // The sample after the last is the first again when looping, silence otherwise.
            const float next = index + 1 < samples.size() ? samples[index + 1] : (voice.settings.loop ? samples[0] : 0.0f);
            // At position 2.25 between samples 0.4 and 0.8 this gives 0.4 + 0.4 × 0.25 = 0.5,
            // before the gain.
            const float value = static_cast<float>(samples[index] + (next - samples[index]) * fraction) * gain;
            float* at = out + static_cast<std::size_t>(frame) * static_cast<std::size_t>(channels_);
            for (int channel = 0; channel < channels_; ++channel) at[channel] += value;
            voice.position += step;
        }
    }
    // Clamped only after all voices are in: 0.8 + 0.7 - 0.9 comes out as 0.6, where clamping along
    // the way would give 0.1.
    for (std::size_t i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
