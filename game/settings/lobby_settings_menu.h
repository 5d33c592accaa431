// The settings in the lobby: the "Settings" button on the lobby panel ("title") opens the menu
// "settings" through the MenuManager, its CLOSE goes back to "title"; the controllers that
// apply the stored choices; and the lobby's music, when one is given (on the music bus).
// Built with the title scene, before its MenuManager, which takes every Menu of the scene.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"

namespace engine {
class World;
}

namespace game {

void buildLobbySettings(engine::World& world, engine::GameObject& canvas, const engine::AudioClip* music);

}  // namespace game
