// Plain records shared by the physics layer and the components that use it: ray-cast hits,
// contacts, materials, force modes, layer masks and debug lines.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/handle.h"

namespace engine {

class Collider;
class RigidBody;

// Layers are 0..31 (GameObject::layer); a mask has bit n set for layer n.
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xffffffffu;
inline constexpr LayerMask layerBit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }

enum class ForceMode : std::uint8_t {
    Force,           // newtons, applied over the step (scaled by the step)
    Impulse,         // newton-seconds, at once
    Acceleration,    // m/s², mass ignored, over the step
    VelocityChange,  // m/s, mass ignored, at once
};

enum class CollisionDetection : std::uint8_t { Discrete, Continuous };

// Friction and bounce of a collider's surface. Two touching surfaces combine by the
// product of frictions (Bullet's rule) and the larger bounce.
struct PhysicsMaterial {
    float friction = 0.6f;
    float rollingFriction = 0.0f;
    float bounciness = 0.0f;  // restitution 0..1
};

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
    Handle<Collider> collider;
    ObjectHandle object;       // the collider's object
    Handle<RigidBody> body;    // the rigid body the collider belongs to, empty for static ones
};

struct ContactPoint {
    glm::vec3 point{0.0f};     // on the other collider's surface, world space
    glm::vec3 normal{0.0f};    // from the other collider towards this one
    float separation = 0.0f;   // negative when penetrating
    float impulse = 0.0f;      // normal impulse of the step's last tick, N·s
};

// What a component receives in onContactEnter/Stay/Exit: the collider of its own object that
// touched, the other collider, and the contact points of the step.
struct Contact {
    Handle<Collider> thisCollider;
    Handle<Collider> otherCollider;
    ObjectHandle otherObject;
    Handle<RigidBody> otherBody;
    // Other minus this at the first point, m/s, as they met: at the start of the step's first
    // tick in which they touched, before the contact was solved.
    glm::vec3 relativeVelocity{0.0f};
    // A fixed array (Bullet keeps at most four points per pair): events allocate nothing.
    static constexpr int kMaxPoints = 4;
    std::array<ContactPoint, kMaxPoints> points{};
    int pointCount = 0;  // 0 on exit
};

struct DebugLine {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    glm::vec3 colour{1.0f};
};

}  // namespace engine
