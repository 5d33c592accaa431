// Queries: the ray cast (nearest hit, distance, normal, masks, triggers, an ignored body) and
// the sphere overlap over every kind of collider; and a triangle-mesh road that carries a box
// and answers rays at its height.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/support/physics_scene.h"

namespace engine::test {
namespace {

// With no gravity, resting bodies hold the places they are given, so expected distances follow
// from the layout alone.
PhysicsSettings weightless() {
    PhysicsSettings settings;
    settings.gravity = glm::vec3(0.0f);
    return settings;
}

// Along +z from the origin stand three unit boxes: the trigger with its front at 2.5, the near
// body at 4.5 and the static far box at 9.5, so each filter switched on or off uncovers a
// different one. The slope at x = 20 and the carrier at x = -20 are well off that line. Google
// Test builds a new fixture for each test, so no test sees another's changes.
class RaycastScene : public ::testing::Test {
protected:
    void SetUp() override {
        RigidBody& nearBox = scene.addBox({0.0f, 0.0f, 5.0f}, glm::vec3(1.0f), 1.0f, "near");
        nearBox.gameObject().setLayer(3);
        nearBody = &nearBox;
        scene.addStaticBox({0.0f, 0.0f, 10.0f}, glm::vec3(1.0f), "far");
        scene.addTrigger({0.0f, 0.0f, 3.0f}, glm::vec3(1.0f), "gate");
        BoxCollider& slope = scene.addStaticBox({20.0f, 0.0f, 0.0f}, {4.0f, 0.2f, 4.0f}, "slope");
        slope.transform().setRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)));
        GameObject& root = scene.world.createObject("carrier");
        root.transform().setPosition({-20.0f, 0.0f, 0.0f});
        GameObject& part = scene.world.createObject("carried part", &root);
        part.transform().setLocalPosition({3.0f, 0.0f, 0.0f});
        part.addComponent<BoxCollider>();
        // The root has no collider of its own; its only shape is the child's box at world x = -17,
        // so a hit there must be traced up to the parent's body.
        carrier = &root.addComponent<RigidBody>();
        scene.step();
    }

    PhysicsScene scene{weightless()};
    RigidBody* nearBody = nullptr;
    RigidBody* carrier = nullptr;
};

TEST_F(RaycastScene, FindsTheFirstHitThatPassesTheFilters) {
    const float s = std::sqrt(0.5f);
    struct Case {
        const char* what;
        glm::vec3 origin;
        glm::vec3 direction;
        float maxDistance;
        LayerMask mask;
        bool triggers;
        bool ignoreNear;
        const char* hit;  // the collider's object, or "" for none
        float distance;
        glm::vec3 normal;
    };
    // Distances run to the face, not the centre: the near box at z = 5 is 1 m deep, so its front
    // is at 4.5. The slope is 0.2 thick and turned by 45°, so a vertical line from its centre
    // leaves it after 0.1 / s = 0.141 m, and the ray from y = 10 travels 9.859 m. Turning the up
    // normal by 45° about z gives (-s, s, 0), with s = 0.707.
    const Case cases[] = {
        {"the nearer of two boxes", {0, 0, 0}, {0, 0, 1}, 100, kAllLayers, false, false, "near", 4.5f, {0, 0, -1}},
        {"its layer masked out", {0, 0, 0}, {0, 0, 1}, 100, kAllLayers & ~layerBit(3), false, false, "far", 9.5f, {0, 0, -1}},
        {"triggers when asked", {0, 0, 0}, {0, 0, 1}, 100, kAllLayers, true, false, "gate", 2.5f, {0, 0, -1}},
        {"its body ignored", {0, 0, 0}, {0, 0, 1}, 100, kAllLayers, false, true, "far", 9.5f, {0, 0, -1}},
        {"too short a ray", {0, 0, 0}, {0, 0, 1}, 4.0f, kAllLayers, false, false, "", 0, {}},
        {"a long direction is normalised", {0, 0, 0}, {0, 0, 3}, 100, kAllLayers, false, false, "near", 4.5f, {0, 0, -1}},
        {"down onto the top face", {0, 10, 5}, {0, -1, 0}, 100, kAllLayers, false, false, "near", 9.5f, {0, 1, 0}},
        {"a face turned by its object", {20, 10, 0}, {0, -1, 0}, 100, kAllLayers, false, false, "slope",
         10.0f - 0.1f / s, {-s, s, 0}},
        {"a collider on a body's child", {-17, 10, 0}, {0, -1, 0}, 100, kAllLayers, false, false, "carried part", 9.5f,
         {0, 1, 0}},
        {"a ray that misses everything", {0, 0, 0}, {0, 1, 0}, 100, kAllLayers, true, false, "", 0, {}},
    };
    for (const Case& c : cases) {
        const auto hit = scene.physics.raycast(c.origin, c.direction, c.maxDistance, c.mask, c.triggers,
                                               c.ignoreNear ? nearBody : nullptr);
        if (std::string(c.hit).empty()) {
            EXPECT_FALSE(hit.has_value()) << c.what;
            continue;
        }
        ASSERT_TRUE(hit.has_value()) << c.what;
        EXPECT_EQ(hit->object->name(), c.hit) << c.what;
        EXPECT_EQ(&hit->collider->gameObject(), hit->object.get()) << c.what;
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.what;
        EXPECT_NEAR(glm::length(hit->normal - c.normal), 0.0f, 1e-3f) << c.what;
        // The distance is measured along the unit direction whatever length was passed in: for (0,
        // 0, 3) the point must be at z = 4.5, not 13.5.
        EXPECT_NEAR(glm::length(hit->point - (c.origin + glm::normalize(c.direction) * c.distance)), 0.0f, 1e-3f) << c.what;
    }
}

