// AudioSystem: device choice and the null device's clock.
#include "engine/audio/audio_system.h"

#include <cmath>

namespace engine {

AudioSystem::AudioSystem(const AudioSettings& settings)
    : mixer_(settings.sampleRate, settings.channels),
      device_(openAudioDevice(mixer_, settings.headless || settings.outputLater)),
      outputPending_(!settings.headless && settings.outputLater) {}

void AudioSystem::openOutput() {
    if (!outputPending_) return;
    outputPending_ = false;
    // Until now the null device kept the voices moving, so they go on from where they are.
    device_ = openAudioDevice(mixer_, false);
}

void AudioSystem::beginFrame(World& world) {
    if (!device_->isNull()) return;
    owedFrames_ += static_cast<double>(world.time().unscaledDeltaTime) * mixer_.sampleRate();
    // Nothing hears the null device: the voices move on without a sample being made.
    if (owedFrames_ < 1.0) return;
    const double frames = std::floor(owedFrames_);
    mixer_.advance(static_cast<int>(frames));
    owedFrames_ -= frames;
}

}  // namespace engine
