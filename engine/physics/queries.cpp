// Queries on the physics world as of the last step: the ray cast and the sphere overlap.
// Neither allocates: the ray walks Bullet's broadphase with a stack-held callback, and the
// overlap tests each collider against a probe sphere with Bullet's pooled algorithms.
#include <algorithm>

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

// Turns the collider's layer into a single bit and tests it against the mask, so a mask of 0 lets
// nothing through.
bool layerAllowed(const ColliderRecord& collider, LayerMask mask) {
    return (layerBit(collider.component->gameObject().layer()) & mask) != 0;
}

// The closest hit along the ray that passes the layer, trigger and ignore filters.
struct FilteredRay final : btCollisionWorld::RayResultCallback {
    FilteredRay(LayerMask layers, bool withTriggers, const RigidBody* skipped)
        : mask(layers), includeTriggers(withTriggers), ignore(skipped) {}

    // Bullet asks this once per broadphase proxy, before any shape is tested. Only filters that
    // hold for the whole object belong here. The layer is checked in addSingleResult instead,
    // because a compound's children are separate colliders and the one that was hit is not known
    // yet.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const CollisionOwner* owner = physics::ownerOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (owner == nullptr || !owner->detects) return false;
        if (owner->trigger && !includeTriggers) return false;
        // An owner without a body can never match the ignored one, so it stays in the test
        // whatever the caller passes.
        return ignore == nullptr || owner->body == nullptr || owner->body->component != ignore;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // Hits arrive in no order of distance. The fraction runs from 0 at the start to 1 at the
        // end and the closest one starts at 1, so a hit at exactly the full length is dropped.
        if (result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        // A compound reports its child in the triangle index; meshes are one collider.
        const int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRecord* collider = physics::colliderOf(result.m_collisionObject, child);
        // A filtered hit must return the old fraction unchanged, since Bullet may clip the rest of
        // the ray to the returned value. With the closest at 0.6, a hit rejected at 0.3 returns
        // 0.6, and a collider at 0.5 can still win.
        if (collider == nullptr || !layerAllowed(*collider, mask)) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        hit = collider;
        // Bullet may give the normal in the object's frame. It is a direction, so it needs the
        // object's rotation but not its position.
        normal = normalInWorldSpace ? result.m_hitNormalLocal
                                    : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        return result.m_hitFraction;
    }

    LayerMask mask;
    bool includeTriggers;
    const RigidBody* ignore;
    // Stays null until a hit passes every filter; raycast takes that as a miss.
    ColliderRecord* hit = nullptr;
    btVector3 normal{0, 1, 0};
};

// Touching counts as overlapping.
struct OverlapResult final : btManifoldResult {
    OverlapResult(const btCollisionObjectWrapper* probe, const btCollisionObjectWrapper* other)
        : btManifoldResult(probe, other) {}
    // The narrow phase reports its points here instead of into a manifold. The value is a signed
    // distance, negative when the shapes penetrate and 0 when they touch. Several points may come
    // for one pair, and the flag is only ever raised.
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        if (depth <= 0) overlaps = true;
    }
    bool overlaps = false;
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                LayerMask mask, bool includeTriggers, const RigidBody* ignore) const {
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN is refused too, along with a zero direction,
    // which could not be normalised below.
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) return std::nullopt;
    // Only the heading of the direction counts: (0, 0, 2) with a distance of 10 ends 10 m along z,
    // not 20.
    const glm::vec3 end = origin + direction / length * maxDistance;
    FilteredRay ray(mask, includeTriggers, ignore);
    // The GJK ray test is exact on boxes; the default sub-simplex cast strays by centimetres
    // on large ones (a floor), which a wheel's suspension turns into a jolt.
    ray.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(end);
    impl_->dynamics.rayTest(from, to, ray);
    if (ray.hit == nullptr) return std::nullopt;
    RaycastHit hit;
    hit.point = toGlm(from.lerp(to, ray.m_closestHitFraction));
    // A zero normal cannot be normalised, so it falls back to straight up.
    hit.normal = toGlm(ray.normal.length2() > 0 ? ray.normal.normalized() : btVector3(0, 1, 0));
    // The ray is exactly maxDistance long, so the fraction scales straight to metres: 0.25 of a 20
    // m ray is 5 m.
    hit.distance = ray.m_closestHitFraction * maxDistance;
    hit.collider = Handle<Collider>(ray.hit->component);
    hit.object = ObjectHandle(ray.hit->component->gameObject());
    if (ray.hit->body != nullptr) hit.body = Handle<RigidBody>(ray.hit->body->component);
    return hit;
}

