// Rigid bodies held to mechanics: free fall, rest on a floor, impulses and forces (F = m·a,
// τ = I·α with the inertia of the shapes), drag, frozen axes, a centre of mass moved at run
// time, kinematic pushing, collision detection off, and the explosion's falloff.
#include <algorithm>
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "tests/support/physics_scene.h"

namespace engine::test {
namespace {

// Builds small scenes in code, lets simulated time pass and compares position, velocity and spin
// with values worked out by hand. Each test makes its own PhysicsScene, adds bodies, acts on them
// and advances with run(seconds) or step(count), so no state passes between tests. Many take one
// step before acting on a body; without gravity that leaves it at rest at its starting pose. The
// expected numbers rest on a fixed step of 0.02 s (50 steps a second) split into four ticks of
// 0.005 s, so changing either shifts the drag, tunnelling and listener results.
constexpr float kTick = PhysicsScene::kStep / 4.0f;  // the default four ticks per fixed step

// Used where gravity would hide the effect being measured: with it zeroed, any change of velocity
// comes from the test's own pushes, drag or contacts.
PhysicsSettings weightless() {
    PhysicsSettings settings;
    settings.gravity = glm::vec3(0.0f);
    return settings;
}

TEST(FreeFall, FallsHalfGTSquaredAndReachesGTInOneSecond) {
    PhysicsScene scene;
    RigidBody& ball = scene.addSphere({0.0f, 100.0f, 0.0f});
    scene.run(1.0f);
    const float fallen = 100.0f - ball.position().y;
    // The 1 % margin leaves room for integrating in ticks: adding speed before moving overshoots
    // ½·g·t² by one part in the number of ticks, 1/200 or 0.5 % here.
    EXPECT_NEAR(fallen, 0.5f * kG, 0.01f * 0.5f * kG);
    EXPECT_NEAR(-ball.velocity().y, kG, 0.01f * kG);
    EXPECT_NEAR(ball.velocity().x, 0.0f, 1e-6f);
    EXPECT_NEAR(ball.transform().position().y, ball.position().y, 1e-5f) << "the transform follows the body";
}

TEST(FreeFall, GravityOffFloatsAndWorldGravityChangeApplies) {
    PhysicsScene scene;
    RigidBody& floating = scene.addSphere({0.0f, 10.0f, 0.0f}, 0.5f, 1.0f, "floating");
    floating.setUseGravity(false);
    RigidBody& falling = scene.addSphere({5.0f, 10.0f, 0.0f}, 0.5f, 1.0f, "falling");
    scene.run(0.5f);
    EXPECT_FLOAT_EQ(floating.position().y, 10.0f);
    scene.physics.setGravity({0.0f, 0.0f, 0.0f});
    // The ball has already fallen for half a second, so the check is on the change in its velocity
    // from here on and not on the velocity itself.
    const glm::vec3 before = falling.velocity();
    scene.run(0.5f);
    EXPECT_NEAR(glm::length(falling.velocity() - before), 0.0f, 1e-5f) << "no gravity: no more speed";
    EXPECT_FLOAT_EQ(floating.position().y, 10.0f);
}

TEST(Resting, ShapesComeToRestOnTheFloorAtTheirHalfHeight) {
    struct Case {
        const char* what;
        // The lambdas spell out their RigidBody& return type because deduction would drop the
        // reference, and the test must watch the body that lives in the scene.
        std::function<RigidBody&(PhysicsScene&)> build;
        float restHeight;  // of the object's origin
    };
    const Case cases[] = {
        {"unit box", [](PhysicsScene& s) -> RigidBody& { return s.addBox({0, 1.5f, 0}); }, 0.5f},
        {"flat heavy box", [](PhysicsScene& s) -> RigidBody& { return s.addBox({0, 1, 0}, {2.0f, 0.4f, 1.0f}, 50.0f); },
         0.2f},
        {"small light box", [](PhysicsScene& s) -> RigidBody& { return s.addBox({0, 1, 0}, {0.2f, 0.2f, 0.2f}, 0.1f); },
         0.1f},
        {"sphere", [](PhysicsScene& s) -> RigidBody& { return s.addSphere({0, 2, 0}, 0.3f); }, 0.3f},
        {"box scaled by its object",
         [](PhysicsScene& s) -> RigidBody& {
             RigidBody& body = s.addBox({0, 2, 0});
             // Scaled after the collider and body exist, so the shape has to follow the transform:
             // a unit box stretched to 2 m in y rests with its origin at 1.0 instead of 0.5.
             body.transform().setLocalScale({1.0f, 2.0f, 1.0f});
             return body;
         },
         1.0f},
        {"capsule lying along x",
         [](PhysicsScene& s) -> RigidBody& {
             GameObject& object = s.world.createObject("capsule");
             object.transform().setPosition({0, 1, 0});
             auto& capsule = object.addComponent<CapsuleCollider>();
             capsule.radius = 0.25f;
             capsule.height = 1.5f;
             // Direction 0 lays the capsule along x, so it rests on its side at its radius, 0.25,
             // whatever its height.
             capsule.direction = 0;
             // Round across, it would keep any roll the landing gave it without this.
             capsule.material.rollingFriction = 0.05f;
             return object.addComponent<RigidBody>();
         },
         0.25f},
        {"box whose collider sits off its origin",
         [](PhysicsScene& s) -> RigidBody& {
             GameObject& object = s.world.createObject("offset box");
             object.transform().setPosition({0, 2, 0});
             // The collider's centre is half a unit above the origin, which puts the bottom face
             // of the unit box level with the origin. The expected rest height is therefore 0.
             object.addComponent<BoxCollider>().center = {0.0f, 0.5f, 0.0f};
             return object.addComponent<RigidBody>();
         },
         0.0f},
    };
    for (const Case& c : cases) {
        PhysicsScene scene;
        scene.addFloor();
        RigidBody& body = c.build(scene);
        scene.run(2.0f);
        EXPECT_LT(glm::length(body.velocity()), 1e-3f) << c.what;
        // Measures the object's origin through the transform, not the centre of mass, which is why
        // the offset box can expect 0.
        EXPECT_NEAR(body.transform().position().y, c.restHeight, 0.01f) << c.what;
    }
}

TEST(Impulses, ChangeVelocityByImpulseOverMassAtOnce) {
    PhysicsScene scene(weightless());
    RigidBody& body = scene.addSphere({0, 0, 0}, 0.5f, 2.0f);
    scene.step();
    const glm::vec3 impulse(3.0f, 0.0f, -1.0f);
    body.addForce(impulse, ForceMode::Impulse);
    // Read before any step, so the impulse has to reach the velocity inside the call: (3, 0, −1)
    // on 2 kg gives (1.5, 0, −0.5). The same check after a step shows it is neither lost nor
    // applied twice.
    EXPECT_NEAR(glm::length(body.velocity() - impulse / 2.0f), 0.0f, 1e-4f) << "at once";
    scene.step();
    EXPECT_NEAR(glm::length(body.velocity() - impulse / 2.0f), 0.0f, 1e-4f) << "and it lasts";
    body.addForce({0.0f, 2.0f, 0.0f}, ForceMode::VelocityChange);
    // Treated as an impulse, the same push on 2 kg would give only 1 m/s.
    EXPECT_NEAR(body.velocity().y, 2.0f, 1e-4f) << "a velocity change ignores the mass";
}

TEST(Forces, ContinuousModesAddForceOverMassTimesTime) {
    struct Case {
        const char* what;
        ForceMode mode;
        glm::vec3 push;
        // Fifty steps of 0.02 s make the second. The force of 4 on 2 kg gives 2 m/s in x, while
        // the acceleration of 3 gives 3 m/s because the mass must not divide it.
        glm::vec3 expectedAfterOneSecond;  // of a 2 kg body
    };
    const Case cases[] = {
        {"force F gives F/m·t", ForceMode::Force, {4.0f, 0.0f, 1.0f}, {2.0f, 0.0f, 0.5f}},
        {"acceleration a gives a·t whatever the mass", ForceMode::Acceleration, {0.0f, 3.0f, 0.0f}, {0.0f, 3.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        PhysicsScene scene(weightless());
        RigidBody& body = scene.addSphere({0, 0, 0}, 0.5f, 2.0f);
        scene.step();
        for (int i = 0; i < 50; ++i) {
            body.addForce(c.push, c.mode);  // a continuous force lasts one fixed step
            scene.step();
        }
        EXPECT_NEAR(glm::length(body.velocity() - c.expectedAfterOneSecond), 0.0f,
                    0.01f * glm::length(c.expectedAfterOneSecond))
            << c.what;
    }
}

TEST(Forces, AForceNotRenewedActsForOneStepOnly) {
    PhysicsScene scene(weightless());
    RigidBody& body = scene.addSphere({0, 0, 0}, 0.5f, 2.0f);
    scene.step();
    body.addForce({10.0f, 0.0f, 0.0f});
    // Only the first of the five steps may use the force: 10 / 2 · 0.02 = 0.1 m/s. A force that
    // stayed on through all five would give 0.5.
    scene.step(5);
    EXPECT_NEAR(body.velocity().x, 10.0f / 2.0f * PhysicsScene::kStep, 1e-5f);
}

TEST(Forces, OffCentreForceSpinsWithTorqueOverInertia) {
    // α = τ / I about a principal axis; the force's arm stays fixed in the world, so τ is.
    struct Case {
        const char* what;
        std::function<RigidBody&(PhysicsScene&)> build;
        // Each value is worked out from the shape's formula, independently of the engine: 0.2 for
        // the sphere, about 0.708 for the box and 2.05 for the dumbbell.
        float inertia;  // about y, kg·m²
    };
    const Case cases[] = {
        {"sphere: 2/5·m·r²", [](PhysicsScene& s) -> RigidBody& { return s.addSphere({0, 0, 0}, 0.5f, 2.0f); },
         0.4f * 2.0f * 0.25f},
        {"box 2×1×0.5: m/12·(x² + z²)",
         [](PhysicsScene& s) -> RigidBody& { return s.addBox({0, 0, 0}, {2.0f, 1.0f, 0.5f}, 2.0f); },
         2.0f / 12.0f * (4.0f + 0.25f)},
        {"two spheres 2 m apart: parallel axes",
         [](PhysicsScene& s) -> RigidBody& {
             GameObject& root = s.world.createObject("dumbbell");
             for (const float x : {-1.0f, 1.0f}) {
                 // The ends are child objects without bodies of their own, so their colliders must
                 // count towards the root's body. Equal spheres share the 2 kg evenly, 1 kg each
                 // at 1 m from the centre, and nearly all the inertia comes from that distance.
                 GameObject& end = s.world.createObject("end", &root);
                 end.transform().setLocalPosition({x, 0.0f, 0.0f});
                 end.addComponent<SphereCollider>().radius = 0.25f;
             }
             RigidBody& body = root.addComponent<RigidBody>();
             body.setMass(2.0f);
             return body;
         },
         2.0f * (0.4f * 1.0f * 0.0625f + 1.0f * 1.0f)},
    };
    for (const Case& c : cases) {
        PhysicsScene scene(weightless());
        RigidBody& body = c.build(scene);
        // Drag would eat part of the spin and make the measured inertia look larger than it is.
        body.setAngularDrag(0.0f);
        scene.step();
        const glm::vec3 force(0.0f, 0.0f, 2.0f);
        const glm::vec3 arm(0.5f, 0.0f, 0.0f);
        // The arm along x crossed with the force along z gives (0, −1, 0), a torque of 1 N·m about
        // −y. Over half a second that is −2.5 rad/s for the sphere, about −0.71 for the box and
        // −0.24 for the dumbbell.
        const glm::vec3 torque = glm::cross(arm, force);
        const float seconds = 0.5f;
        for (int i = 0; i < 25; ++i) {
            // The point is recomputed from the current centre of mass on every step, because the
            // body drifts along z. A fixed world point would change the arm, and with it the
            // torque.
            body.addForceAtPosition(force, body.worldCenterOfMass() + arm);
            scene.step();
        }
        const glm::vec3 expected = torque / c.inertia * seconds;
        EXPECT_NEAR(glm::length(body.angularVelocity() - expected), 0.0f, 0.02f * glm::length(expected)) << c.what;
        // Pushing off centre must not cost any linear speed: the centre of mass still gains F/m·t
        // = 2 / 2 · 0.5 = 0.5 m/s, the same for all three shapes.
        EXPECT_NEAR(glm::length(body.velocity() - force / 2.0f * seconds), 0.0f, 0.01f) << c.what;
    }
}

TEST(Forces, TorqueModesAndRelativeForces) {
    PhysicsScene scene(weightless());
    RigidBody& body = scene.addSphere({0, 0, 0}, 0.5f, 2.0f);  // I = 0.2 kg·m²
    body.setAngularDrag(0.0f);
    scene.step();
    // 0.4 / 0.2 = 2 rad/s. The velocity change that follows adds exactly 1 on top, where an
    // impulse of 1 would have added 5.
    body.addTorque({0.0f, 0.4f, 0.0f}, ForceMode::Impulse);
    EXPECT_NEAR(body.angularVelocity().y, 2.0f, 1e-4f) << "angular impulse over inertia";
    body.addTorque({0.0f, 1.0f, 0.0f}, ForceMode::VelocityChange);
    EXPECT_NEAR(body.angularVelocity().y, 3.0f, 1e-4f) << "a change of spin ignores inertia";
    body.setAngularVelocity(glm::vec3(0.0f));
    for (int i = 0; i < 10; ++i) {
        body.addTorque({0.0f, 0.0f, 5.0f}, ForceMode::Acceleration);
        scene.step();
    }
    EXPECT_NEAR(body.angularVelocity().z, 5.0f * 0.2f, 1e-3f) << "an angular acceleration ignores inertia";

    // A body turned 90° about y: its local +z is the world's +x.
    body.setAngularVelocity(glm::vec3(0.0f));
    // The impulse check compares the whole velocity vector, so any leftover motion would count as
    // error.
    body.setVelocity(glm::vec3(0.0f));
    body.setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    body.addRelativeForce({0.0f, 0.0f, 4.0f}, ForceMode::Impulse);
    EXPECT_NEAR(glm::length(body.velocity() - glm::vec3(2.0f, 0.0f, 0.0f)), 0.0f, 1e-4f);
}

TEST(Drag, SpeedFollowsOneMinusDragTimesTickEachTick) {
    // The documented law: each tick of h seconds, v ← v·max(0, 1 − d·h).
    struct Case {
        float drag;
        float seconds;
    };
    // The cases run from gentle to extreme. With d = 50 each tick keeps 0.75 of the speed, and 20
    // ticks leave about 0.03 of the 10. With d = 400 the factor 1 − 400 · 0.005 is −1, and the
    // clamp to 0 must stop the body dead rather than reverse it.
    const Case cases[] = {{0.1f, 2.0f}, {0.5f, 2.0f}, {2.0f, 1.0f}, {50.0f, 0.1f}, {400.0f, 0.02f}};
    for (const Case& c : cases) {
        for (const bool angular : {false, true}) {
            PhysicsScene scene(weightless());
            RigidBody& body = scene.addSphere({0, 0, 0});
            // Only one of the two drags is switched on at a time, so a mix-up between linear and
            // angular drag shows up as a speed that does not decay.
            body.setDrag(angular ? 0.0f : c.drag);
            body.setAngularDrag(angular ? c.drag : 0.0f);
            scene.step();
            if (angular) {
                body.setAngularVelocity({0.0f, 0.0f, 10.0f});
            } else {
                body.setVelocity({10.0f, 0.0f, 0.0f});
            }
            scene.run(c.seconds);
            // Rounded because the division of two floats may land just beside the whole number of
            // ticks.
            const float ticks = std::round(c.seconds / kTick);
            const float expected = 10.0f * std::pow(std::max(0.0f, 1.0f - c.drag * kTick), ticks);
            const float speed = angular ? glm::length(body.angularVelocity()) : glm::length(body.velocity());
            // The small constant keeps the margin above zero when the expected speed is 0, as with
            // drag 400.
            EXPECT_NEAR(speed, expected, 0.01f * expected + 1e-6f)
                << "drag " << c.drag << (angular ? " angular" : " linear");
        }
    }
}

TEST(FrozenAxes, FrozenRotationHoldsUnderAnOffCentreForceAndReleasesWhenAsked) {
    PhysicsScene scene(weightless());
    // A cube has the same inertia about every axis, so the spin gained points along the torque and
    // turning about one axis does not leak into the others.
    RigidBody& body = scene.addBox({0, 0, 0}, {1.0f, 1.0f, 1.0f});
    body.setAngularDrag(0.0f);
    body.setFrozenRotation({true, true, true});
    scene.step();
    // The force's arm gives torque about x and y.
    auto pushOffCentre = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            // The arm (0.4, 0.3, 0) crossed with the force (0, 0, 5) gives a torque of (1.5, −2,
            // 0). This is where the signs expected below come from: negative about y, positive
            // about x, nothing about z.
            body.addForceAtPosition({0.0f, 0.0f, 5.0f}, body.worldCenterOfMass() + glm::vec3(0.4f, 0.3f, 0.0f));
            scene.step();
        }
    };
    pushOffCentre(25);
    EXPECT_LT(glm::length(body.angularVelocity()), 1e-6f);
    EXPECT_GT(body.velocity().z, 1.0f) << "it still moves";

    // The same body goes on with its state, so this also shows that the frozen axes can be changed
    // on a live body and take effect from the next steps.
    body.setFrozenRotation({true, false, true});
    pushOffCentre(25);
    EXPECT_NEAR(body.angularVelocity().x, 0.0f, 1e-6f);
    EXPECT_NEAR(body.angularVelocity().z, 0.0f, 1e-6f);
    EXPECT_LT(body.angularVelocity().y, -0.5f) << "free about y: r×F has −y";

    body.setFrozenRotation({false, false, false});
    pushOffCentre(25);
    EXPECT_GT(body.angularVelocity().x, 0.3f) << "released about x: r×F has +x";
}

TEST(FrozenAxes, FrozenPositionHoldsTheAxis) {
    PhysicsScene scene;
    RigidBody& body = scene.addSphere({0, 10, 0});
    body.setFrozenPosition({false, true, false});
    scene.run(0.5f);
    // Gravity has pulled down for half a second and the impulse now pushes up. The frozen axis has
    // to discard both, while the x part of the same impulse goes through untouched.
    body.addForce({1.0f, 5.0f, 0.0f}, ForceMode::Impulse);
    scene.run(0.5f);
    EXPECT_FLOAT_EQ(body.position().y, 10.0f);
    EXPECT_NEAR(body.velocity().x, 1.0f, 1e-4f);
}

TEST(CentreOfMass, MovedAtRunTimeKeepsTheCollidersAndPushesThroughTheNewCentre) {
    PhysicsScene scene(weightless());
    RigidBody& body = scene.addBox({1.0f, 2.0f, 3.0f}, {2.0f, 1.0f, 1.0f});
    body.setAngularDrag(0.0f);
    scene.step();
    // Moving the centre of mass shifts the body's frame, and the shapes must be shifted back by
    // the same amount. Comparing the collider's bounds before and after catches a shape dragged
    // along by the 0.8 m.
    const glm::vec3 boundsBefore = body.getComponent<BoxCollider>()->boundsCenter();
    body.setCenterOfMass({0.8f, 0.0f, 0.0f});
    scene.step();
    EXPECT_NEAR(glm::length(body.getComponent<BoxCollider>()->boundsCenter() - boundsBefore), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(body.transform().position() - glm::vec3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(body.worldCenterOfMass() - glm::vec3(1.8f, 2.0f, 3.0f)), 0.0f, 1e-5f);

    for (int i = 0; i < 10; ++i) {
        // Pushes through the centre of mass as the body reports it. If that differed from the
        // centre the simulation turns about, the force would have an arm and the box would start
        // to spin.
        body.addForceAtPosition({0.0f, 0.0f, 4.0f}, body.worldCenterOfMass());
        scene.step();
    }
    EXPECT_LT(glm::length(body.angularVelocity()), 1e-5f) << "pushed at its centre of mass";
    EXPECT_GT(body.velocity().z, 0.5f);

    // The object's origin is now 0.8 m from the centre of mass, so the impulse of 4 has an angular
    // part of 3.2 about +y.
    body.addForceAtPosition({0.0f, 0.0f, 4.0f}, body.transform().position(), ForceMode::Impulse);
    EXPECT_GT(glm::length(body.angularVelocity()), 0.1f) << "pushed at the old centre, it turns";
}

TEST(CentreOfMass, DecidesWhetherATiltedBoxTipsOver) {
    // A 0.6 m wide, 2 m tall box tilted 20° on an edge tips over when its centre of mass is
    // outside the edge: the tipping angle is atan(half width / height of the centre of mass).
    struct Case {
        const char* what;
        float centreAboveBottom;
        bool tips;
    };
    const Case cases[] = {
        {"centre of mass in the middle: tips at 16.7°", 1.0f, true},
        {"centre of mass 5 cm above the bottom: tips at 80°", 0.05f, false},
    };
    for (const Case& c : cases) {
        PhysicsScene scene;
        scene.addFloor();
        RigidBody& body = scene.addBox({0.0f, 1.2f, 0.0f}, {0.6f, 2.0f, 0.6f});
        // The setter takes local coordinates measured from the box's middle, which is 1 m above
        // its bottom. A centre 0.05 m up therefore becomes −0.95.
        body.setCenterOfMass({0.0f, c.centreAboveBottom - 1.0f, 0.0f});
        GameObject& object = body.gameObject();
        // Tilted 20°, the lowest edge is about 1.04 m below the middle, so starting at 1.2 m
        // leaves some 0.16 m of air instead of a box stuck in the floor.
        object.transform().setEulerAngles({0.0f, 0.0f, 20.0f});
        float largestTilt = 0.0f;
        for (int i = 0; i < 150; ++i) {
            scene.step();
            // The y part of the up vector is the cosine of the tilt. Rounding can carry it
            // slightly past 1, where acos returns NaN, hence the clamp.
            const float tilt = glm::degrees(std::acos(std::clamp(object.transform().up().y, -1.0f, 1.0f)));
            largestTilt = std::max(largestTilt, tilt);
        }
        if (c.tips) {
            EXPECT_GT(largestTilt, 80.0f) << c.what;
        } else {
            // Half a degree above the starting tilt: the low-centred box may only rock back
            // upright, never lean further on its way.
            EXPECT_LT(largestTilt, 20.5f) << c.what;
        }
    }
}

TEST(Kinematic, MovedByItsTransformItPushesADynamicBoxAside) {
    PhysicsScene scene;
    scene.addFloor();
    GameObject& pusher = scene.world.createObject("pusher");
    pusher.transform().setPosition({-3.0f, 0.5f, 0.0f});
    pusher.addComponent<BoxCollider>().size = {1.0f, 1.0f, 2.0f};
    auto& kinematic = pusher.addComponent<RigidBody>();
    kinematic.setKinematic(true);
    // The facing sides start 2 m apart. At 0.04 m a step the pusher arrives after 50 steps and
    // shoves for the other 50, ending with its face at x = 1.5 and the box's centre near 2.
    RigidBody& box = scene.addBox({0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, 5.0f);
    scene.run(0.5f);
    const float speed = 2.0f;  // m/s
    for (int i = 0; i < 100; ++i) {
        pusher.transform().translate({speed * PhysicsScene::kStep, 0.0f, 0.0f});
        // Taken after the game code's move and before the step, so the comparison below reveals
        // any write by physics to the transform.
        const float pusherX = pusher.transform().position().x;
        scene.step();
        EXPECT_FLOAT_EQ(pusher.transform().position().x, pusherX) << "physics leaves a kinematic transform alone";
        // Compares the box's near face with the pusher's leading face and allows 5 cm of overlap,
        // since contacts may sink in a little before they are resolved.
        EXPECT_GE(box.position().x - 0.5f, pusherX + 0.5f - 0.05f) << "no passing through, step " << i;
    }
    EXPECT_GT(box.position().x, 1.9f) << "pushed along";
    EXPECT_NEAR(kinematic.velocity().x, speed, 0.01f) << "a kinematic body moves with the speed of its moves";
}

TEST(Kinematic, MovePositionGoesThereOverTheNextStep) {
    PhysicsScene scene(weightless());
    RigidBody& body = scene.addBox({0, 0, 0});
    body.setKinematic(true);
    scene.step();
    body.movePosition({0.4f, 0.0f, 0.0f});
    scene.step();
    EXPECT_NEAR(body.transform().position().x, 0.4f, 1e-5f);
    // The velocity comes from the move itself: 0.4 m in one 0.02 s step is 20 m/s. With no new
    // move it must drop to 0 on the next step, or touching bodies would go on being pushed.
    EXPECT_NEAR(body.velocity().x, 0.4f / PhysicsScene::kStep, 1e-2f);
    scene.step();
    EXPECT_NEAR(body.velocity().x, 0.0f, 1e-4f) << "standing still again";
}

TEST(DetectCollisions, OffTheBodyFallsThroughTheFloorAsInFreeFall) {
    PhysicsScene scene;
    scene.addFloor();
    RigidBody& body = scene.addBox({0.0f, 2.0f, 0.0f});
    body.setDetectCollisions(false);
    scene.run(2.0f);
    // Two seconds of fall end at 2 − 2·g, far below the floor, so any contact on the way would
    // miss the 1 % margin.
    EXPECT_NEAR(body.position().y, 2.0f - 0.5f * kG * 4.0f, 0.01f * 0.5f * kG * 4.0f);
    body.setDetectCollisions(true);
    // Brought back above the floor and stopped, because the fall has left it deep below with a
    // high downward speed.
    body.setPosition({0.0f, 2.0f, 0.0f});
    body.setVelocity(glm::vec3(0.0f));
    scene.run(2.0f);
    EXPECT_NEAR(body.position().y, 0.5f, 0.01f) << "detecting again, it lands";
}

// A body that detects nothing is carried by the physics layer, not by Bullet: it must move
// as Bullet would have moved it where it meets nothing (a far traffic car drives on where it
// would have), whatever its frozen axes and its turn.
TEST(DetectCollisions, OffABodyMovesAsADetectingOneInFreeSpace) {
    PhysicsScene scene(weightless());
    RigidBody& detecting = scene.addBox({0.0f, 0.0f, 0.0f}, {1.8f, 1.3f, 4.4f}, 1300.0f, "detecting");
    // Placed 50 m away so that the two bodies cannot meet. Their start poses differ only by this
    // offset, which is subtracted again before the paths are compared.
    RigidBody& carried = scene.addBox({0.0f, 0.0f, 50.0f}, {1.8f, 1.3f, 4.4f}, 1300.0f, "carried");
    for (RigidBody* body : {&detecting, &carried}) {
        body->setFrozenRotation({true, false, true});
        body->setFrozenPosition({false, true, false});
    }
    scene.step();
    carried.setDetectCollisions(false);
    for (int frame = 0; frame < 150; ++frame) {
        // As a traffic car's driver does every frame: velocity along the heading, a yaw rate.
        for (RigidBody* body : {&detecting, &carried}) {
            // The 0.4 m/s upwards is there to be refused: y is frozen, and a carrier that ignored
            // frozen axes would lift the body by 1.2 m in the 3 s.
            body->setVelocity(body->transform().forward() * 12.0f + glm::vec3(0.0f, 0.4f, 0.0f));
            body->setAngularVelocity({0.0f, 0.3f, 0.0f});
        }
        scene.step();
    }
    const glm::vec3 drift = carried.position() - glm::vec3(0.0f, 0.0f, 50.0f) - detecting.position();
    EXPECT_LT(glm::length(drift), 1e-3f) << "30 m of driving in a curve, the same path";
    EXPECT_LT(std::abs(glm::dot(carried.rotation(), detecting.rotation())) - 1.0f, 1e-5f);
    EXPECT_GT(std::abs(glm::dot(carried.rotation(), glm::quat(1, 0, 0, 0))), 0.0f);
    EXPECT_NEAR(carried.position().y, 0.0f, 1e-5f) << "a frozen axis holds";
    EXPECT_FALSE(carried.isSleeping()) << "carried on, not asleep";
}

// Switching off takes the body out of its contacts and out of the queries at once; switching
// on brings it back where it has got to, and the broadphase finds it there.
TEST(DetectCollisions, SwitchingEndsAndResumesContactsAndRays) {
    PhysicsScene scene;
    scene.addFloor();
    RigidBody& box = scene.addBox({0.0f, 0.5f, 0.0f});
    auto& heard = box.gameObject().addComponent<EventRecorder>();
    scene.run(0.5f);
    ASSERT_FALSE(heard.of(EventRecorder::Kind::ContactStay).empty()) << "resting on the floor";
    // Starts the ray from the box's position at the time of each call, so it stays above the box
    // after the box has moved.
    const auto rayDown = [&] { return scene.physics.raycast(box.position() + glm::vec3(0, 3, 0), {0, -1, 0}, 10.0f); };
    ASSERT_TRUE(rayDown() && rayDown()->body.get() == &box);

    box.setDetectCollisions(false);
    // Without its contact nothing holds the box up. Turning gravity off keeps it level with the
    // floor, so it can touch the floor again when detection returns.
    box.setUseGravity(false);
    box.setVelocity({4.0f, 0.0f, 0.0f});
    scene.step();
    EXPECT_EQ(heard.of(EventRecorder::Kind::ContactExit).size(), 1u) << "its contact with the floor ended";
    const auto hit = rayDown();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "floor") << "the ray passes through it";
    scene.run(1.0f);
    // One step and then one second at 4 m/s make 4.08 m, travelled without floor friction because
    // the contact is gone.
    EXPECT_NEAR(box.position().x, 4.0f * (1.0f + PhysicsScene::kStep), 0.01f) << "it moved on by its velocity";

    // The first landing was recorded too. Clearing the list makes sure that the ContactEnter found
    // below comes from switching detection on again.
    heard.events.clear();
    box.setUseGravity(true);
    box.setDetectCollisions(true);
    scene.step();
    EXPECT_FALSE(heard.of(EventRecorder::Kind::ContactEnter).empty()) << "on the floor again, where it got to";
    EXPECT_TRUE(rayDown() && rayDown()->body.get() == &box);
}

TEST(Explosion, ImpulseFallsOffLinearlyWithTheDistanceOfTheClosestPoint) {
    const float force = 10.0f;
    const float radius = 5.0f;
    const float mass = 2.0f;
    for (const float distance : {0.5f, 1.0f, 2.5f, 4.9f, 5.0f, 6.0f}) {
        PhysicsScene scene(weightless());
        // A sphere whose surface is `distance` from the centre of the explosion.
        RigidBody& body = scene.addSphere({distance + 0.5f, 0.0f, 0.0f}, 0.5f, mass);
        scene.step();
        body.addExplosionForce(force, glm::vec3(0.0f), radius, 0.0f, ForceMode::Impulse);
        // At 1 m the impulse is 10 · (1 − 1/5) = 8, which gives the 2 kg body 4 m/s. At the radius
        // itself and beyond, the result is exactly 0 and never negative.
        const float expected = distance < radius ? force * (1.0f - distance / radius) / mass : 0.0f;
        EXPECT_NEAR(body.velocity().x, expected, 0.02f * expected + 1e-6f) << distance;
        EXPECT_NEAR(glm::length(body.angularVelocity()), 0.0f, 1e-5f) << "pushed along its centre line";
    }
}

TEST(Explosion, TheUpwardsModifierLifts) {
    PhysicsScene scene(weightless());
    RigidBody& body = scene.addSphere({3.0f, 0.0f, 0.0f}, 0.5f, 2.0f);
    scene.step();
    body.addExplosionForce(10.0f, glm::vec3(0.0f), 5.0f, 1.0f, ForceMode::Impulse);
    EXPECT_GT(body.velocity().y, 0.5f);
    // The modifier may turn the push but not strengthen it. The closest surface point is 2.5 m
    // away, so the speed stays 10 · 0.5 / 2 = 2.5 m/s. Measuring the falloff from a centre lowered
    // by 1 m would give about 2.34 and fail.
    EXPECT_NEAR(glm::length(body.velocity()), 10.0f * (1.0f - 2.5f / 5.0f) / 2.0f, 0.02f * 2.5f);
}

TEST(ContinuousCollision, AFastSmallBallTunnelsThroughAThinWallUnlessContinuous) {
    // At 200 m/s a 5 cm ball moves 1 m a tick: a 5 cm wall lies between two ticks' poses.
    struct Case {
        CollisionDetection mode;
        bool stopped;
    };
    for (const Case c : {Case{CollisionDetection::Discrete, false}, Case{CollisionDetection::Continuous, true}}) {
        PhysicsScene scene(weightless());
        scene.addStaticBox({0.0f, 0.0f, 10.0f}, {4.0f, 4.0f, 0.05f}, "wall");
        RigidBody& ball = scene.addSphere({0.0f, 0.0f, 0.0f}, 0.05f);
        ball.setCollisionDetection(c.mode);
        scene.step();
        ball.setVelocity({0.0f, 0.0f, 200.0f});
        // Ten steps are 0.2 s, in which an unhindered ball covers 40 m. Its side of the wall at z
        // = 10 is then enough to tell passing from stopping.
        scene.step(10);
        EXPECT_EQ(ball.position().z < 10.0f, c.stopped) << (c.stopped ? "continuous" : "discrete");
    }
}

TEST(Teleport, SetPositionKeepsVelocityAndTransformsSetByGameCodeAreTaken) {
    PhysicsScene scene(weightless());
    RigidBody& body = scene.addSphere({0, 0, 0});
    scene.step();
    body.setVelocity({1.0f, 0.0f, 0.0f});
    body.setPosition({10.0f, 0.0f, 0.0f});
    EXPECT_NEAR(body.position().x, 10.0f, 1e-6f);
    scene.step();
    // The 1 m/s survives the teleport and carries the body 0.02 m further in the step. The same
    // holds below when the transform is set instead.
    EXPECT_NEAR(body.position().x, 10.0f + PhysicsScene::kStep, 1e-4f);
    EXPECT_NEAR(body.velocity().x, 1.0f, 1e-5f);
    body.transform().setPosition({-5.0f, 0.0f, 0.0f});
    scene.step();
    EXPECT_NEAR(body.position().x, -5.0f + PhysicsScene::kStep, 1e-4f) << "a transform set by game code teleports";
}

// Inside a tick a body's pose is converted once for all its readers; a listener that teleports
// the body must read the new pose back, and so must the listeners after it.
TEST(Teleport, ASubstepListenerReadsBackThePoseItTeleportedTo) {
    struct Reader final : SubstepListener {
        RigidBody* body = nullptr;
        glm::vec3 move{0.0f};  // teleports by this after reading, when not zero
        glm::vec3 before{0.0f};
        glm::vec3 after{0.0f};
        void beforeSubstep(float) override {
            glm::quat rotation;
            body->getPose(before, rotation);
            // The first read comes before the teleport on purpose: a pose cached by it must be
            // dropped by setPosition, or the second read returns the old one.
            if (move != glm::vec3(0.0f)) body->setPosition(before + move);
            body->getPose(after, rotation);
        }
    };
    PhysicsScene scene(weightless());
    RigidBody& body = scene.addSphere({0, 0, 0});
    scene.step();
    Reader mover;
    mover.body = &body;
    mover.move = glm::vec3(0.0f, 0.0f, 1.0f);
    Reader follower;
    follower.body = &body;
    scene.physics.addSubstepListener(&mover);
    // Registered after the mover, so within a tick it runs second. Its own move is zero, which
    // makes it a pure observer of the pose left by the mover.
    scene.physics.addSubstepListener(&follower);
    scene.step();
    // Both listeners are locals that are destroyed before the scene, so they are unregistered
    // while their pointers are still valid.
    scene.physics.removeSubstepListener(&mover);
    scene.physics.removeSubstepListener(&follower);
    // The fields are overwritten on every tick and hold those of the last one: the mover went from
    // 3 to 4, and the follower has to read 4.
    EXPECT_NEAR(mover.after.z - mover.before.z, 1.0f, 1e-5f) << "the teleporting listener reads its own move back";
    EXPECT_NEAR(follower.before.z, mover.after.z, 1e-5f) << "a later listener of the same tick sees the move";
    EXPECT_NEAR(body.position().z, 4.0f, 1e-4f) << "one move a tick, four ticks";
}

TEST(MaxAngularVelocity, SpinIsClamped) {
    PhysicsScene scene(weightless());
    RigidBody& body = scene.addSphere({0, 0, 0});
    body.maxAngularVelocity = 7.0f;
    body.setAngularDrag(0.0f);
    scene.step();
    body.addTorque({0.0f, 100.0f, 0.0f}, ForceMode::VelocityChange);
    // The clamp is only checked after a step. The test makes no claim about the spin read straight
    // after the call.
    scene.step();
    EXPECT_NEAR(glm::length(body.angularVelocity()), 7.0f, 1e-4f);
}

}  // namespace
}  // namespace engine::test
