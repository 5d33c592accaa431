// The pieces a motorcycle template adds around its controller and rider: the brake light, the
// six sound sources, the per-wheel skid effect and the surface it knows ("street"), the boost
// flames, the speed lines, the rider's ragdoll limbs, the IK points and the crash sound.
// The clips come from the sound bank (sound_bank.h); the skid effect is a template of its own,
// which the controller instantiates once per wheel on its first ground contact.
#pragma once

#include <string_view>

#include "game/race/bike_setting.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

class BikeAnimation;
struct DriveState;

inline constexpr std::string_view kWheelParticleTemplate = "Effects/WheelParticle";

// Registers the skid effect's template (a grey smoke that waits to be played) unless the world
// has it already.
void registerWheelParticle(engine::World& world);

// The road surface: no rolling effect, the skid and rolling clips, grey smoke.
HitGround streetSurface();

// What only a drag controller's motorcycle has: its speed lines (the controller's `SpeedLines`)
// and the rider animation, which gets the IK points and the crash sound. Either may be absent.
struct DragRaceParts {
    engine::ObjectHandle* speedLines = nullptr;
    BikeAnimation* animation = nullptr;
};

// Adds the pieces to a motorcycle being built: `root` carries the controller (`bike`, whose
// settings are `setting`), `body` is the visible body (MainBody) and `rider` the rider figure
// under it, whose place and rotation the animation, if any, has been told (`animation.player`).
// The limbs start kinematic with their colliders off, the riding state; the animation turns
// them into a ragdoll in a crash (without one they stay so).
void addBikeParts(engine::World& world, engine::GameObject& root, engine::GameObject& body, engine::GameObject& rider,
                  DriveState& bike, BikeSetting& setting, const DragRaceParts& drag);

}  // namespace game
