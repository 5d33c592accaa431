// The SDL output: a callback on SDL's audio thread pulls frames from the mixer.
#include "engine/audio/audio_device.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace engine {

namespace {

// Connects the mixer to SDL's default output, or falls back to the null device. openAudioDevice
// registers fill as the callback; SDL then calls it on its own thread, and fill has the mixer
// write the frames. The SdlAudioDevice owns the open device and one count of the audio subsystem,
// and releases the device first. SDL holds only a raw pointer to the mixer, so the mixer must
// outlive the device.
class SdlAudioDevice final : public AudioDevice {
public:
    SdlAudioDevice(SDL_AudioDeviceID device) : device_(device) {}
    ~SdlAudioDevice() override {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    bool isNull() const override { return false; }
    const char* kind() const override { return "sdl"; }

private:
    SDL_AudioDeviceID device_;
};

void fill(void* userdata, Uint8* stream, int bytes) {
    auto* mixer = static_cast<Mixer*>(userdata);
    // A frame is one sample per channel: 8192 bytes in stereo are 2048 floats, so 1024 frames.
    const int frames = bytes / static_cast<int>(sizeof(float)) / mixer->channels();
    mixer->mix(reinterpret_cast<float*>(stream), frames);  // NOLINT: SDL hands float frames as bytes
}

}  // namespace

std::unique_ptr<AudioDevice> openAudioDevice(Mixer& mixer, bool headless) {
    if (headless) return std::make_unique<NullAudioDevice>();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning("audio: no audio subsystem (", SDL_GetError(), "); playing silently");
        return std::make_unique<NullAudioDevice>();
    }
    SDL_AudioSpec wanted{};
    wanted.freq = mixer.sampleRate();
    wanted.format = AUDIO_F32SYS;
    wanted.channels = static_cast<Uint8>(mixer.channels());
    wanted.samples = 1024;
    wanted.callback = fill;
    wanted.userdata = &mixer;
    SDL_AudioSpec obtained{};
    // The last 0 allows no format changes: SDL converts for the hardware if needed, so fill can
    // count on floats at the mixer's rate.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        logWarning("audio: no output device (", SDL_GetError(), "); playing silently");
        // Balances the init above, since no SdlAudioDevice exists to do it later.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<NullAudioDevice>();
    }
    // SDL opens devices paused; the callback's sound starts only here.
    SDL_PauseAudioDevice(device, 0);
    logInfo("audio: output at ", obtained.freq, " Hz, ", static_cast<int>(obtained.channels), " channels");
    return std::make_unique<SdlAudioDevice>(device);
}

}  // namespace engine
