// The motorcycles' look on the real templates: every piece the race moves carries its meshes
// (the spinning wheels under the wheel objects, the handlebar, each ragdoll limb, the brake
// light's lens), nothing of it collides or weighs, the visible wheels stand on the road, the
// lens glows as the brake light shines, and the rival's bike is told apart from the player's.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/content/bike_look.h"
#include "game/content/bike_templates.h"
#include "game/content/race_arenas.h"
#include "game/match/room_manager.h"
#include "game/race/bike_control.h"
#include "tests/game/content/look_test_support.h"
#include "tests/game/profile/profile_fixture.h"

namespace game::test {
namespace {

constexpr const char* kLimbs[] = {"hips",      "torso",     "head",      "upperArmL", "upperArmR", "lowerArmL",
                                  "lowerArmR", "upperLegL", "upperLegR", "lowerLegL", "lowerLegR"};

class BikeLook : public ProfileFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        world.addSystem(&physics);
        registerScenes(world);
    }
    void TearDown() override {
        RoomManager::Instance.reset();
        world.removeSystem(&physics);
        ProfileFixture::TearDown();
    }
    const BikeModel& model() const { return bikeModel(GetParam()); }
    // A motorcycle template instantiated on the drag strip's player lane, facing +x, with the
    // look added while it is built, as the template builder will do.
    engine::GameObject& spawn(bool bot, bool withLook = true) {
        engine::World::BuildScope building(world);
        const std::string path = std::string("PhotonPrefabs/") + (bot ? model().botName : model().playerName);
        engine::GameObject* root =
            world.instantiate(path, {-65.93f, 0.47f, bot ? -13.19f : -8.53f}, engine::Transform::fromEuler({0.0f, 90.0f, 0.0f})).get();
        if (root == nullptr) throw std::logic_error("no template " + path);
        if (withLook) addBikeLook(world, *root, body(*root), model().motorType, bot);
        return *root;
    }
    static engine::GameObject& body(engine::GameObject& root) {
        engine::GameObject* found = findBelow(root, "MainBody");
        if (found == nullptr) throw std::logic_error("no MainBody");
        return *found;
    }
    void road() {
        engine::World::BuildScope building(world);
        buildDragArena(world);
    }
    void runSeconds(float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 40.0f); ++frame) world.runFrame(0.025);
    }
    static bool hasMeshBelow(engine::GameObject& object) { return countBelow<engine::MeshRenderer>(object) > 0; }
    // The bodywork's renderer, which carries the palette every piece of the bike shares.
    static const engine::MeshRenderer& bodywork(engine::GameObject& root) {
        engine::GameObject* shell = findBelow(root, "bodyLook");
        const auto* renderer = shell != nullptr ? shell->getComponent<engine::MeshRenderer>() : nullptr;
        if (renderer == nullptr || !renderer->material || !renderer->material->texture) throw std::logic_error("no bodywork");
        return *renderer;
    }

    engine::PhysicsWorld physics{world};
};

TEST_P(BikeLook, EveryPieceTheRaceMovesCarriesItsMeshes) {
    engine::GameObject& root = spawn(false);
    for (const char* wheel : {"wheelFront", "wheelBack"}) {
        SCOPED_TRACE(wheel);
        engine::GameObject& spun = named(world, wheel);
        bool childMesh = false;
        for (engine::Transform* child : spun.transform().children()) childMesh = childMesh || hasMeshBelow(child->gameObject());
        EXPECT_TRUE(childMesh) << "tyre and rim under the wheel object, so its spin turns them";
    }
    EXPECT_NE(named(world, "handlebar").getComponent<engine::MeshRenderer>(), nullptr);
    for (const char* limb : kLimbs) {
        SCOPED_TRACE(limb);
        EXPECT_NE(named(world, limb).getComponent<engine::MeshRenderer>(), nullptr) << "a thrown rider is seen";
    }
    const BikeControl* bike = root.getComponent<BikeControl>();
    ASSERT_NE(bike, nullptr);
    ASSERT_FALSE(bike->bikeLights.brakeLights.empty());
    for (const engine::ObjectHandle& lamp : bike->bikeLights.brakeLights) EXPECT_TRUE(hasMeshBelow(*lamp.get()));
    EXPECT_GT(countBelow<engine::MeshRenderer>(body(root)), 15u) << "the bodywork";
}

// The objects the look adds to a motorcycle (the rest of it is meshes on the template's own).
bool underLookPiece(const engine::GameObject& object) {
    for (const engine::Transform* at = &object.transform(); at != nullptr; at = at->parent()) {
        const std::string& name = at->gameObject().name();
        if (name == "bodyLook" || name == "headLamp" || name == "brakeLens" || name == "tyre") return true;
    }
    return false;
}

