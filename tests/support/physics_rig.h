// The physics scene with roads and bikes: a long triangle-mesh floor, `simulate(seconds)` with
// a per-frame hook, and a bike-like body (a rigid body with a front and a rear wheel collider)
// built from one settings record. The wheel tests and the physics benchmark share it.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"
#include "tests/support/physics_scene.h"

namespace engine::test {

struct BikeSettings {
    float mass = 150.0f;                 // kg, rider included
    float wheelbase = 1.3f;              // m between the axles
    // In the body's frame (origin between the mounts): 0.56 m above the road at rest, low
    // enough that braking at mu 0.9 does not lift the rear wheel (mu·h < wheelbase / 2).
    glm::vec3 centerOfMass{0.0f, 0.1f, 0.0f};
    glm::vec3 chassisSize{0.3f, 0.4f, 1.2f};
    float chassisLift = 0.35f;           // chassis box centre above the mounts
    // Roll is always held (a test rig, not a balanced rider); holding pitch as well keeps the
    // body level while it turns.
    bool holdPitch = false;
    float wheelRadius = 0.3f;
    float wheelMass = 5.0f;
    float suspensionDistance = 0.2f;
    SuspensionSpring spring{20000.0f, 2500.0f, 0.0f};
    FrictionCurve forward{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    FrictionCurve sideways{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
};

struct Bike {
    GameObject* object = nullptr;
    RigidBody* body = nullptr;
    WheelCollider* front = nullptr;
    WheelCollider* rear = nullptr;

    float speed() const { return glm::length(body->velocity()); }
    // Sets the body moving along its heading with both wheels rolling at that speed.
    void launch(float metresPerSecond) {
        body->setVelocity(object->transform().forward() * metresPerSecond);
        for (WheelCollider* wheel : {front, rear}) wheel->setAngularVelocity(metresPerSecond / wheel->radius);
    }
    float forwardSpeed() const { return glm::dot(body->velocity(), object->transform().forward()); }
};

class PhysicsRig : public PhysicsScene {
public:
    static constexpr float kFrame = kStep;

    // A flat static floor at y = 0 (or tilted about x by `slopeDegrees`, rising towards +z),
    // `length` metres long in z and 50 m wide: a triangle mesh in 50 m strips, as roads are
    // (a ray against a triangle is exact however far from the origin it is).
    GameObject& addRoadFloor(float length = 400.0f, float slopeDegrees = 0.0f) {
        GameObject& floor = world.createObject("floor");
        auto& mesh = floor.addComponent<MeshCollider>();
        const int strips = std::max(1, static_cast<int>(std::ceil(length / 50.0f)));
        for (int i = 0; i <= strips; ++i) {
            const float z = -length / 2.0f + length * static_cast<float>(i) / static_cast<float>(strips);
            mesh.vertices.emplace_back(-25.0f, 0.0f, z);
            mesh.vertices.emplace_back(25.0f, 0.0f, z);
        }
        for (int i = 0; i < strips; ++i) {
            const unsigned a = 2u * static_cast<unsigned>(i);
            mesh.indices.insert(mesh.indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
        }
        floor.transform().setLocalEulerAngles(glm::vec3(-slopeDegrees, 0.0f, 0.0f));
        return floor;
    }

    // A bike facing `yawDegrees` (0 = +z) with its mounts `height` metres above `position`.
    Bike buildBike(const BikeSettings& s, const glm::vec3& position, float yawDegrees = 0.0f,
                   float pitchDegrees = 0.0f) {
        World::BuildScope scope(world);
        Bike bike;
        GameObject& root = world.createObject("bike");
        root.transform().setPosition(position);
        root.transform().setEulerAngles(glm::vec3(pitchDegrees, yawDegrees, 0.0f));
        GameObject& chassis = world.createObject("chassis", &root);
        chassis.transform().setLocalPosition(glm::vec3(0.0f, s.chassisLift, 0.0f));
        chassis.addComponent<BoxCollider>().size = s.chassisSize;
        bike.body = &root.addComponent<RigidBody>();
        bike.body->setMass(s.mass);
        bike.body->setAngularDrag(0.0f);
        bike.body->setCenterOfMass(s.centerOfMass);
        const bool alongZ = std::fmod(std::abs(yawDegrees), 180.0f) < 1.0f;
        glm::bvec3 frozen(false, false, false);
        if (s.holdPitch) {
            frozen = glm::bvec3(true, false, true);
        } else {
            frozen = alongZ ? glm::bvec3(false, false, true) : glm::bvec3(true, false, false);
        }
        bike.body->setFrozenRotation(frozen);
        auto wheel = [&](const char* name, float z) {
            GameObject& mount = world.createObject(name, &root);
            mount.transform().setLocalPosition(glm::vec3(0.0f, 0.0f, z));
            auto& w = mount.addComponent<WheelCollider>();
            w.radius = s.wheelRadius;
            w.mass = s.wheelMass;
            w.suspensionDistance = s.suspensionDistance;
            w.suspensionSpring = s.spring;
            w.forwardFriction = s.forward;
            w.sidewaysFriction = s.sideways;
            w.wheelDampingRate = 0.0f;
            return &w;
        };
        bike.front = wheel("front wheel", s.wheelbase / 2.0f);
        bike.rear = wheel("rear wheel", -s.wheelbase / 2.0f);
        bike.object = &root;
        return bike;
    }

    // Runs whole frames (of one fixed step each) for `seconds`; `eachFrame` runs after each.
    void simulate(float seconds, const std::function<void()>& eachFrame = {}) {
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) {
            step();
            if (eachFrame) eachFrame();
        }
    }
};

}  // namespace engine::test
