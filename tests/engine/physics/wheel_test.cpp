// The wheel collider held to what physics says: spring statics, damping, traction and braking
// limits, no creep, stability at speed, the turning radius of the geometry, determinism.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "tests/support/physics_rig.h"

namespace engine::test {
namespace {

constexpr float kG = 9.81f;

class PhysicsFixture : public ::testing::Test, public PhysicsRig {};

// A curve flat from its extremum on, so the traction limit is one coefficient.
FrictionCurve flatCurve(float mu, float extremumSlip = 0.2f) { return {extremumSlip, mu, 2.0f * extremumSlip, mu, 1.0f}; }

TEST(FrictionCurveShape, PassesItsPointsFlatAtTheJointsAndIsOdd) {
    const FrictionCurve curve{0.4f, 1.0f, 0.8f, 0.5f, 2.0f};
    struct Case {
        const char* why;
        float slip;
        float value;
    };
    const Case cases[] = {
        {"through the origin", 0.0f, 0.0f},
        {"the extremum, times stiffness", 0.4f, 2.0f},
        {"the asymptote, times stiffness", 0.8f, 1.0f},
        {"constant past the asymptote", 3.0f, 1.0f},
        {"odd for negative slip", -0.4f, -2.0f},
        {"odd past the asymptote", -5.0f, -1.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(curve.evaluate(c.slip), c.value, 1e-5f) << c.why;
    EXPECT_NEAR(curve.slope(0.4f), 0.0f, 1e-4f) << "flat at the extremum";
    EXPECT_NEAR(curve.slope(0.8f - 1e-4f), 0.0f, 1e-2f) << "flat at the asymptote";
    EXPECT_GT(curve.slope(0.0f), 0.0f) << "grip rises with slip from the start";
    // The slope is the derivative of the value.
    for (float slip : {0.1f, 0.3f, 0.5f, 0.7f}) {
        const float numeric = (curve.evaluate(slip + 1e-3f) - curve.evaluate(slip - 1e-3f)) / 2e-3f;
        EXPECT_NEAR(curve.slope(slip), numeric, 0.02f) << slip;
    }
}

class WheelPhysics : public PhysicsFixture {
protected:
    // A bike standing on the floor, settled.
    Bike settledBike(const BikeSettings& settings, float seconds = 3.0f) {
        addRoadFloor();
        const float rest = settings.mass * kG / 2.0f / settings.spring.spring;
        Bike bike = buildBike(settings, {0.0f, settings.wheelRadius + settings.suspensionDistance - rest, 0.0f});
        simulate(seconds);
        return bike;
    }
};

TEST_F(WheelPhysics, RestCompressionIsLoadOverSpringRate) {
    BikeSettings settings;
    Bike bike = settledBike(settings);
    WheelHit front;
    WheelHit rear;
    ASSERT_TRUE(bike.front->getGroundHit(front));
    ASSERT_TRUE(bike.rear->getGroundHit(rear));
    for (const auto* wheel : {bike.front, bike.rear}) {
        WheelHit hit;
        wheel->getGroundHit(hit);
        EXPECT_NEAR(wheel->compression(), hit.force / settings.spring.spring, 0.02f * hit.force / settings.spring.spring);
    }
    EXPECT_NEAR(front.force + rear.force, settings.mass * kG, 0.01f * settings.mass * kG) << "the wheels carry the weight";
    // The centre of mass sits midway: each wheel carries half.
    EXPECT_NEAR(front.force, rear.force, 0.02f * front.force);
}

// The wheel reads where its mount sits on the body once a fixed step: a mount game code moves
// between steps must be felt from the next step on (the suspension then carries the weight
// from the new height), not kept from the first read.
TEST_F(WheelPhysics, AMountMovedBetweenStepsIsFeltFromTheNextStep) {
    BikeSettings settings;
    Bike bike = settledBike(settings);
    const float restHeight = bike.object->transform().position().y;
    const float raise = 0.05f;  // both mounts lower on the body: the body rides higher
    for (WheelCollider* wheel : {bike.front, bike.rear}) {
        Transform& mount = wheel->transform();
        mount.setLocalPosition(mount.localPosition() - glm::vec3(0.0f, raise, 0.0f));
    }
    simulate(2.0f);
    EXPECT_NEAR(bike.object->transform().position().y, restHeight + raise, 0.1f * raise);
}

TEST_F(WheelPhysics, ADroppedBikeSettlesWithinTwoSecondsWithoutBouncing) {
    BikeSettings settings;
    addRoadFloor();
    const float rest = settings.mass * kG / 2.0f / settings.spring.spring;
    const float restHeight = settings.wheelRadius + settings.suspensionDistance - rest;
    Bike bike = buildBike(settings, {0.0f, restHeight + 0.5f, 0.0f});
    // Critically damped or more: ζ = c / (2·sqrt(k·m)) per wheel with half the mass.
    ASSERT_GE(settings.spring.damper / (2.0f * std::sqrt(settings.spring.spring * settings.mass / 2.0f)), 0.9f);
    bool touched = false;
    float highestAfterTouch = -1.0f;
    simulate(2.0f, [&] {
        touched = touched || bike.front->isGrounded() || bike.rear->isGrounded();
        if (touched) highestAfterTouch = std::max(highestAfterTouch, bike.object->transform().position().y);
    });
    const float settledY = bike.object->transform().position().y;
    EXPECT_LT(std::abs(bike.body->velocity().y), 0.01f) << "at rest after 2 s";
    EXPECT_NEAR(settledY, restHeight, 0.01f);
    // After the first touch the body never climbs back above where it touched by more than a
    // small rebound: with ζ near 1 the suspension does not throw it up again.
    const float touchHeight = settings.wheelRadius + settings.suspensionDistance;
    EXPECT_LT(highestAfterTouch, touchHeight + 0.02f);
}

TEST_F(WheelPhysics, TractionLimitedAccelerationIsMuTimesRearLoadOverMass) {
    BikeSettings settings;
    const float mu = 0.8f;
    settings.forward = flatCurve(mu);
    Bike bike = settledBike(settings, 2.0f);
    bike.rear->motorTorque = 3000.0f;  // far past what the tyre can pass on
    float tyreForceOverLimit = 0.0f;
    simulate(0.5f);  // let the wheel break loose and the load settle back
    const float v0 = bike.forwardSpeed();
    double rearLoad = 0.0;
    int samples = 0;
    simulate(1.0f, [&] {
        WheelHit hit;
        if (bike.rear->getGroundHit(hit)) {
            rearLoad += hit.force;
            ++samples;
            const float total = std::hypot(hit.forwardForce, hit.sidewaysForce);
            tyreForceOverLimit = std::max(tyreForceOverLimit, total - mu * hit.force);
        }
    });
    ASSERT_GT(samples, 0);
    const float acceleration = (bike.forwardSpeed() - v0) / 1.0f;
    const float expected = mu * static_cast<float>(rearLoad / samples) / settings.mass;
    EXPECT_NEAR(acceleration, expected, 0.05f * expected);
    EXPECT_LE(tyreForceOverLimit, 1e-3f) << "a tyre never passes on more than mu times its load";
}

TEST_F(WheelPhysics, HardBrakingStopsInTheDistanceOfTheSlidingFriction) {
    BikeSettings settings;
    const float mu = 0.9f;
    settings.forward = flatCurve(mu);
    Bike bike = settledBike(settings, 2.0f);
    bike.launch(30.0f);
    simulate(0.3f);
    const float v0 = bike.forwardSpeed();
    const float z0 = bike.object->transform().position().z;
    bike.front->brakeTorque = 5000.0f;
    bike.rear->brakeTorque = 5000.0f;
    float maxForceOverLimit = 0.0f;
    simulate(8.0f, [&] {
        for (auto* wheel : {bike.front, bike.rear}) {
            WheelHit hit;
            if (wheel->getGroundHit(hit)) {
                maxForceOverLimit = std::max(maxForceOverLimit, std::abs(hit.forwardForce) - mu * hit.force);
            }
        }
    });
    EXPECT_LT(bike.speed(), 0.01f);
    const float distance = bike.object->transform().position().z - z0;
    const float expected = v0 * v0 / (2.0f * mu * kG);
    EXPECT_NEAR(distance, expected, 0.05f * expected);
    EXPECT_LE(maxForceOverLimit, 1e-3f);
}

TEST_F(WheelPhysics, AStandingBikeDoesNotCreep) {
    struct Case {
        const char* why;
        float slopeDegrees;
        float brake;
    };
    const Case cases[] = {
        {"flat ground, no torque at all", 0.0f, 0.0f},
        {"a 10 % slope with the brakes on", glm::degrees(std::atan(0.1f)), 400.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        for (GameObject* root : world.rootObjects()) world.destroy(ObjectHandle(root));
        BikeSettings settings;
        addRoadFloor(400.0f, c.slopeDegrees);
        const float rest = settings.mass * kG / 2.0f / settings.spring.spring;
        const float h = settings.wheelRadius + settings.suspensionDistance - rest;
        Bike bike = buildBike(settings, {0.0f, h, 0.0f}, 0.0f, -c.slopeDegrees);
        bike.front->brakeTorque = c.brake;
        bike.rear->brakeTorque = c.brake;
        simulate(3.0f);
        const glm::vec3 start = bike.object->transform().position();
        simulate(60.0f);
        const glm::vec3 moved = bike.object->transform().position() - start;
        EXPECT_LT(glm::length(moved), 0.01f);
        EXPECT_TRUE(bike.front->isGrounded() && bike.rear->isGrounded());
    }
}

TEST_F(WheelPhysics, NothingDivergesAtOneHundredMetresASecond) {
    BikeSettings settings;
    addRoadFloor(16000.0f);
    const float rest = settings.mass * kG / 2.0f / settings.spring.spring;
    Bike bike = buildBike(settings, {0.0f, settings.wheelRadius + settings.suspensionDistance - rest, -7000.0f});
    simulate(1.0f);
    bike.launch(100.0f);
    bool finite = true;
    float lowest = 1e9f;
    float highest = -1e9f;
    float fastestSpin = 0.0f;
    simulate(60.0f, [&] {
        const glm::vec3 p = bike.object->transform().position();
        const glm::vec3 w = bike.body->angularVelocity();
        finite = finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(w.x) &&
                 std::isfinite(bike.rear->rpm());
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
        fastestSpin = std::max(fastestSpin, glm::length(w));
    });
    EXPECT_TRUE(finite);
    EXPECT_GT(lowest, 0.2f);
    EXPECT_LT(highest, 0.7f);
    EXPECT_LT(fastestSpin, 1.0f) << "the body does not start to tumble";
    EXPECT_NEAR(bike.forwardSpeed(), 100.0f, 5.0f);
    EXPECT_NEAR(bike.rear->angularVelocity() * settings.wheelRadius, bike.forwardSpeed(), 1.0f) << "the wheel rolls";
}

TEST_F(WheelPhysics, ASteeredBikeTurnsOnTheRadiusOfItsGeometry) {
    BikeSettings settings;
    settings.holdPitch = true;
    Bike bike = settledBike(settings, 2.0f);
    const float steer = 10.0f;
    bike.front->steerAngle = steer;
    const float cruise = 3.0f;
    // A speed holder on the rear wheel, as a rider's throttle.
    auto holdSpeed = [&] { bike.rear->motorTorque = std::clamp(200.0f * (cruise - bike.forwardSpeed()), 0.0f, 400.0f); };
    simulate(8.0f, holdSpeed);
    // Sample the rear contact over the next stretch and fit a circle through three of them.
    std::vector<glm::vec2> path;
    simulate(8.0f, [&] {
        holdSpeed();
        WheelHit hit;
        if (bike.rear->getGroundHit(hit)) path.emplace_back(hit.point.x, hit.point.z);
    });
    ASSERT_GT(path.size(), 30u);
    const glm::vec2 a = path.front();
    const glm::vec2 b = path[path.size() / 3];
    const glm::vec2 c = path[2 * path.size() / 3];
    const float ab = glm::length(a - b);
    const float bc = glm::length(b - c);
    const float ca = glm::length(c - a);
    const float area2 = std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    ASSERT_GT(area2, 1e-3f);
    const float radius = ab * bc * ca / (2.0f * area2);
    const float expected = settings.wheelbase / std::tan(glm::radians(steer));
    EXPECT_NEAR(radius, expected, 0.1f * expected);
    // Positive steer turns right: +z heading moves towards +x.
    EXPECT_GT(bike.object->transform().eulerAngles().y, 0.0f);
}

// A scripted ride: throttle, steer, brake.
std::uint64_t rideAndHash(int steps, std::vector<std::uint64_t>* every100) {
    PhysicsRig rig;
    rig.addRoadFloor(2000.0f);
    BikeSettings settings;
    Bike bike = rig.buildBike(settings, {0.0f, 0.4f, 0.0f});
    for (int step = 0; step < steps; ++step) {
        bike.rear->motorTorque = step < steps / 2 ? 150.0f : 0.0f;
        bike.front->steerAngle = 5.0f * std::sin(step * 0.01f);
        bike.front->brakeTorque = step > (3 * steps) / 4 ? 300.0f : 0.0f;
        rig.step();
        if (every100 != nullptr && step % 100 == 0) every100->push_back(rig.physics.stateHash());
    }
    return rig.physics.stateHash();
}

TEST(WheelDeterminism, TheSameRideGivesTheSameStateEveryTime) {
    std::vector<std::uint64_t> first;
    std::vector<std::uint64_t> second;
    const std::uint64_t a = rideAndHash(10000, &first);
    const std::uint64_t b = rideAndHash(10000, &second);
    EXPECT_EQ(a, b);
    EXPECT_EQ(first, second);
}

TEST(WheelDeterminism, TheScriptedRideLandsOnItsPinnedState) {
    // Pinned from a run of this build. A change here means the wheel or body simulation
    // changed: check the physics tests above still hold, then pin the new value.
    EXPECT_EQ(rideAndHash(2000, nullptr), 0x8afde4d2cb1816e2ULL);
}

}  // namespace
}  // namespace engine::test
