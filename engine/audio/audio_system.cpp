// AudioSystem: device choice and the null device's clock.
#include "engine/audio/audio_system.h"

namespace engine {

AudioSystem::AudioSystem(const AudioSettings& settings)
    : mixer_(settings.sampleRate, settings.channels), device_(openAudioDevice(mixer_, settings.headless)) {
    // A frame's worth of scratch at up to 1/3 s (the longest frame the world allows).
    scratch_.resize(static_cast<std::size_t>(settings.sampleRate / 3 + 1) * static_cast<std::size_t>(settings.channels));
}

void AudioSystem::beginFrame(World& world) {
    if (!device_->isNull()) return;
    owedFrames_ += static_cast<double>(world.time().unscaledDeltaTime) * mixer_.sampleRate();
    const std::size_t capacity = scratch_.size() / static_cast<std::size_t>(mixer_.channels());
    while (owedFrames_ >= 1.0) {
        const auto frames = static_cast<std::size_t>(std::min(owedFrames_, static_cast<double>(capacity)));
        mixer_.mix(scratch_.data(), static_cast<int>(frames));
        owedFrames_ -= static_cast<double>(frames);
    }
}

}  // namespace engine
