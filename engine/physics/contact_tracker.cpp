// The contact tracker: samples manifolds per tick, keeps the pairs of the step, delivers
// exit/enter/stay. The order and the rules are in contact_tracker.h and physics_world.h.
#include "engine/physics/contact_tracker.h"

#include <algorithm>
#include <tuple>

#include "engine/core/world.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world_impl.h"

namespace engine::physics {

namespace {

// The collider's velocity at `point` as the tick began (before its contacts were solved).
glm::vec3 velocityOf(const ColliderRecord* collider, const glm::vec3& point) {
    // Without a simulated body the collider counts as standing still.
    if (collider == nullptr || collider->body == nullptr || !collider->body->inWorld) return glm::vec3(0.0f);
    const BodyRecord& body = *collider->body;
    const glm::vec3 arm = point - toGlm(body.native->getCenterOfMassPosition());
    // Velocity of a point on a turning body: the linear part plus spin cross arm. A spin of (0, 2,
    // 0) with an arm of (1, 0, 0) adds (0, 0, -2).
    return body.linearBeforeTick + glm::cross(body.angularBeforeTick, arm);
}

// Whether a component of the collider's object, or of its rigid body's object, has a contact or
// trigger hook: the objects the events go to (deliverToSide).
bool heard(const ColliderRecord& collider) {
    if (collider.component->gameObject().hearsPhysicsEvents()) return true;
    return collider.body != nullptr && collider.body->component->gameObject().hearsPhysicsEvents();
}

// Whether any collider of the Bullet object may be heard: a manifold where neither object may
// is passed over without looking at its points.
bool mayBeHeardNow(const CollisionOwner& owner) {
    // An owner that names a collider stands for that one alone; otherwise it is a body, whose
    // solid children may each sit on an object of their own with hooks.
    if (owner.collider != nullptr) return heard(*owner.collider);
    if (owner.body == nullptr) return false;
    if (owner.body->component->gameObject().hearsPhysicsEvents()) return true;
    return std::any_of(owner.body->solidChildren.begin(), owner.body->solidChildren.end(),
                       [](const ColliderRecord* child) { return child != nullptr && heard(*child); });
}

// The answer is kept on the owner and stamped with the step number, so an object in many manifolds
// over several ticks has its components looked through once a step. It relies on beginStep raising
// the number; otherwise an old answer would be reused.
bool mayBeHeard(const btCollisionObject* object, std::uint64_t step) {
    const CollisionOwner* owner = ownerOf(object);
    if (owner == nullptr) return false;
    if (owner->heardInStep != step) {
        owner->heard = mayBeHeardNow(*owner);
        owner->heardInStep = step;
    }
    return owner->heard;
}

// Calls `hook` on every enabled component of the object, each inside the guard.
template <typename Hook>
void deliverToObject(World& world, GameObject& object, const char* name, Hook&& hook) {
    // Index loop: a hook may add components.
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        Component* component = object.components()[i].get();
        // Tested just before each call, not once up front, because a hook that ran earlier in this
        // loop may have disabled or destroyed this component or deactivated the object.
        if (!component->enabled() || component->destroyed() || !object.activeInHierarchy()) continue;
        world.guard(component, name, [&] { hook(*component); });
    }
}

// To the collider's object, then to its rigid body's object when that is another one.
template <typename Hook>
void deliverToSide(World& world, ColliderRecord& side, const char* name, Hook&& hook) {
    GameObject& object = side.component->gameObject();
    deliverToObject(world, object, name, hook);
    if (side.body != nullptr) {
        GameObject& bodyObject = side.body->component->gameObject();
        // Without this test a collider on the body's own object would have each event delivered
        // twice.
        if (&bodyObject != &object) deliverToObject(world, bodyObject, name, hook);
    }
}

}  // namespace

