// The audio layer's part in the frame: owns the mixer and the output device. With the null
// device it advances the mixer's voices by each frame's real time in beginFrame (no samples
// are made, since nothing hears them), so sounds end on time in headless runs too.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/mixer.h"
#include "engine/core/world.h"

namespace engine {

struct AudioSettings {
    bool headless = true;
    // Keeps the null device until openOutput(): a window opens its sound output after its
    // first frame is shown (opening it, or finding there is none, can take a tenth of a second).
    bool outputLater = false;
    int sampleRate = 44100;
    int channels = 2;
};

class AudioSystem : public WorldSystem {
public:
    explicit AudioSystem(const AudioSettings& settings = {});

    Mixer& mixer() { return mixer_; }
    const AudioDevice& device() const { return *device_; }
    // Opens the output left for later (outputLater); does nothing otherwise or once done.
    void openOutput();
    void beginFrame(World& world) override;

private:
    Mixer mixer_;
    std::unique_ptr<AudioDevice> device_;
    double owedFrames_ = 0.0;  // fractions of a frame carried to the next call
    bool outputPending_ = false;
};

}  // namespace engine
