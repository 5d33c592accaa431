// The capsule sweep against static colliders: Bullet's convex sweep with a stack-held capsule
// and callback, so it allocates nothing. Dynamic bodies and triggers are not in it: what walks
// with it (characters) moves around the level, not around other movers.
#include <algorithm>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

using physics::ColliderRecord;
using physics::CollisionOwner;
using physics::toBt;
using physics::toGlm;

namespace {

// Finds the nearest static collider that an upright capsule meets along a straight motion.
// sweepCapsuleStatic builds the capsule and hands this callback to Bullet, which asks
// needsCollision about each candidate and then reports surfaces to addSingleResult. That drops
// colliders on other layers and surfaces the motion does not run into, and passes the rest to the
// base class, which keeps fraction, point and normal. A null `hit` afterwards means the way is
// free.
struct StaticSweep final : btCollisionWorld::ClosestConvexResultCallback {
    StaticSweep(const btVector3& from, const btVector3& to, LayerMask layers)
        : ClosestConvexResultCallback(from, to), mask(layers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const CollisionOwner* owner = physics::ownerOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        // This replaces the base class's group and mask test, so broadphase filter groups play no
        // part in the sweep.
        return owner != nullptr && owner->detects && !owner->trigger && owner->body == nullptr &&
               owner->collider != nullptr;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        ColliderRecord* collider = physics::colliderOf(result.m_hitCollisionObject, -1);
        // Returning the unchanged fraction ignores this surface and leaves the search range as it
        // was, so colliders farther along can still be found.
        if (collider == nullptr) return m_closestHitFraction;
        if ((layerBit(collider->component->gameObject().layer()) & mask) == 0) return m_closestHitFraction;
        // Touching surfaces we are moving away from do not stop us (a wall we slide off).
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // Motion (1, 0, 0) against a wall with normal (-1, 0, 0) gives -1 and counts; along a
        // floor with normal (0, 1, 0) it gives 0 and is passed over.
        if (normal.dot(m_convexToWorld - m_convexFromWorld) >= 0) return m_closestHitFraction;
        hit = collider;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    LayerMask mask;
    ColliderRecord* hit = nullptr;
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::sweepCapsuleStatic(const glm::vec3& from, float radius, float height,
                                                           const glm::vec3& motion, LayerMask mask) const {
    const float length = glm::length(motion);
    // Written as negated comparisons so that NaN is turned away too.
    if (!(length > 1e-6f) || !(radius > 0.0f)) return std::nullopt;
    // `height` includes both caps, while Bullet wants the part between them: 1.8 with radius 0.3
    // leaves 1.2. A height under two radii becomes a sphere.
    const float cylinder = std::max(height - 2.0f * radius, 0.0f);
    btCapsuleShape capsule(radius, cylinder);
    const btVector3 start = toBt(from);
    const btVector3 end = toBt(from + motion);
    StaticSweep sweep(start, end, mask);
    const btTransform fromPose(btQuaternion::getIdentity(), start);
    const btTransform toPose(btQuaternion::getIdentity(), end);
    impl_->dynamics.convexSweepTest(&capsule, fromPose, toPose, sweep, 0.0f);
    if (sweep.hit == nullptr) return std::nullopt;
    RaycastHit hit;
    // The fraction runs from 0 to 1 over the whole motion, so 0.25 of a 4 m sweep is 1 m.
    hit.distance = sweep.m_closestHitFraction * length;
    hit.point = toGlm(sweep.m_hitPointWorld);
    const btVector3 normal = sweep.m_hitNormalWorld;
    // A zero normal cannot be normalized, so straight up stands in for it.
    hit.normal = toGlm(normal.length2() > 0 ? normal.normalized() : btVector3(0, 1, 0));
    hit.collider = Handle<Collider>(sweep.hit->component);
    hit.object = ObjectHandle(sweep.hit->component->gameObject());
    return hit;
}

}  // namespace engine