void ContactTracker::sample(btDispatcher& dispatcher, int tick, bool everyPair) {
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
        const int points = manifold.getNumContacts();
        if (points == 0) continue;
        if (!everyPair && !mayBeHeard(manifold.getBody0(), step_) && !mayBeHeard(manifold.getBody1(), step_)) continue;
        // A pair is looked up only among the samples of its own manifold. The same pair in another
        // manifold or tick gets a separate sample, and collectPairs brings them together.
        const std::size_t firstOfManifold = samples_.size();
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& point = manifold.getContactPoint(p);
            // The collider is looked up for each point, since a compound body shares one Bullet
            // object among several colliders and a single manifold can hold points of different
            // pairs.
            ColliderRecord* c0 = colliderOf(manifold.getBody0(), point.m_index0);
            ColliderRecord* c1 = colliderOf(manifold.getBody1(), point.m_index1);
            if (c0 == nullptr || c1 == nullptr || c0 == c1) continue;
            // A pair nobody hears has no events to deliver: not tracking it saves the points,
            // the sort and the diff.
            if (!everyPair && !heard(*c0) && !heard(*c1)) continue;
            const bool trigger = c0->trigger || c1->trigger;
            // Positive distance is a gap: at 0.003 two solid colliders still touch, while a
            // trigger pair does not until the distance is 0 or less.
            if (point.getDistance() > (trigger ? 0.0f : kContactSlop)) continue;

            // Ordering by serial gives a pair the same A and B whichever of them Bullet made body
            // 0. Without it the pair could show up in diff as one exit and one enter while still
            // touching.
            const bool swap = c1->component->serial() < c0->component->serial();
            ColliderRecord* a = swap ? c1 : c0;
            ColliderRecord* b = swap ? c0 : c1;
            Sample* into = nullptr;
            for (std::size_t s = firstOfManifold; s < samples_.size(); ++s) {
                if (samples_[s].a == a && samples_[s].b == b) into = &samples_[s];
            }
            // The first point that counts opens the sample and fixes its relative velocity; later
            // points only add to the list. The pointer holds just for this point, as the next
            // emplace_back may move the samples.
            if (into == nullptr) {
                into = &samples_.emplace_back();
                into->serialA = a->component->serial();
                into->serialB = b->component->serial();
                into->a = a;
                into->b = b;
                into->tick = tick;
                into->trigger = trigger;
                const glm::vec3 at = toGlm(point.getPositionWorldOnB());
                into->velocityBMinusA = velocityOf(b, at) - velocityOf(a, at);
            }
            // A full sample ignores further points; the pair itself is already recorded.
            if (into->pointCount == Contact::kMaxPoints) continue;
            RawPoint& raw = into->points[static_cast<std::size_t>(into->pointCount++)];
            // Bullet's normal points from body 1 towards body 0.
            const glm::vec3 onBody0 = toGlm(point.getPositionWorldOnA());
            const glm::vec3 onBody1 = toGlm(point.getPositionWorldOnB());
            const glm::vec3 towardsBody0 = toGlm(point.m_normalWorldOnB);
            // With serial 9 on body 0 and serial 4 on body 1, A is body 1: its surface point comes
            // from onBody1, and the normal is flipped so that it still runs from B towards A.
            raw.onA = swap ? onBody1 : onBody0;
            raw.onB = swap ? onBody0 : onBody1;
            raw.normalOnB = swap ? -towardsBody0 : towardsBody0;
            raw.distance = point.getDistance();
            raw.impulse = point.getAppliedImpulse();
        }
    }
}