TEST_F(RaycastScene, NamesTheBodyOfTheHitColliderAndNoneForStaticOnes) {
    const auto onNear = scene.physics.raycast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(onNear.has_value());
    EXPECT_EQ(onNear->body.get(), nearBody);
    const auto onCarrier = scene.physics.raycast({-17, 10, 0}, {0, -1, 0}, 100);
    ASSERT_TRUE(onCarrier.has_value());
    EXPECT_EQ(onCarrier->body.get(), carrier);
    // With layer 3 masked out the ray passes the near body and ends on the far box. That is a hit,
    // but one without a body, so the handle is empty.
    const auto onFar = scene.physics.raycast({0, 0, 0}, {0, 0, 1}, 100, kAllLayers & ~layerBit(3));
    ASSERT_TRUE(onFar.has_value());
    EXPECT_TRUE(onFar->body.empty());
}

TEST(OverlapSphere, FindsExactlyTheCollidersItOverlaps) {
    PhysicsScene scene(weightless());
    scene.addStaticBox({0, 0, 0}, glm::vec3(2.0f), "box");
    GameObject& ball = scene.world.createObject("ball");
    ball.transform().setPosition({4, 0, 0});
    ball.addComponent<SphereCollider>().radius = 0.5f;
    ball.setLayer(5);
    GameObject& pill = scene.world.createObject("capsule");
    pill.transform().setPosition({0, 0, 6});
    auto& capsule = pill.addComponent<CapsuleCollider>();
    capsule.radius = 0.5f;
    capsule.height = 3.0f;
    // Direction 2 lays the capsule along z, and its height of 3 includes the caps, so it runs from
    // z = 4.5 to 7.5.
    capsule.direction = 2;
    scene.addTrigger({0, 4, 0}, glm::vec3(1.0f), "trigger");
    GameObject& carrier = scene.world.createObject("carrier");
    carrier.transform().setPosition({-5, 0, 0});
    GameObject& part = scene.world.createObject("carried ball", &carrier);
    part.transform().setLocalPosition({0, 1, 0});
    part.addComponent<SphereCollider>().radius = 0.5f;
    carrier.addComponent<RigidBody>();
    GameObject& ground = scene.world.createObject("mesh");
    ground.transform().setPosition({0, -3, 0});
    auto& mesh = ground.addComponent<MeshCollider>();
    mesh.vertices = {{-10, 0, -10}, {10, 0, -10}, {-10, 0, 10}, {10, 0, 10}};
    mesh.indices = {0, 2, 1, 1, 2, 3};
    scene.step();

    struct Case {
        const char* what;
        glm::vec3 center;
        float radius;
        LayerMask mask;
        bool triggers;
        std::vector<std::string> expected;
    };
    // Most radii sit just either side of contact. From z = 4 a radius of 0.3 falls short of the
    // capsule's end at 4.5, and 0.6 reaches it. From x = 2.6 a radius of 1 spans 1.6 to 3.6: clear
    // of the box's face at 1, into the ball from 3.5. The wide sphere of 4.2 misses the capsule at
    // 4.5 and the carried ball, about 4.6 away; the trigger at 3.5 is in reach but not asked for.
    const std::vector<Case> cases = {
        {"inside the box", {0, 0, 0}, 0.1f, kAllLayers, false, {"box"}},
        {"a gap of 0.1 m to the box's face", {1.5f, 0, 0}, 0.4f, kAllLayers, false, {}},
        {"reaching into the box's face", {1.5f, 0, 0}, 0.6f, kAllLayers, false, {"box"}},
        {"the ball, not the box", {2.6f, 0, 0}, 1.0f, kAllLayers, false, {"ball"}},
        {"the ball's layer masked out", {2.6f, 0, 0}, 1.0f, kAllLayers & ~layerBit(5), false, {}},
        {"short of the capsule's cap", {0, 0, 4.0f}, 0.3f, kAllLayers, false, {}},
        {"into the capsule's cap", {0, 0, 4.0f}, 0.6f, kAllLayers, false, {"capsule"}},
        {"a trigger, not asked for", {0, 4, 0}, 0.2f, kAllLayers, false, {}},
        {"a trigger, asked for", {0, 4, 0}, 0.2f, kAllLayers, true, {"trigger"}},
        {"a collider on a body's child", {-5, 1.8f, 0}, 0.4f, kAllLayers, false, {"carried ball"}},
        {"the mesh", {3, -3.2f, 3}, 0.3f, kAllLayers, false, {"mesh"}},
        {"just above the mesh", {3, -2.8f, 3}, 0.1f, kAllLayers, false, {}},
        {"a wide sphere", {0, 0, 0}, 4.2f, kAllLayers, false, {"ball", "box", "mesh"}},
    };
    // Shared by all cases, so each call must replace what the last one left, or old names would
    // turn up in the next comparison.
    std::vector<Handle<Collider>> found;
    for (const Case& c : cases) {
        scene.physics.overlapSphere(c.center, c.radius, found, c.mask, c.triggers);
        std::vector<std::string> names;
        for (const auto& collider : found) names.push_back(collider->gameObject().name());
        // The order in which the query reports colliders is not checked: the names are sorted, and
        // the expected lists have to be alphabetical to match.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.expected) << c.what;
    }
}

