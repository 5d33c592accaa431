// The settings screen, the same in the lobby and in a race's pause: the graphics quality
// ("QualityDropdown"), the music and sound volumes (− / + with the value shown), the ghost
// switch, the controls as a picture, and "SettingsClose". Every choice takes effect at once
// and is kept in the profile; the controllers that do so sit on "SettingsControllers", an
// object active from the scene's load, so the stored volumes are applied before the first
// frame whether or not the screen is ever opened.
#pragma once

#include "engine/core/game_object.h"

namespace engine {
class World;
}

namespace game {

struct SettingsPanel {
    engine::ObjectHandle panel;  // "settings": full screen, hidden
    engine::ObjectHandle close;  // "SettingsClose": the caller says where it leads
};

SettingsPanel buildSettingsPanel(engine::World& world, engine::GameObject& canvas);

// "SettingsControllers": changeQuality, VolumeSettings and GhostSwitch for the scene's panel.
engine::GameObject& addSettingsControllers(engine::World& world);

}  // namespace game