// Sorting turns each pair into one run with its latest tick at the end, and each run becomes one
// Pair. A pair that touched in tick 0 and had parted by tick 1 still counts for this step, with
// the points of tick 0. The result is in serial order, which diff depends on.
void ContactTracker::collectPairs() {
    std::sort(samples_.begin(), samples_.end(), [](const Sample& x, const Sample& y) {
        return std::tie(x.serialA, x.serialB, x.tick) < std::tie(y.serialA, y.serialB, y.tick);
    });
    current_.clear();
    std::size_t i = 0;
    while (i < samples_.size()) {
        std::size_t end = i;
        while (end < samples_.size() && samples_[end].serialA == samples_[i].serialA &&
               samples_[end].serialB == samples_[i].serialB) {
            ++end;
        }
        // The pair's points are those of the last tick it touched in, from every manifold;
        // its relative velocity is the one it met with, in the first.
        Sample& last = samples_[end - 1];
        last.velocityBMinusA = samples_[i].velocityBMinusA;
        // Walks back only over samples of the same tick. For ticks 0, 1, 1 the third sample takes
        // in the points of the second, up to the maximum, and the first gives only its velocity.
        for (std::size_t s = end - 1; s > i && samples_[s - 1].tick == last.tick; --s) {
            const Sample& more = samples_[s - 1];
            for (int p = 0; p < more.pointCount && last.pointCount < Contact::kMaxPoints; ++p) {
                last.points[static_cast<std::size_t>(last.pointCount++)] = more.points[static_cast<std::size_t>(p)];
            }
        }
        // The pair refers to its merged sample by index, so samples_ must keep its order from here
        // until the events are delivered.
        current_.push_back({last.serialA, last.serialB, last.a, last.b, last.trigger, static_cast<int>(end - 1)});
        i = end;
    }
}

// Walks both sorted lists side by side, always advancing the one with the smaller pair. With
// (1,2), (1,5) before and (1,5), (3,4) now, (1,2) exits, (1,5) stays and (3,4) enters. Pairs are
// compared by serial, not by record address.
void ContactTracker::diff() {
    exited_.clear();
    entered_.clear();
    stayed_.clear();
    auto before = [](const Pair& x, const Pair& y) {
        return std::tie(x.serialA, x.serialB) < std::tie(y.serialA, y.serialB);
    };
    std::size_t p = 0;
    std::size_t c = 0;
    while (p < previous_.size() || c < current_.size()) {
        // The end checks come first, so neither list is read past its last pair once the other
        // still has entries.
        if (c == current_.size() || (p < previous_.size() && before(previous_[p], current_[c]))) {
            exited_.push_back(static_cast<int>(p++));
        } else if (p == previous_.size() || before(current_[c], previous_[p])) {
            entered_.push_back(static_cast<int>(c++));
        } else {
            // A pair that turned from contact to trigger (or back) ends and starts again.
            if (previous_[p].trigger != current_[c].trigger) {
                exited_.push_back(static_cast<int>(p));
                entered_.push_back(static_cast<int>(c));
            } else {
                stayed_.push_back(static_cast<int>(c));
            }
            ++p;
            ++c;
        }
    }
}

// Builds the contact as one side sees it. Points lie on the other collider's surface, the normal
// runs from the other towards this one, and the relative velocity is the other's minus this one's;
// for B the stored values are therefore mirrored.
Contact ContactTracker::makeContact(const Pair& pair, bool forA) const {
    ColliderRecord* self = forA ? pair.a : pair.b;
    ColliderRecord* other = forA ? pair.b : pair.a;
    Contact contact;
    contact.thisCollider = Handle<Collider>(self->component);
    contact.otherCollider = Handle<Collider>(other->component);
    contact.otherObject = ObjectHandle(other->component->gameObject());
    // Left unset when the other collider is static.
    if (other->body != nullptr) contact.otherBody = Handle<RigidBody>(other->body->component);
    if (pair.sample < 0) return contact;  // an exit: no points
    const Sample& sample = samples_[static_cast<std::size_t>(pair.sample)];
    contact.pointCount = sample.pointCount;
    for (int i = 0; i < sample.pointCount; ++i) {
        const RawPoint& raw = sample.points[static_cast<std::size_t>(i)];
        ContactPoint& point = contact.points[static_cast<std::size_t>(i)];
        point.point = forA ? raw.onB : raw.onA;
        point.normal = forA ? raw.normalOnB : -raw.normalOnB;
        point.separation = raw.distance;
        point.impulse = raw.impulse;
    }
    contact.relativeVelocity = forA ? sample.velocityBMinusA : -sample.velocityBMinusA;
    return contact;
}

