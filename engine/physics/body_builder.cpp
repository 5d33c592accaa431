// Building the simulation from the components: settling colliders that changed (static, part
// of a body, or out), rebuilding rigid bodies (compound shape, mass properties, flags, their
// triggers) and placing static colliders. Runs at the start of a fixed step, and only for
// what was marked dirty, so a steady step does none of it.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/shape_geometry.h"

namespace engine {

namespace {
// Below these for two seconds a dynamic body falls asleep (m/s, rad/s).
constexpr btScalar kSleepLinearSpeed = 0.02f;
constexpr btScalar kSleepAngularSpeed = 0.02f;
}  // namespace

using physics::BodyRecord;
using physics::ColliderRecord;
using physics::toBt;
using physics::toGlm;

namespace {

// A dynamic body lighter than this (kg) is given this mass: Bullet takes 0 for static.
constexpr float kLightestBody = 1e-7f;
// The inertia per kilogram of a body with no solid collider: a 0.5 m solid sphere's.
constexpr float kShapelessInertiaPerKg = 0.1f;
// Below these a single collider counts as sitting at the centre of mass on the principal axes
// (m, and 1 − |cos(half the angle)|).
constexpr float kSameSpot = 1e-6f;
constexpr float kSameTurn = 1e-7f;
// Settling rounds before giving up on a loop of changes (each round settles what the last
// round marked).
constexpr int kSettleRounds = 8;

// The world pose of a collider's shape: its object's pose moved by `center` (scaled).
void colliderWorldPose(const Collider& collider, glm::vec3& position, glm::quat& rotation) {
    const Transform& t = collider.transform();
    rotation = t.rotation();
    position = t.position() + rotation * (t.lossyScale() * collider.center);
}

bool isLive(const Collider& collider) { return collider.isActiveAndEnabled() && !collider.destroyed(); }

void removeFrom(std::vector<ColliderRecord*>& list, const ColliderRecord* collider) {
    for (ColliderRecord*& entry : list) {
        if (entry == collider) entry = nullptr;
    }
}

}  // namespace

void PhysicsWorld::Impl::settleChanges() {
    for (int round = 0; round < kSettleRounds; ++round) {
        if (dirtyColliders.empty() && dirtyBodies.empty()) return;
        settlingColliders.clear();
        settlingColliders.swap(dirtyColliders);
        for (std::size_t i = 0; i < settlingColliders.size(); ++i) {
            ColliderRecord* collider = settlingColliders[i];
            collider->dirty = false;
            settleCollider(*collider);
        }
        settlingColliders.clear();
        settlingBodies.clear();
        settlingBodies.swap(dirtyBodies);
        std::sort(settlingBodies.begin(), settlingBodies.end(), [](const BodyRecord* a, const BodyRecord* b) {
            return a->component->serial() < b->component->serial();
        });
        for (std::size_t i = 0; i < settlingBodies.size(); ++i) {
            BodyRecord* body = settlingBodies[i];
            body->dirty = false;
            rebuildBody(*body);
        }
        settlingBodies.clear();
    }
    if (!dirtyColliders.empty() || !dirtyBodies.empty()) {
        logWarning("physics: changes still pending after ", kSettleRounds, " rounds; the rest waits a step");
    }
}

void PhysicsWorld::Impl::settleCollider(ColliderRecord& collider) {
    Collider& component = *collider.component;
    detachFromBody(collider);  // its old body rebuilds without it, or with it again below
    if (RigidBody* body = component.attachedRigidBody()) {
        // The body gathers its colliders itself (and keeps them out while it is disabled).
        removeOwnObject(collider);
        markDirty(bodyRecord(*body));
        return;
    }
    removeOwnObject(collider);
    if (isLive(component)) buildStatic(collider);
}

void PhysicsWorld::Impl::detachFromBody(ColliderRecord& collider) {
    BodyRecord* body = collider.body;
    if (body == nullptr) return;
    removeFrom(body->solidChildren, &collider);
    const bool wasTrigger = std::find(body->triggers.begin(), body->triggers.end(), &collider) != body->triggers.end();
    removeFrom(body->triggers, &collider);
    if (wasTrigger) removeOwnObject(collider);
    collider.body = nullptr;
    collider.childIndex = -1;
    markDirty(*body);
}

void PhysicsWorld::Impl::removeOwnObject(ColliderRecord& collider) {
    if (collider.object != nullptr) {
        if (collider.object->getBroadphaseHandle() != nullptr) {
            if (collider.broadphaseOnly) {
                removeFromBroadphaseOnly(*collider.object);
            } else {
                dynamics.removeCollisionObject(collider.object.get());
            }
        }
        collider.broadphaseOnly = false;
        collider.object.reset();
        std::erase(staticColliders, &collider);
    }
    collider.shape.reset();
    collider.edgeInfo.reset();
}

void PhysicsWorld::Impl::buildStatic(ColliderRecord& collider) {
    Collider& component = *collider.component;
    collider.material = component.material;
    collider.trigger = component.isTrigger;
    collider.shape.reset(component.createShape(component.transform().lossyScale()));
    if (collider.shape == nullptr) return;
    if (auto* mesh = dynamic_cast<btBvhTriangleMeshShape*>(collider.shape.get())) {
        collider.edgeInfo = std::make_unique<btTriangleInfoMap>();
        btGenerateInternalEdgeInfo(mesh, collider.edgeInfo.get());
    }
    glm::vec3 position;
    glm::quat rotation;
    colliderWorldPose(component, position, rotation);
    collider.object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *collider.object;
    object.setCollisionShape(collider.shape.get());
    object.setWorldTransform(toBt(position, rotation));
    object.setInterpolationWorldTransform(object.getWorldTransform());
    int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (collider.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    object.setFriction(collider.material.friction);
    object.setRollingFriction(collider.material.rollingFriction);
    object.setRestitution(collider.material.bounciness);
    // Static objects stay asleep: a pair needs one awake side, and bodies never sleep.
    object.setActivationState(ISLAND_SLEEPING);
    collider.owner = {nullptr, &collider, false, collider.trigger, true};
    object.setUserPointer(&collider.owner);
    addToBroadphaseOnly(object, collider.trigger ? btBroadphaseProxy::SensorTrigger : btBroadphaseProxy::StaticFilter,
                        btBroadphaseProxy::AllFilter);
    collider.broadphaseOnly = true;
    collider.placedPosition = component.transform().position();
    collider.placedRotation = component.transform().rotation();
    staticColliders.push_back(&collider);
}

// A static collider's object goes into Bullet's broadphase as Bullet's own addCollisionObject
// puts it there, but not into Bullet's list of collision objects: every tick walks that list
// several times (bounds, kinematic states, islands, activation) only to pass the static ones
// by, and a long road is hundreds of them. Nothing needs it there: pairs and rays reach the
// object through the broadphase, the solver takes it as the fixed body, and a static collider
// that game code moves has its bounds set where it is placed (pushGamePoses).
void PhysicsWorld::Impl::addToBroadphaseOnly(btCollisionObject& object, int group, int mask) {
    btVector3 low;
    btVector3 high;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
    object.setBroadphaseHandle(broadphase.createProxy(low, high, object.getCollisionShape()->getShapeType(), &object, group,
                                                      mask, &dispatcher));
}

void PhysicsWorld::Impl::removeFromBroadphaseOnly(btCollisionObject& object) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
    broadphase.destroyProxy(proxy, &dispatcher);
    object.setBroadphaseHandle(nullptr);
}

void PhysicsWorld::Impl::tearDownBody(BodyRecord& body) {
    if (body.inWorld) dynamics.removeRigidBody(body.native.get());
    body.inWorld = false;
    for (ColliderRecord* trigger : body.triggers) {
        if (trigger == nullptr || trigger->body != &body) continue;
        removeOwnObject(*trigger);
        trigger->body = nullptr;
    }
    for (ColliderRecord* child : body.solidChildren) {
        if (child == nullptr || child->body != &body) continue;
        child->body = nullptr;
        child->childIndex = -1;
    }
    body.triggers.clear();
    body.solidChildren.clear();
    body.native->setCollisionShape(&emptyShape);
    body.compound.reset();
    body.childShapes.clear();
    body.moving = false;
    body.dormant = false;
}

namespace {

// A collider of a body being rebuilt: its shape, posed relative to the centre of mass in the
// object's axes.
struct BodyPart {
    ColliderRecord* record;
    std::unique_ptr<btCollisionShape> shape;
    glm::vec3 position;
    glm::quat rotation;
};

// The live colliders under the body that belong to it, split into solids and triggers (mesh
// colliders are for static colliders: warned once and left out).
void gatherParts(PhysicsWorld::Impl& impl, BodyRecord& body, const glm::vec3& objectPosition,
                 const glm::quat& toObject, std::vector<BodyPart>& solids, std::vector<BodyPart>& triggers) {
    RigidBody& component = *body.component;
    for (Collider* collider : component.gameObject().getComponentsInChildren<Collider>()) {
        if (!isLive(*collider) || collider->attachedRigidBody() != &component) continue;
        ColliderRecord& record = impl.colliderRecord(*collider);
        if (record.body != nullptr && record.body != &body) impl.detachFromBody(record);
        impl.removeOwnObject(record);  // no longer static
        if (dynamic_cast<MeshCollider*>(collider) != nullptr) {
            if (!record.warnedMesh) {
                logWarning("mesh collider '", collider->gameObject().name(), "' under rigid body '",
                           component.gameObject().name(), "' is ignored: meshes are for static colliders");
            }
            record.warnedMesh = true;
            continue;
        }
        std::unique_ptr<btCollisionShape> shape(collider->createShape(collider->transform().lossyScale()));
        if (shape == nullptr) continue;
        record.body = &body;
        record.material = collider->material;
        record.trigger = collider->isTrigger;
        glm::vec3 position;
        glm::quat rotation;
        colliderWorldPose(*collider, position, rotation);
        BodyPart part{&record, std::move(shape), toObject * (position - objectPosition) - body.comOffset,
                      glm::normalize(toObject * rotation)};
        (record.trigger ? triggers : solids).push_back(std::move(part));
    }
}

// Mass properties: the mass shared by volume, the inertia tensor about the centre of mass in
// the object's axes, then its principal axes (into `body.principal` and `body.inertiaPerKg`).
void findMassProperties(BodyRecord& body, const std::vector<BodyPart>& solids) {
    glm::mat3 tensor(0.0f);
    float totalVolume = 0.0f;
    for (const BodyPart& part : solids) totalVolume += physics::massOf(*part.shape).volume;
    for (const BodyPart& part : solids) {
        const physics::ShapeMass shapeMass = physics::massOf(*part.shape);
        const float share = totalVolume > 0.0f ? shapeMass.volume / totalVolume : 1.0f / static_cast<float>(solids.size());
        const glm::mat3 turn = glm::mat3_cast(part.rotation);
        const glm::mat3 own = turn * glm::mat3(glm::vec3(shapeMass.inertiaPerKg.x, 0, 0),
                                               glm::vec3(0, shapeMass.inertiaPerKg.y, 0),
                                               glm::vec3(0, 0, shapeMass.inertiaPerKg.z)) *
                              glm::transpose(turn);
        const glm::vec3 d = part.position;
        const glm::mat3 shifted = glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d);
        tensor += share * (own + shifted);
    }
    if (solids.empty()) tensor = glm::mat3(kShapelessInertiaPerKg);
    btMatrix3x3 diagonal(tensor[0][0], tensor[1][0], tensor[2][0], tensor[0][1], tensor[1][1], tensor[2][1],
                         tensor[0][2], tensor[1][2], tensor[2][2]);
    btMatrix3x3 axes;
    diagonal.diagonalize(axes, btScalar(1e-6), 24);
    btQuaternion principal;
    axes.getRotation(principal);
    body.principal = glm::normalize(toGlm(principal));
    body.inertiaPerKg = glm::max(glm::vec3(diagonal[0][0], diagonal[1][1], diagonal[2][2]), glm::vec3(1e-9f));
}

// The body's collision shape: its one solid's own shape when that sits on the centre of mass
// in the principal axes, else a compound of them. True for the one-shape body.
bool buildBodyShape(BodyRecord& body, std::vector<BodyPart>& solids, const glm::quat& toPrincipal) {
    const bool alone = solids.size() == 1 && glm::length(solids.front().position) < kSameSpot &&
                       std::abs(std::abs(glm::dot(toPrincipal * solids.front().rotation, glm::quat(1, 0, 0, 0))) - 1.0f) < kSameTurn;
    if (solids.empty()) return alone;
    if (!alone) body.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(solids.size()));
    for (BodyPart& part : solids) {
        part.record->childIndex = static_cast<int>(body.childShapes.size());
        if (!alone) {
            body.compound->addChildShape(toBt(toPrincipal * part.position, toPrincipal * part.rotation), part.shape.get());
        }
        body.solidChildren.push_back(part.record);
        body.childShapes.push_back(std::move(part.shape));
    }
    body.native->setCollisionShape(alone ? body.childShapes.front().get() : body.compound.get());
    return alone;
}

