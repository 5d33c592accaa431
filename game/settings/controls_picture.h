// The controls drawn as a picture, with the race screen's own kit: the keyboard's key caps
// with what each does, and the on-screen buttons as they look in a race with their names.
// Children of `parent` from its top left; "ControlsPicture" is the whole.
#pragma once

#include "engine/core/game_object.h"

namespace engine {
class World;
}

namespace game {

engine::GameObject& buildControlsPicture(engine::World& world, engine::GameObject& parent);

}  // namespace game