TEST_P(BikeLook, NothingOfItCollidesOrWeighs) {
    for (const bool bot : {false, true}) {
        SCOPED_TRACE(bot ? "bot" : "player");
        engine::GameObject& plain = spawn(bot, false);
        engine::GameObject& dressed = spawn(bot, true);
        EXPECT_NE(findBelow(dressed, "bodyLook"), nullptr) << "the look is there";
        EXPECT_EQ(countBelow<engine::Collider>(dressed), countBelow<engine::Collider>(plain));
        EXPECT_EQ(countBelow<engine::WheelCollider>(dressed), countBelow<engine::WheelCollider>(plain));
        EXPECT_EQ(countBelow<engine::RigidBody>(dressed), countBelow<engine::RigidBody>(plain));
        EXPECT_EQ(countBelow<engine::ParticleSystem>(dressed), countBelow<engine::ParticleSystem>(plain));
        // Whether the template dresses itself or not: none of the look's own pieces is solid.
        for (const auto* collider : dressed.getComponentsInChildren<engine::Collider>(true)) {
            EXPECT_FALSE(underLookPiece(collider->gameObject())) << collider->gameObject().name();
        }
        for (const auto* body : dressed.getComponentsInChildren<engine::RigidBody>(true)) {
            EXPECT_FALSE(underLookPiece(body->gameObject())) << body->gameObject().name();
        }
        const std::size_t meshes = countBelow<engine::MeshRenderer>(dressed);
        addBikeLook(world, dressed, body(dressed), model().motorType, bot);
        EXPECT_EQ(countBelow<engine::MeshRenderer>(dressed), meshes) << "a second call leaves the bike as it is";
    }
}

TEST_P(BikeLook, TheWheelsStandOnTheRoad) {
    road();
    engine::GameObject& root = spawn(false);
    const BikeControl* bike = root.getComponent<BikeControl>();
    ASSERT_NE(bike, nullptr);
    runSeconds(1.5f);  // it settles on its suspension
    const float radius = bike->bikeWheels.setting.Radius;
    for (const char* name : {"wheelFront", "wheelBack"}) {
        SCOPED_TRACE(name);
        const engine::GameObject& wheel = named(world, name);
        EXPECT_NEAR(wheel.transform().position().y, radius, 0.03f) << "the tyre touches the road (y = 0)";
    }
}

TEST_P(BikeLook, TheBrakeLensGlowsAsTheBrakeLightShines) {
    road();
    engine::GameObject& root = spawn(false);
    const BikeControl* bike = root.getComponent<BikeControl>();
    ASSERT_NE(bike, nullptr);
    const engine::GameObject* lamp = bike->bikeLights.brakeLights.front().get();
    ASSERT_NE(lamp, nullptr);
    const auto* light = lamp->getComponent<engine::Light>();
    const auto* lens = lamp->getComponentInChildren<engine::MeshRenderer>();
    ASSERT_TRUE(light != nullptr && lens != nullptr && lens->material);
    // A standing bike's brake light eases up from dark to full (8); the lens follows it.
    float dimmest = 1e9f, brightest = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        world.runFrame(0.025);
        const float share = std::clamp(light->intensity / 8.0f, 0.0f, 1.0f);
        EXPECT_NEAR(lens->material->emission.r, light->colour.r * share, 0.02f) << "frame " << frame;
        dimmest = std::min(dimmest, lens->material->emission.r);
        brightest = std::max(brightest, lens->material->emission.r);
    }
    EXPECT_LT(dimmest, 0.5f * brightest) << "the glow did change with the light";
}

TEST_P(BikeLook, TheRivalsBikeIsToldApartFromThePlayers) {
    engine::GameObject& mine = spawn(false);
    engine::GameObject& rival = spawn(true);
    // Every piece of one bike shares one palette: compare the colours it holds.
    EXPECT_NE(bodywork(mine).material->texture->pixels(), bodywork(rival).material->texture->pixels());
    EXPECT_NE(bodywork(mine).material, bodywork(rival).material);
}

INSTANTIATE_TEST_SUITE_P(Models, BikeLook, ::testing::Values(0, 1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& model) { return std::string(bikeModel(model.param).motorType); });

// The models do not all look alike: a scooter, a commuter and a faired sports bike each have
// their own bodywork.
TEST(BikeSilhouettes, EachKindOfBikeHasItsOwnShape) {
    EXPECT_EQ(bikeSilhouette("beat"), BikeSilhouette::scooter);
    EXPECT_EQ(bikeSilhouette("metic"), BikeSilhouette::sportScooter);
    EXPECT_EQ(bikeSilhouette("cb100"), BikeSilhouette::naked);
    EXPECT_EQ(bikeSilhouette("ninja"), BikeSilhouette::faired);
    engine::World world;
    std::set<std::size_t> shapes;
    for (const BikeSilhouette silhouette :
         {BikeSilhouette::scooter, BikeSilhouette::sportScooter, BikeSilhouette::naked, BikeSilhouette::faired}) {
        engine::GameObject& root = world.createObject("bike");
        engine::GameObject& bodyObject = world.createObject("MainBody", &root);
        addBikeLook(world, root, bodyObject, silhouette, bikeLookColours("beat", false));
        engine::GameObject* shell = findBelow(root, "bodyLook");
        ASSERT_NE(shell, nullptr);
        const auto* renderer = shell->getComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        shapes.insert(renderer->mesh->vertices.size());
    }
    EXPECT_EQ(shapes.size(), 4u);
}

}  // namespace
}  // namespace game::test