// Where it is and how it moves: the motion carries over to the new centre of mass.
btTransform placeKeepingMotion(BodyRecord& body, const glm::vec3& objectPosition, const glm::quat& objectRotation,
                               bool wasPlaced, const btVector3& oldCentre) {
    btRigidBody& native = *body.native;
    const btTransform placed = body.bodyFrame(objectPosition, objectRotation);
    const btVector3 linear = native.getLinearVelocity();
    const btVector3 angular = native.getAngularVelocity();
    native.setCenterOfMassTransform(placed);
    body.frameWritten = false;  // the centre of mass may have moved: the pose is written anew
    if (body.dynamic && wasPlaced) {
        native.setLinearVelocity(linear + angular.cross(placed.getOrigin() - oldCentre));
    } else if (!body.dynamic) {
        native.setLinearVelocity(btVector3(0, 0, 0));
        native.setAngularVelocity(btVector3(0, 0, 0));
    }
    return placed;
}

// Into the world: its owner for contacts and rays, its settings, and sleeping for a dynamic body.
void addBuiltBody(PhysicsWorld::Impl& impl, BodyRecord& body, bool alone, bool hasSolids) {
    btRigidBody& native = *body.native;
    // A body of one shape is that one collider; a compound names its collider by child index.
    body.owner = {&body, alone ? body.solidChildren.front() : nullptr, body.dynamic, false,
                  body.component->detectCollisions() && hasSolids};
    impl.applyBodySettings(body);
    impl.dynamics.addRigidBody(&native, body.dynamic ? btBroadphaseProxy::DefaultFilter : btBroadphaseProxy::KinematicFilter,
                          btBroadphaseProxy::AllFilter);
    body.inWorld = true;
    impl.applyBodySettings(body);  // again: adding sets the world's gravity on it
    if (body.dynamic) {
        // A dynamic body at rest for two seconds sleeps, so a resting crate costs nothing
        // until something touches or pushes it (every force, impulse, velocity and teleport
        // wakes it). A body under wheels never sleeps: they push it every tick.
        native.setSleepingThresholds(kSleepLinearSpeed, kSleepAngularSpeed);
        native.forceActivationState(ACTIVE_TAG);
        native.activate(true);
    } else {
        native.forceActivationState(DISABLE_DEACTIVATION);
    }
}

