// The two volumes the player sets, music and sound effects, as whole percents 0..100 in steps
// of 10, kept in the profile ("music_volume", "sound_volume"; absent means 100) and applied to
// the mixer's buses (engine/audio/mixer.h) at once.
#pragma once

#include <string_view>

#include "engine/audio/mixer.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

namespace game {

inline constexpr int kVolumeStep = 10;     // percent per press of − or +
inline constexpr int kFullVolume = 100;    // a fresh profile hears everything

// The profile key of a bus's volume.
std::string_view volumeKey(engine::AudioBus bus);
// The stored percent, held to 0..100; 100 when absent or without a profile store.
int storedVolume(engine::AudioBus bus);
// Stores a percent (held to 0..100) and sets the world's mixer, if it has one.
void setVolume(engine::World& world, engine::AudioBus bus, int percent);
// Sets both buses of the world's mixer to the stored volumes.
void applyStoredVolumes(engine::World& world);
// "70 %".
std::string volumeText(int percent);

// On an object that is active when the scene loads: applies the stored volumes before the
// first frame, binds the − and + buttons ("MusicVolumeDown", "MusicVolumeUp",
// "SoundVolumeDown", "SoundVolumeUp", found in the scene by name) and keeps "MusicVolumeText" and
// "SoundVolumeText" showing the values.
class VolumeSettings : public engine::Component {
public:
    void onStart() override;
    void step(engine::AudioBus bus, int percentDelta);

private:
    void show();
    engine::Handle<engine::Text> musicText_, soundText_;
};

}  // namespace game
