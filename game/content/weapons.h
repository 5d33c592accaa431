// The shooting game's pieces in the race scenes: the gun an armed player's motorcycle carries
// (its model, muzzle flash, firing sound and swivel, linked to the controller's trigger) and the
// bullet template "Perang/peluru" it fires (a small fast body with a glowing tracer and a
// burst of sparks for its impact).
#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

class BikeControl;

// Mounts the gun beside the front of the visible body (`body`, MainBody) of the motorcycle
// whose root is `root` and points the controller's `gun` and `GunController` at it; the gun's
// bullets take the root's name and velocity.
void addGun(engine::World& world, engine::GameObject& root, engine::GameObject& body, BikeControl& bike);

// Registers "Perang/peluru" unless the world has it already.
void registerBulletTemplate(engine::World& world);

}  // namespace game