// The body's triggers: collision objects of their own that ride it.
void addBodyTriggers(PhysicsWorld::Impl& impl, BodyRecord& body, std::vector<BodyPart>& triggers,
                     const btTransform& placed, const glm::quat& toPrincipal) {
    for (BodyPart& part : triggers) {
        ColliderRecord& record = *part.record;
        record.shape = std::move(part.shape);
        record.offsetInBody = toBt(toPrincipal * part.position, toPrincipal * part.rotation);
        record.object = std::make_unique<btCollisionObject>();
        btCollisionObject& object = *record.object;
        object.setCollisionShape(record.shape.get());
        object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                 btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        object.forceActivationState(DISABLE_DEACTIVATION);
        record.owner = {&body, &record, body.dynamic, true, body.component->detectCollisions()};
        object.setUserPointer(&record.owner);
        object.setWorldTransform(placed * record.offsetInBody);
        object.setInterpolationWorldTransform(object.getWorldTransform());
        impl.dynamics.addCollisionObject(&object, btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
        body.triggers.push_back(&record);
    }
}

}  // namespace

// In order: tear the old body down; gather its colliders; its mass properties; its shape;
// its place and motion; into the world (with sleeping for dynamic bodies); its triggers;
// the poses it was built from.
void PhysicsWorld::Impl::rebuildBody(BodyRecord& body) {
    RigidBody& component = *body.component;
    btRigidBody& native = *body.native;
    const bool wasPlaced = body.inWorld;
    const btVector3 oldCentre = native.getWorldTransform().getOrigin();
    tearDownBody(body);
    if (!component.isActiveAndEnabled() || component.destroyed()) return;

    const Transform& frame = component.transform();
    const glm::vec3 objectPosition = frame.position();
    const glm::quat objectRotation = frame.rotation();
    const glm::quat toObject = glm::inverse(objectRotation);
    body.comOffset = frame.lossyScale() * component.centerOfMass();
    body.dynamic = !component.isKinematic();

    std::vector<BodyPart> solids;
    std::vector<BodyPart> triggers;
    gatherParts(*this, body, objectPosition, toObject, solids, triggers);
    findMassProperties(body, solids);
    const glm::quat toPrincipal = glm::inverse(body.principal);
    const bool alone = buildBodyShape(body, solids, toPrincipal);
    const btTransform placed = placeKeepingMotion(body, objectPosition, objectRotation, wasPlaced, oldCentre);
    addBuiltBody(*this, body, alone, !solids.empty());
    addBodyTriggers(*this, body, triggers, placed, toPrincipal);

    body.writtenPosition = objectPosition;
    body.writtenRotation = objectRotation;
    body.movePositionAsked = false;
    body.moveRotationAsked = false;
    body.dormant = false;
    if (!component.detectCollisions()) applyDetection(body);
}