// A road along +z: a strip of 2 m quads, 10 m wide, on an object lifted 1 m.
MeshCollider& addRoad(PhysicsScene& scene, float length) {
    GameObject& road = scene.world.createObject("road");
    road.transform().setPosition({0.0f, 1.0f, 0.0f});
    auto& mesh = road.addComponent<MeshCollider>();
    const int segments = static_cast<int>(length / 2.0f);
    // One row more than there are quads, as each quad needs a row at both ends: a length of 400
    // gives 200 quads, 201 rows and 402 vertices. Row i has its left vertex at index 2i and its
    // right one at 2i + 1.
    for (int i = 0; i <= segments; ++i) {
        const float z = static_cast<float>(i) * 2.0f;
        mesh.vertices.emplace_back(-5.0f, 0.0f, z);
        mesh.vertices.emplace_back(5.0f, 0.0f, z);
    }
    for (int i = 0; i < segments; ++i) {
        const unsigned a = 2u * static_cast<unsigned>(i);
        // Quad i joins rows i and i + 1. For i = 3, a is 6 and the triangles are 6, 8, 7 and 7, 8,
        // 9: they share the edge from 7 to 8 and are both wound to face up.
        mesh.indices.insert(mesh.indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
    return mesh;
}

TEST(MeshRoad, CarriesARestingBoxAndAnswersRaysAtItsHeight) {
    PhysicsScene scene;
    MeshCollider& road = addRoad(scene, 400.0f);
    // The vertices lie at local y = 0 and the object lifts them to 1, so the unit box must rest at
    // 1.5 and the ray from y = 10 must travel 9 m.
    RigidBody& box = scene.addBox({1.0f, 3.0f, 51.0f});
    scene.run(2.0f);
    EXPECT_NEAR(box.position().y, 1.5f, 0.01f);
    EXPECT_LT(glm::length(box.velocity()), 1e-3f);
    const auto hit = scene.physics.raycast({2.0f, 10.0f, 123.0f}, {0, -1, 0}, 20.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider.get(), &road);
    EXPECT_NEAR(hit->distance, 9.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
    EXPECT_FALSE(scene.physics.raycast({7.0f, 10.0f, 123.0f}, {0, -1, 0}, 20.0f).has_value()) << "beside the road";
}

TEST(MeshRoad, ABoxSlidesOverTheTriangleEdgesAsOnAFlatFloor) {
    // Stopping distance v²/(2·μ·g) across many triangle edges: no catching on them.
    PhysicsScene scene;
    addRoad(scene, 400.0f);
    RigidBody& box = scene.addBox({0.0f, 1.25f, 11.0f}, {1.0f, 0.5f, 1.0f});
    scene.run(0.5f);
    const float speed = 8.0f;
    box.setVelocity({0.0f, 0.0f, speed});
    scene.run(4.0f);
    // The friction values of the two surfaces are multiplied. From 8 m/s, with g = 9.81, that
    // makes 64 / (2 · 0.36 · 9.81) = 9.06 m in about 2.3 s, so the 4 s run lets the box come to
    // rest, after passing the row edges at z = 12, 14, 16, 18 and 20.
    const float mu = 0.6f * 0.6f;
    const float expected = speed * speed / (2.0f * mu * kG);
    EXPECT_NEAR(box.position().z - 11.0f, expected, 0.05f * expected);
    EXPECT_NEAR(box.position().x, 0.0f, 0.05f) << "straight on";
    EXPECT_NEAR(box.position().y, 1.25f, 0.01f);
}

TEST(MeshRoad, AMeshUnderADynamicBodyIsIgnoredWithAWarning) {
    PhysicsScene scene;
    // Capture starts before the components are made and runs through the step, so the warning is
    // caught whichever of them raises it.
    Log::instance().startCapture();
    GameObject& object = scene.world.createObject("meshy");
    object.transform().setPosition({0.0f, 5.0f, 0.0f});
    auto& mesh = object.addComponent<MeshCollider>();
    mesh.vertices = {{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}};
    mesh.indices = {0, 1, 2};
    object.addComponent<RigidBody>();
    scene.step();
    Log::instance().stopCapture();
    EXPECT_TRUE(Log::instance().capturedContains("mesh collider 'meshy' under rigid body 'meshy' is ignored"));
    // The ray runs from y = 10 to -10 through the middle of the triangle, and there is no floor,
    // so a miss shows that the mesh took no part.
    EXPECT_FALSE(scene.physics.raycast({0.0f, 10.0f, 0.0f}, {0, -1, 0}, 20.0f).has_value());
}


// ---- the first hit, when it is a body ----------------------------------------------------------

// The ray cast of callers that look only for moving things: the ray cast's own hit when that
// hit is on a body, nothing when the ray meets a static collider first or nothing at all.
struct BodyRayCase {
    const char* why;
    glm::vec3 origin, direction;
    float length;
    // ignoreBody hands the box to the query as the body to pass over; bodyOut switches off the
    // box's own collision detection instead.
    bool ignoreBody, bodyOut;
    const char* hit;  // the collider's object, or "" for none
    float distance;
};
// Google Test finds this overload through the argument's namespace and prints the case's reason
// instead of the raw bytes of the struct.
void PrintTo(const BodyRayCase& c, std::ostream* out) { *out << c.why; }

class RaycastBody : public ::testing::TestWithParam<BodyRayCase> {};

TEST_P(RaycastBody, AnswersAsTheRayCastWhenItsFirstHitIsABody) {
    const BodyRayCase& c = GetParam();
    PhysicsScene scene(weightless());
    scene.addFloor(-1.0f);
    scene.addStaticBox({0.0f, 0.0f, 20.0f}, glm::vec3(2.0f), "wall");
    RigidBody& body = scene.addBox({0.0f, 0.0f, 10.0f}, glm::vec3(1.0f), 1.0f, "box");
    // A body of two parts (a compound): its part off the centre answers for itself.
    GameObject& carrier = scene.world.createObject("carrier");
    carrier.transform().setPosition({-10.0f, 0.0f, 10.0f});
    // This part sits at z = 13 and the carrier's own box at z = 10, on two objects of one body, so
    // the name of the hit object tells the parts apart.
    scene.world.createObject("carried part", &carrier).addComponent<BoxCollider>().transform().setLocalPosition(
        {0.0f, 0.0f, 3.0f});
    carrier.addComponent<BoxCollider>();
    carrier.addComponent<RigidBody>();
    scene.step();
    // Comes after the step with none following, so the change has to reach the queries at once.
    if (c.bodyOut) body.setDetectCollisions(false);
    const RigidBody* ignore = c.ignoreBody ? &body : nullptr;
    const auto hit = scene.physics.raycastBody(c.origin, c.direction, c.length, ignore);
    ASSERT_EQ(hit.has_value(), std::string(c.hit) != "");
    if (!hit) return;
    EXPECT_EQ(hit->object->name(), c.hit);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    // The general cast, with the same ignored body, all layers and no triggers, is the reference:
    // the collider must be the same one and the distance exactly equal, not just near.
    const auto cast = scene.physics.raycast(c.origin, c.direction, c.length, kAllLayers, false, ignore);
    ASSERT_TRUE(cast.has_value());
    EXPECT_EQ(cast->collider.get(), hit->collider.get());
    EXPECT_EQ(cast->distance, hit->distance);
}

// Distances again run to the face. The wall is 2 m deep around z = 20, so a ray from z = 30 meets
// it at 21, before the box. The carried part ends at z = 13.5, which gives 30 - 13.5 = 16.5, and
// the carrier's top at 0.5 gives 5 - 0.5 = 4.5.
INSTANTIATE_TEST_SUITE_P(
    Rays, RaycastBody,
    ::testing::Values(
        BodyRayCase{"straight at the body", {0, 0, 0}, {0, 0, 1}, 50.0f, false, false, "box", 9.5f},
        BodyRayCase{"the direction need not be of unit length", {0, 0, 0}, {0, 0, 7}, 50.0f, false, false, "box", 9.5f},
        BodyRayCase{"short of the body: the length counts", {0, 0, 0}, {0, 0, 1}, 8.0f, false, false, "", 0.0f},
        BodyRayCase{"beside the body, on to the wall: a static collider is no body", {3, 0, 0}, {0, 0, 1}, 50.0f, false, false, "", 0.0f},
        BodyRayCase{"the wall in front hides the body behind it", {0, 0, 30}, {0, 0, -1}, 50.0f, false, false, "", 0.0f},
        BodyRayCase{"down onto the floor only", {0, 5, 0}, {0, -1, 0}, 10.0f, false, false, "", 0.0f},
        BodyRayCase{"the ignored body is passed over, and the wall behind is static", {0, 0, 0}, {0, 0, 1}, 50.0f, true, false, "", 0.0f},
        BodyRayCase{"a body out of collision detection is in no query", {0, 0, 0}, {0, 0, 1}, 50.0f, false, true, "", 0.0f},
        BodyRayCase{"pointing away", {0, 0, 0}, {0, 0, -1}, 50.0f, false, false, "", 0.0f},
        BodyRayCase{"a compound's part is named, not its body's first", {-10, 0, 30}, {0, 0, -1}, 50.0f, false, false, "carried part", 16.5f},
        BodyRayCase{"a compound's first part", {-10, 5, 10}, {0, -1, 0}, 10.0f, false, false, "carrier", 4.5f}));

// A fan of rays past a body moving fast across them, in front of a wall: every ray gives what
// the ray cast gives when that meets the body, and nothing where it meets the wall or nothing
// (the bounds both read lag the body by a tick alike).
TEST(RaycastBodyFan, MatchesTheRayCastRayForRay) {
    PhysicsScene scene(weightless());
    scene.addStaticBox({0.0f, 0.0f, 25.0f}, {20.0f, 2.0f, 1.0f}, "wall");
    RigidBody& body = scene.addBox({-30.0f, 0.0f, 10.0f});
    body.setVelocity({40.0f, 0.0f, 0.0f});
    int hits = 0;
    for (int frame = 0; frame < 75; ++frame) {
        scene.step();
        for (int ray = -20; ray <= 20; ++ray) {
            // The 41 rays spread up to 45° to either side. At z = 9.5, the depth of the body's
            // front, they are 0.475 m apart, so the box can meet more than one at a time. With a
            // length of 30 the outermost rays end at z = 21.2, short of the wall's front at 24.5,
            // so the fan holds plain misses as well as wall hits.
            const glm::vec3 direction{0.05f * static_cast<float>(ray), 0.0f, 1.0f};
            const auto cast = scene.physics.raycast(glm::vec3(0.0f), direction, 30.0f);
            const auto hit = scene.physics.raycastBody(glm::vec3(0.0f), direction, 30.0f);
            // The cast is tested first, as an empty result has no body to read.
            const bool onBody = cast && cast->body.get() == &body;
            ASSERT_EQ(hit.has_value(), onBody) << "frame " << frame << " ray " << ray;
            if (!onBody) continue;
            ++hits;
            EXPECT_EQ(hit->distance, cast->distance);
            EXPECT_EQ(hit->point, cast->point);
            EXPECT_EQ(hit->normal, cast->normal);
        }
    }
    // Without this count the test would pass even if no ray ever met the body, as both queries
    // would agree on finding none.
    EXPECT_GT(hits, 50) << "the body did cross the fan";
}

}  // namespace
}  // namespace engine::test
