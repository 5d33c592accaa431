// The start's light tree: a post beside the start line, between the player's lane and the
// rival's, with a board of three lamps facing the riders, dark until lit. It stands low and
// near, so the chase camera behind a motorcycle waiting on the line sees it.
//
// The lamps are the light rig's own "1", "2", "3" (top to bottom, lampu_controller.h), each
// with its own renderer and material, since the controller colours one lamp at a time, and a
// glow that takes the lamp's colour. The whole tree hangs under the rig, so it goes when the
// rig hides itself after the start.
#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game::look {

struct StripLayout;

// Places `rig` (the "lights" object holding the lamps "1", "2", "3") beside the start line of
// `layout`, the player's lane being its first lane middle, and builds the tree around the
// lamps. `strip` is the scenery's root, at the start line's middle, turned along the strip.
void addLightTree(engine::World& world, engine::GameObject& rig, const StripLayout& layout,
                  const engine::GameObject& strip);

}  // namespace game::look