// Fills the caller's vector, whose old contents are dropped. The probe shape and object belong to
// the world and are rewritten by each call, so two calls must not run at the same time, although
// the method is const.
void PhysicsWorld::overlapSphere(const glm::vec3& center, float radius, std::vector<Handle<Collider>>& out,
                                 LayerMask mask, bool includeTriggers) const {
    out.clear();
    Impl& impl = *impl_;
    // The floor keeps the probe a real sphere when the radius is 0.
    impl.probeShape.setUnscaledRadius(std::max(radius, 1e-4f));
    const btTransform probePose(btQuaternion::getIdentity(), toBt(center));
    impl.probeObject.setWorldTransform(probePose);
    const btVector3 reach(radius, radius, radius);
    const btVector3 probeLow = toBt(center) - reach;
    const btVector3 probeHigh = toBt(center) + reach;
    const btCollisionObjectWrapper probe(nullptr, &impl.probeShape, &impl.probeObject, probePose, -1, -1);

    // Tests one shape at one pose against the probe: bounding boxes first, then Bullet's algorithm
    // for the pair of shapes. The child is the index within a compound, or -1 for a collider with
    // its own object.
    auto test = [&](const btCollisionObject& object, const btCollisionShape& shape, const btTransform& pose, int child) {
        btVector3 low;
        btVector3 high;
        shape.getAabb(pose, low, high);
        if (!TestAabbAgainstAabb2(low, high, probeLow, probeHigh)) return false;
        const btCollisionObjectWrapper other(nullptr, &shape, &object, pose, -1, child);
        btCollisionAlgorithm* algorithm = impl.dispatcher.findAlgorithm(&probe, &other, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
        // No algorithm for this pair of shapes counts as no overlap.
        if (algorithm == nullptr) return false;
        OverlapResult result(&probe, &other);
        algorithm->processCollision(&probe, &other, impl.dynamics.getDispatchInfo(), &result);
        // The algorithm was built in the dispatcher's memory, so it is destroyed by hand and its
        // block handed back afterwards. Using delete would free memory that the dispatcher
        // manages.
        algorithm->~btCollisionAlgorithm();
        impl.dispatcher.freeCollisionAlgorithm(algorithm);
        return result.overlaps;
    };

    for (const auto& entry : impl.colliders) {  // by collider serial
        const ColliderRecord& collider = *entry;
        // A compound's part answers to its body's owner; anything else to its own.
        const bool part = collider.object == nullptr && collider.body != nullptr;
        const CollisionOwner& owner = part ? collider.body->owner : collider.owner;
        if (!owner.detects || (collider.trigger && !includeTriggers) || !layerAllowed(collider, mask)) continue;
        bool overlaps = false;
        // An object has a broadphase handle only while it is in Bullet's world, so colliders taken
        // out of it are skipped.
        if (collider.object != nullptr && collider.object->getBroadphaseHandle() != nullptr) {
            overlaps = test(*collider.object, *collider.shape, collider.object->getWorldTransform(), -1);
        } else if (collider.body != nullptr && collider.body->inWorld && collider.childIndex >= 0) {
            // A part has no object of its own, so its shape and pose come from the body; it counts
            // only while that body is in the world.
            const BodyRecord& body = *collider.body;
            overlaps = test(*body.native, body.partShape(collider.childIndex), body.partPose(collider.childIndex),
                            collider.childIndex);
        }
        if (overlaps) out.emplace_back(collider.component);
    }
}

}  // namespace engine
