// Where the mixer's output goes: an SDL audio device, or the null device when headless or
// when no device opens (a server, CI, a machine without sound). The null device plays
// nothing, but the audio system still advances the mixer by each frame's time, so voices
// end and `playing` reads the same as with real output.
#pragma once

#include <memory>

#include "engine/audio/mixer.h"

namespace engine {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual bool isNull() const = 0;
    virtual const char* kind() const = 0;
};

class NullAudioDevice final : public AudioDevice {
public:
    bool isNull() const override { return true; }
    const char* kind() const override { return "null"; }
};

// Opens the default output for `mixer` (its rate and channel count, 32-bit float); on any
// failure logs why and gives the null device. `headless` goes straight to the null device.
std::unique_ptr<AudioDevice> openAudioDevice(Mixer& mixer, bool headless);

}  // namespace engine
