// The mixer: a fixed set of voices, each playing a clip at a volume and a pitch, once or in a
// loop, summed into interleaved float frames. The audio device's thread calls mix(); game code
// calls the rest from the main thread, so every call takes the mixer's lock. Voices are a
// fixed array, so playing a sound allocates nothing; when all are busy, play() takes none
// and returns an empty id.
//
// Every voice plays on a bus (the game's sound effects, or its music), and each bus has its own
// volume, so a player's "music quieter" reaches every voice of that kind at once, also the ones
// already playing; the buses are a fixed array too.
//
// Pitch scales the playback rate (2 = an octave up and half as long), with linear
// interpolation between samples; a clip at another sample rate is converted on the fly.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>

#include "engine/audio/audio_clip.h"

namespace engine {

struct VoiceId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0: empty
    explicit operator bool() const { return generation != 0; }
};

enum class AudioBus : std::uint8_t { sound, music };
inline constexpr std::size_t kAudioBuses = 2;

struct VoiceSettings {
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    AudioBus bus = AudioBus::sound;
};

class Mixer {
public:
    static constexpr std::size_t kVoices = 32;

    explicit Mixer(int sampleRate = 44100, int channels = 2) : sampleRate_(sampleRate), channels_(channels) {}

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }

    VoiceId play(const AudioClip& clip, VoiceSettings settings = {});
    void stop(VoiceId id);
    void stopAll();
    bool playing(VoiceId id) const;
    void setVolume(VoiceId id, float volume);
    void setPitch(VoiceId id, float pitch);
    void setLoop(VoiceId id, bool loop);
    void setMasterVolume(float volume);
    // A bus's volume, 0..1 (clamped), over the voices' own; 1 for both at the start.
    void setBusVolume(AudioBus bus, float volume);
    float busVolume(AudioBus bus) const;
    int activeVoices() const;

    // Writes `frames` frames (frames × channels floats), replacing what was there.
    void mix(float* out, int frames);
    // Moves every voice on by `frames` frames as mix() would, without making a sample: where
    // nothing listens (the null device) sounds still end on time at no cost per sample.
    void advance(int frames);

private:
    struct Voice {
        const AudioClip* clip = nullptr;
        VoiceSettings settings;
        double position = 0.0;  // in clip samples
        std::uint32_t generation = 0;
        bool active = false;
    };
    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;

    mutable std::mutex mutex_;
    std::array<Voice, kVoices> voices_{};
    std::uint32_t nextGeneration_ = 1;
    float masterVolume_ = 1.0f;
    std::array<float, kAudioBuses> busVolumes_{1.0f, 1.0f};
    int sampleRate_;
    int channels_;
};

}  // namespace engine