void PhysicsWorld::Impl::applyDetection(BodyRecord& body) {
    RigidBody& component = *body.component;
    btRigidBody& native = *body.native;
    const bool detect = component.detectCollisions();
    body.owner.detects = detect && !body.solidChildren.empty();
    for (ColliderRecord* trigger : body.triggers) {
        if (trigger != nullptr) trigger->owner.detects = detect;
    }
    btOverlappingPairCache& pairs = *dynamics.getPairCache();
    if (!detect) {
        // Out of every pair now (their manifolds go back to the pool; the contact tracker
        // hears the exits at the next step); the filter keeps new ones from forming.
        if (native.getBroadphaseHandle() != nullptr) {
            pairs.removeOverlappingPairsContainingProxy(native.getBroadphaseHandle(), &dispatcher);
        }
        for (ColliderRecord* trigger : body.triggers) {
            if (trigger != nullptr && trigger->object != nullptr && trigger->object->getBroadphaseHandle() != nullptr) {
                pairs.removeOverlappingPairsContainingProxy(trigger->object->getBroadphaseHandle(), &dispatcher);
            }
        }
    }
    const bool dormant = body.dynamic && !detect;
    if (dormant == body.dormant) return;
    body.dormant = dormant;
    if (dormant) {
        native.forceActivationState(DISABLE_SIMULATION);
    } else {
        // Back where it has got to: the broadphase finds its pairs from its pose now.
        native.forceActivationState(ACTIVE_TAG);
        native.activate(true);
        dynamics.updateSingleAabb(&native);
    }
}