// Both sides hear of the pair, A's before B's. Trigger hooks get just the other collider, while
// contact hooks get a Contact built separately for each side, as its points and signs differ.
void ContactTracker::deliver(World& world, const Pair& pair, Phase phase) {
    if (pair.trigger) {
        const char* name = phase == Phase::Exit ? "onTriggerExit" : phase == Phase::Enter ? "onTriggerEnter" : "onTriggerStay";
        auto toSide = [&](ColliderRecord& self, ColliderRecord& other) {
            Collider& otherCollider = *other.component;
            deliverToSide(world, self, name, [&](Component& component) {
                if (phase == Phase::Exit) component.onTriggerExit(otherCollider);
                if (phase == Phase::Enter) component.onTriggerEnter(otherCollider);
                if (phase == Phase::Stay) component.onTriggerStay(otherCollider);
            });
        };
        toSide(*pair.a, *pair.b);
        toSide(*pair.b, *pair.a);
        return;
    }
    const char* name = phase == Phase::Exit ? "onContactExit" : phase == Phase::Enter ? "onContactEnter" : "onContactStay";
    for (const bool forA : {true, false}) {
        const Contact contact = makeContact(pair, forA);
        deliverToSide(world, forA ? *pair.a : *pair.b, name, [&](Component& component) {
            if (phase == Phase::Exit) component.onContactExit(contact);
            if (phase == Phase::Enter) component.onContactEnter(contact);
            if (phase == Phase::Stay) component.onContactStay(contact);
        });
    }
}

// The phase outranks the kind: all exits go out before the first enter, and all enters before the
// first stay, with contacts ahead of triggers inside each phase. A pair that changed kind thus
// ends in its old form before it starts in the new one.
void ContactTracker::finishStep(World& world, std::vector<DebugLine>* debug) {
    collectPairs();
    diff();
    for (const bool triggers : {false, true}) {
        for (const int index : exited_) {
            Pair ended = previous_[static_cast<std::size_t>(index)];
            // The stored index belonged to the previous step's samples. samples_ has been refilled
            // since, so using it would read some other pair's points; -1 makes the contact come
            // out empty.
            ended.sample = -1;
            if (ended.trigger == triggers) deliver(world, ended, Phase::Exit);
        }
    }
    for (const bool triggers : {false, true}) {
        for (const int index : entered_) {
            const Pair& pair = current_[static_cast<std::size_t>(index)];
            if (pair.trigger == triggers) deliver(world, pair, Phase::Enter);
        }
    }
    for (const bool triggers : {false, true}) {
        for (const int index : stayed_) {
            const Pair& pair = current_[static_cast<std::size_t>(index)];
            if (pair.trigger == triggers) deliver(world, pair, Phase::Stay);
        }
    }
    if (debug != nullptr) {
        for (const Pair& pair : current_) {
            if (pair.trigger) continue;
            const Sample& sample = samples_[static_cast<std::size_t>(pair.sample)];
            for (int i = 0; i < sample.pointCount; ++i) {
                const RawPoint& raw = sample.points[static_cast<std::size_t>(i)];
                // Out of the surface of the pair's first collider (by serial), towards the other.
                debug->push_back({raw.onA, raw.onA - raw.normalOnB * 0.25f, {1.0f, 0.3f, 0.2f}});
            }
        }
    }
    // This step's pairs become the ones the next diff compares against, and swapping keeps the
    // storage of both vectors. Their sample indices go stale at the next beginStep, but their
    // record pointers are still used for exits.
    previous_.swap(current_);
    current_.clear();
}

// Pairs hold plain record pointers from one step to the next, so this has to run before a record
// is freed, or a later exit would follow a dangling pointer. Erasing keeps the remaining pairs in
// serial order, as diff needs.
void ContactTracker::forget(const ColliderRecord& collider) {
    auto involves = [&](const auto& entry) { return entry.a == &collider || entry.b == &collider; };
    std::erase_if(previous_, involves);
    std::erase_if(current_, involves);
    std::erase_if(samples_, involves);
}

}  // namespace engine::physics
