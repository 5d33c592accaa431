// A small physics scene for the physics tests: an engine World with a PhysicsWorld stepped one
// fixed step (0.02 s) per frame, builders for floors, boxes and spheres, and a component that
// records the contact and trigger events its object receives.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine::test {

// Couples a world to a physics system and keeps a log of the events that stepping produces. A test
// places objects through the builders, attaches an EventRecorder where events matter, then calls
// step or run and inspects the log. Recorded events carry the world's fixed step count, the same
// counter stepCount returns, so the two can be compared directly. The builders return references
// to components held by the scene's world, so the scene must outlive their use.
inline constexpr float kG = 9.81f;

class PhysicsScene {
public:
    static constexpr float kStep = 0.02f;  // one fixed step per frame

    explicit PhysicsScene(PhysicsSettings settings = {}) : physics(world, settings) { world.addSystem(&physics); }
    // Runs before the members are destroyed, so the world is not left holding the address of a
    // dead system.
    ~PhysicsScene() { world.removeSystem(&physics); }
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // A static floor 200 m square whose top is at `top`.
    BoxCollider& addFloor(float top = 0.0f, const std::string& name = "floor") {
        GameObject& floor = world.createObject(name);
        // The position is the box's centre, half its 1 m thickness below the surface: top 2 gives
        // centre y 1.5 and a box from 1 to 2.
        floor.transform().setPosition({0.0f, top - 0.5f, 0.0f});
        auto& box = floor.addComponent<BoxCollider>();
        box.size = glm::vec3(200.0f, 1.0f, 200.0f);
        return box;
    }

    // Sizes are full edge lengths, so a unit box resting on a floor at 0 has its centre at y 0.5.
    RigidBody& addBox(const glm::vec3& position, const glm::vec3& size = glm::vec3(1.0f), float mass = 1.0f,
                      const std::string& name = "box") {
        GameObject& object = world.createObject(name);
        object.transform().setPosition(position);
        object.addComponent<BoxCollider>().size = size;
        auto& body = object.addComponent<RigidBody>();
        body.setMass(mass);
        return body;
    }

    RigidBody& addSphere(const glm::vec3& position, float radius = 0.5f, float mass = 1.0f,
                         const std::string& name = "sphere") {
        GameObject& object = world.createObject(name);
        object.transform().setPosition(position);
        object.addComponent<SphereCollider>().radius = radius;
        auto& body = object.addComponent<RigidBody>();
        body.setMass(mass);
        return body;
    }

    // Has a collider but no RigidBody, which is what keeps it static.
    BoxCollider& addStaticBox(const glm::vec3& position, const glm::vec3& size, const std::string& name = "static box") {
        GameObject& object = world.createObject(name);
        object.transform().setPosition(position);
        auto& box = object.addComponent<BoxCollider>();
        box.size = size;
        return box;
    }

    BoxCollider& addTrigger(const glm::vec3& position, const glm::vec3& size, const std::string& name = "trigger") {
        BoxCollider& box = addStaticBox(position, size, name);
        box.isTrigger = true;
        return box;
    }

    void step(int frames = 1) {
        // Another scene's world may have become current since the last call.
        world.makeCurrent();
        for (int i = 0; i < frames; ++i) world.runFrame(kStep);
    }
    // Rounds to the nearest step, since float division can land just under a whole number: 1 s
    // gives 50 steps, 0.005 s gives none.
    void run(float seconds) { step(static_cast<int>(std::lround(seconds / kStep))); }
    std::int64_t stepCount() const { return world.time().fixedStepCount; }

    // Must stay declared before physics, whose constructor takes it; destruction then runs in
    // reverse, physics first.
    World world;
    PhysicsWorld physics;
};

// Records every physics event its object receives, with the fixed step it came in.
class EventRecorder final : public Component {
public:
    enum class Kind { ContactEnter, ContactStay, ContactExit, TriggerEnter, TriggerStay, TriggerExit };
    struct Event {
        Kind kind;
        // Kept as a name, so it stays readable after that object is gone.
        std::string other;  // the other collider's object
        std::int64_t step;
        Contact contact;    // contacts only
    };

    void onContactEnter(const Contact& c) override { addContact(Kind::ContactEnter, c); }
    void onContactStay(const Contact& c) override { addContact(Kind::ContactStay, c); }
    void onContactExit(const Contact& c) override { addContact(Kind::ContactExit, c); }
    void onTriggerEnter(Collider& other) override { addTrigger(Kind::TriggerEnter, other); }
    void onTriggerStay(Collider& other) override { addTrigger(Kind::TriggerStay, other); }
    void onTriggerExit(Collider& other) override { addTrigger(Kind::TriggerExit, other); }

    // Returns copies in order of arrival, empty when nothing matches.
    std::vector<Event> of(Kind kind) const {
        std::vector<Event> found;
        for (const Event& e : events) {
            if (e.kind == kind) found.push_back(e);
        }
        return found;
    }
    std::vector<Event> at(std::int64_t step) const {
        std::vector<Event> found;
        for (const Event& e : events) {
            if (e.step == step) found.push_back(e);
        }
        return found;
    }

    // Grows for the recorder's whole life unless a test clears it.
    std::vector<Event> events;

private:
    void addContact(Kind kind, const Contact& c) {
        // A contact without an other object is recorded under the name "?".
        events.push_back({kind, c.otherObject ? c.otherObject->name() : "?", world().time().fixedStepCount, c});
    }
    void addTrigger(Kind kind, Collider& other) {
        events.push_back({kind, other.gameObject().name(), world().time().fixedStepCount, Contact{}});
    }
};

}  // namespace engine::test
