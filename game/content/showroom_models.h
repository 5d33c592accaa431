// The models the showroom puts on its turntable, one pair per catalogue index: the display
// motorcycle (the race motorcycle's look, with no physics, no rider and no controller: only
// the pieces the look hangs on) carrying the skin and rim components, and the engine model.
//
// A display motorcycle's `target` is its own root, which has no motorcycle controller, so the
// skin and rims count it as the player's (not a bot's) and show what the profile bought.
#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

// The display motorcycle of catalogue `index`, named `name`, its wheels standing on the
// parent's origin, facing +z.
engine::GameObject& addDisplayMotorcycle(engine::World& world, engine::GameObject& parent, const char* name, int index);

// The engine model of catalogue `index` (engine_model.h), its plinth on the parent's origin.
engine::GameObject& addDisplayEngine(engine::World& world, engine::GameObject& parent, const char* name, int index);

}  // namespace game
