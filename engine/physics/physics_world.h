// The physics world: Bullet's dynamics world, stepped at the engine's fixed step, with the
// game-facing events and queries.
//
// Added to an engine World as a system, it runs in each fixed step after the components'
// onFixedUpdate. One fixed step is `substeps` Bullet ticks (4 by default: 200 Hz); before each
// tick the registered substep listeners (the wheel colliders) apply their forces, so tyres and
// suspensions are integrated at the tick rate. After the step it writes dynamic bodies' poses
// to their transforms, then delivers events in this order:
//   1. contact exit, then trigger exit (pairs that stopped touching),
//   2. contact enter, then trigger enter (new pairs),
//   3. contact stay, then trigger stay (pairs that went on touching),
// each to the components of both objects, and, when a collider's object is not the rigid
// body's, also to the components of the rigid body's object. Pairs are reported in a stable
// order (by the serials of their colliders), so runs are reproducible. Pairs where no side
// has a component overriding a contact or trigger hook are not tracked at all.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/world.h"
#include "engine/physics/physics_types.h"

class btRigidBody;

namespace engine {

class Collider;
class RigidBody;

struct PhysicsSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    int substeps = 4;               // Bullet ticks per fixed step
    bool collectDebugLines = false; // rays, wheels and contacts, for the renderer
};

// Something that acts before every Bullet tick (a wheel collider).
class SubstepListener {
public:
    virtual ~SubstepListener() = default;
    // Once per fixed step, before its first tick: transforms stay as they are until the step
    // ends, so what a listener reads from them holds for every tick of the step.
    virtual void beforeStep() {}
    virtual void beforeSubstep(float tickSeconds) = 0;
};

class PhysicsWorld final : public WorldSystem {
public:
    PhysicsWorld(World& world, PhysicsSettings settings = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics world added to `world`, or nullptr.
    static PhysicsWorld* of(const World& world);

    const PhysicsSettings& settings() const { return settings_; }
    void setGravity(const glm::vec3& gravity);

    // Queries. A ray cast returns the first hit within `maxDistance` along `direction`
    // (normalised here); `ignore` skips one body (a wheel's own bike).
    std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      LayerMask mask = kAllLayers, bool includeTriggers = false,
                                      const RigidBody* ignore = nullptr) const;
    // What `raycast` (all layers, no triggers) answers when its first hit is on a rigid body
    // other than `ignore`: that hit; otherwise nothing (the ray meets a static collider first,
    // or nothing at all). The bodies are tested one by one, by their bounds and then their
    // shapes, and the static colliders only up to the nearest body hit, so a ray that meets no
    // body costs a bounds test per body, not a walk of every static piece it crosses.
    std::optional<RaycastHit> raycastBody(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                          const RigidBody* ignore = nullptr) const;
    // Colliders whose shapes overlap the sphere; appended to `out` (cleared first).
    void overlapSphere(const glm::vec3& center, float radius, std::vector<Handle<Collider>>& out,
                       LayerMask mask = kAllLayers, bool includeTriggers = false) const;
    // An upright capsule (`height` includes the caps) swept from `from` (its centre) along
    // `motion` against static, solid colliders only: the first hit, with `distance` the free
    // travel along the motion. Character controllers and walkers move with it.
    std::optional<RaycastHit> sweepCapsuleStatic(const glm::vec3& from, float radius, float height,
                                                 const glm::vec3& motion, LayerMask mask = kAllLayers) const;

    void addSubstepListener(SubstepListener* listener);
    void removeSubstepListener(SubstepListener* listener);

    // Debug lines of the last step (when collectDebugLines is set); anyone may add more.
    std::vector<DebugLine>& debugLines() { return debugLines_; }
    void addDebugLine(const glm::vec3& from, const glm::vec3& to, const glm::vec3& colour);

    // A hash of every dynamic body's pose and velocities, for determinism checks.
    std::uint64_t stateHash() const;

    // WorldSystem.
    void fixedStep(World& world, float seconds) override;
    void objectDestroyed(GameObject& object) override;
    void worldDestroyed() override;

    // Bookkeeping for RigidBody and Collider.
    void bodyChanged(RigidBody& body);       // rebuild at the next step
    void bodyRemoved(RigidBody& body);
    void colliderChanged(Collider& collider);
    void colliderRemoved(Collider& collider);

    struct Impl;

private:
    static void attachNative(RigidBody& body, btRigidBody* native);

    World& world_;
    bool worldAlive_ = true;
    PhysicsSettings settings_;
    std::unique_ptr<Impl> impl_;
    std::vector<DebugLine> debugLines_;
};

}  // namespace engine
