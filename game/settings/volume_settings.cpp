// The volume settings. See volume_settings.h.
#include "game/settings/volume_settings.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/store/profile_store.h"
#include "engine/ui/button.h"
#include "game/profile/profile_keys.h"
#include "game/ui/scene_lookup.h"

namespace game {

namespace {

// Used on reading as well as writing, so an out-of-range number in the profile does no harm: -10
// becomes 0 and 110 becomes 100.
int heldToRange(int percent) { return std::clamp(percent, 0, kFullVolume); }

void setMixer(engine::World& world, engine::AudioBus bus, int percent) {
    if (auto* audio = world.findSystem<engine::AudioSystem>()) {
        // Both sides become float before the division, so 70 gives 0.7; whole-number division
        // would give 0 for everything below 100.
        audio->mixer().setBusVolume(bus, static_cast<float>(heldToRange(percent)) / static_cast<float>(kFullVolume));
    }
}

}  // namespace

// Every bus other than music shares the sound key.
std::string_view volumeKey(engine::AudioBus bus) {
    return bus == engine::AudioBus::music ? keys::kMusicVolume : keys::kSoundVolume;
}

int storedVolume(engine::AudioBus bus) {
    if (!engine::hasProfileStore() || !engine::profileStore().has(volumeKey(bus))) return kFullVolume;
    return heldToRange(engine::profileStore().readInt(volumeKey(bus)));
}

// The percent is held to range before it is stored, so the profile and the mixer get the same
// number. Either may be absent without stopping the other.
void setVolume(engine::World& world, engine::AudioBus bus, int percent) {
    percent = heldToRange(percent);
    if (engine::hasProfileStore()) engine::profileStore().writeInt(volumeKey(bus), percent);
    setMixer(world, bus, percent);
}

void applyStoredVolumes(engine::World& world) {
    for (const engine::AudioBus bus : {engine::AudioBus::music, engine::AudioBus::sound}) {
        setMixer(world, bus, storedVolume(bus));
    }
}

std::string volumeText(int percent) { return std::to_string(percent) + " %"; }

void VolumeSettings::onStart() {
    // Comes before the lookups and needs none of them, so the volumes apply even in a scene
    // without the widgets.
    applyStoredVolumes(world());
    const auto bind = [this](const char* name, engine::AudioBus bus, int delta) {
        engine::GameObject* found = findInScene(world(), name);
        auto* button = found != nullptr ? found->getComponent<engine::Button>() : nullptr;
        // The bus and delta are captured by value because they are parameters of `bind` and are
        // gone by the time of a click.
        if (button != nullptr) button->onClick.add([this, bus, delta] { step(bus, delta); });
    };
    bind("MusicVolumeDown", engine::AudioBus::music, -kVolumeStep);
    bind("MusicVolumeUp", engine::AudioBus::music, kVolumeStep);
    bind("SoundVolumeDown", engine::AudioBus::sound, -kVolumeStep);
    bind("SoundVolumeUp", engine::AudioBus::sound, kVolumeStep);
    // A missing object gives an empty handle, which show() passes over.
    const auto textOf = [this](const char* name) {
        engine::GameObject* found = findInScene(world(), name);
        return engine::Handle<engine::Text>(found != nullptr ? found->getComponent<engine::Text>() : nullptr);
    };
    musicText_ = textOf("MusicVolumeText");
    soundText_ = textOf("SoundVolumeText");
    show();
}

// Counts from the stored percent, not from the text shown: 70 with -10 stores 60, while 100 with
// +10 makes 110, which setVolume holds to 100.
void VolumeSettings::step(engine::AudioBus bus, int percentDelta) {
    setVolume(world(), bus, storedVolume(bus) + percentDelta);
    show();
}

// Reads both values back from the profile, so it must run after setVolume has stored the new one.
void VolumeSettings::show() {
    if (engine::Text* text = musicText_.get()) text->text = volumeText(storedVolume(engine::AudioBus::music));
    if (engine::Text* text = soundText_.get()) text->text = volumeText(storedVolume(engine::AudioBus::sound));
}

}  // namespace game