void PhysicsWorld::Impl::applyBodySettings(BodyRecord& body) {
    RigidBody& component = *body.component;
    btRigidBody& native = *body.native;
    int flags = native.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                               btCollisionObject::CF_STATIC_OBJECT |
                                               btCollisionObject::CF_NO_CONTACT_RESPONSE);
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (body.solidChildren.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (body.dynamic) {
        const float mass = std::max(component.mass(), kLightestBody);
        native.setMassProps(mass, toBt(body.inertiaPerKg * mass));
    } else {
        native.setMassProps(0.0f, btVector3(0, 0, 0));
        // Bullet marks a massless body static; a kinematic one must stay in its moving list.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    native.setCollisionFlags(flags);
    native.updateInertiaTensor();

    const glm::bvec3 frozenTurn = component.frozenRotation();
    const glm::bvec3 frozenMove = component.frozenPosition();
    native.setAngularFactor(btVector3(frozenTurn.x ? 0 : 1, frozenTurn.y ? 0 : 1, frozenTurn.z ? 0 : 1));
    native.setLinearFactor(btVector3(frozenMove.x ? 0 : 1, frozenMove.y ? 0 : 1, frozenMove.z ? 0 : 1));

    if (component.useGravity() && body.dynamic) {
        native.setFlags(native.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        native.setGravity(toBt(owner.settings_.gravity));
    } else {
        native.setFlags(native.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        native.setGravity(btVector3(0, 0, 0));
    }

    // Continuous collision: a sphere inside the thinnest part sweeps the motion of a tick
    // longer than its radius.
    float sweep = 0.0f;
    if (component.collisionDetection() == CollisionDetection::Continuous && !body.childShapes.empty()) {
        btVector3 low;
        btVector3 high;
        native.getCollisionShape()->getAabb(btTransform::getIdentity(), low, high);
        const btVector3 extent = high - low;
        sweep = 0.5f * std::min(extent.x(), std::min(extent.y(), extent.z()));
    }
    native.setCcdMotionThreshold(sweep);
    native.setCcdSweptSphereRadius(sweep);

    // The body's own material stands for it where no collider pair is known (the first solid
    // collider's); contact points use each collider's own (material_combine.cpp).
    const PhysicsMaterial material = body.solidChildren.empty() || body.solidChildren.front() == nullptr
                                         ? PhysicsMaterial{}
                                         : body.solidChildren.front()->material;
    native.setFriction(material.friction);
    native.setRollingFriction(material.rollingFriction);
    native.setRestitution(material.bounciness);
    native.setDamping(0.0f, 0.0f);  // drag is ours, applied per tick
}

void PhysicsWorld::Impl::placeTriggers(BodyRecord& body) {
    const btTransform& frame = body.native->getWorldTransform();
    for (ColliderRecord* trigger : body.triggers) {
        if (trigger != nullptr && trigger->object != nullptr) trigger->object->setWorldTransform(frame * trigger->offsetInBody);
    }
}

}  // namespace engine
