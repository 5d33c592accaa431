// The ray cast for callers that look only for moving things (a rider watching the road ahead
// for traffic): the first hit along a ray when it is on a rigid body. A scene holds a few
// bodies and many static pieces (a long road's), so the bodies are tested one by one, by their
// broadphase bounds and then their shapes, and the static colliders are walked only up to the
// nearest body hit, to tell whether one of them stands in front of it.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

using physics::BodyRecord;
using physics::ColliderRecord;
using physics::CollisionOwner;
using physics::toBt;
using physics::toGlm;

namespace {

// The nearest hit on the shapes it is handed: a body's one shape, or the compound child
// `child` of a body.
struct NearestBodyHit final : btCollisionWorld::RayResultCallback {
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        if (result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        ColliderRecord* collider = physics::colliderOf(result.m_collisionObject, child);
        if (collider == nullptr) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        hit = collider;
        normal = normalInWorldSpace ? result.m_hitNormalLocal
                                    : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        return result.m_hitFraction;
    }

    int child = -1;
    ColliderRecord* hit = nullptr;
    btVector3 normal{0, 1, 0};
};

// Whether a solid static collider lies on the ray; bodies and triggers are passed over.
struct StaticInTheWay final : btCollisionWorld::RayResultCallback {
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (blocked) return false;
        const CollisionOwner* owner = physics::ownerOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return owner != nullptr && owner->detects && !owner->trigger && owner->body == nullptr;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool) override {
        blocked = true;
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        return result.m_hitFraction;
    }

    bool blocked = false;
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycastBody(const glm::vec3& origin, const glm::vec3& direction,
                                                    float maxDistance, const RigidBody* ignore) const {
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) return std::nullopt;
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + direction / length * maxDistance);
    // The bodies' bounds against the ray as Bullet's ray test puts it to the broadphase, then
    // the shapes of those it passes (a compound's children by their own bounds first: Bullet
    // would cast at every child), with the ray cast's own exact test.
    const btVector3 way = (to - from).normalized();
    btVector3 inverse;
    for (int axis = 0; axis < 3; ++axis) inverse[axis] = way[axis] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / way[axis];
    unsigned int signs[3] = {inverse[0] < 0, inverse[1] < 0, inverse[2] < 0};
    const btScalar reach = way.dot(to - from);
    const auto crosses = [&](const btVector3& low, const btVector3& high) {
        btVector3 bounds[2] = {low, high};
        btScalar near = 1;
        return btRayAabb2(from, inverse, signs, bounds, near, 0, reach);
    };
    const btTransform fromPose(btQuaternion::getIdentity(), from);
    const btTransform toPose(btQuaternion::getIdentity(), to);
    NearestBodyHit nearest;
    nearest.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    for (const auto& entry : impl_->bodies) {
        const BodyRecord& body = *entry;
        if (!body.inWorld || !body.owner.detects || body.component == ignore) continue;
        const auto* proxy = static_cast<const btDbvtProxy*>(body.native->getBroadphaseHandle());
        if (proxy == nullptr || proxy->leaf == nullptr || !crosses(proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs())) {
            continue;
        }
        btRigidBody& native = *body.native;
        if (body.compound == nullptr) {
            nearest.child = -1;
            btCollisionWorld::rayTestSingle(fromPose, toPose, &native, native.getCollisionShape(),
                                            native.getWorldTransform(), nearest);
            continue;
        }
        for (int child = 0; child < body.partCount(); ++child) {
            const btTransform pose = body.partPose(child);
            const btCollisionShape& shape = body.partShape(child);
            btVector3 low;
            btVector3 high;
            shape.getAabb(pose, low, high);
            if (!crosses(low, high)) continue;
            const btCollisionObjectWrapper part(nullptr, &shape, &native, pose, -1, child);
            nearest.child = child;
            btCollisionWorld::rayTestSingleInternal(fromPose, toPose, &part, nearest);
        }
    }
    if (nearest.hit == nullptr) return std::nullopt;

    // A static collider nearer than the body hides it, as it would end the ray cast there.
    const btVector3 point = from.lerp(to, nearest.m_closestHitFraction);
    StaticInTheWay wall;
    impl_->dynamics.rayTest(from, point, wall);
    if (wall.blocked) return std::nullopt;

    RaycastHit hit;
    hit.point = toGlm(point);
    hit.normal = toGlm(nearest.normal.length2() > 0 ? nearest.normal.normalized() : btVector3(0, 1, 0));
    hit.distance = nearest.m_closestHitFraction * maxDistance;
    hit.collider = Handle<Collider>(nearest.hit->component);
    hit.object = ObjectHandle(nearest.hit->component->gameObject());
    if (nearest.hit->body != nullptr) hit.body = Handle<RigidBody>(nearest.hit->body->component);
    return hit;
}

}  // namespace engine
