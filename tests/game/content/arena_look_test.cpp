// The race scenes' look on the real scene builders: it adds nothing the physics or the game's
// random draws would feel (colliders, bodies, particles); the start lamps stand on a light tree
// beside the player's lane at the start line, low enough for the chase camera, dark until the
// race lights them green one by one, their glow following and going dark with the rig; the after-race handler gets a camera that sees its crowd and crew, the crowd's
// sounds, and a crowd and crew that act out a win or a defeat; the preview camera sweeps past
// the motorcycles on the line; the balloons wear their colours; the visible road lies on the
// riding surface; and the lamps stay within the renderer's light budget along the lanes.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/content/arena_look.h"
#include "game/content/race_arenas.h"
#include "game/content/sound_bank.h"
#include "game/match/room_manager.h"
#include "game/race/after_game_handler.h"
#include "game/race/lampu_controller.h"
#include "game/race/race_cameras.h"
#include "tests/game/content/look_test_support.h"
#include "tests/game/profile/profile_fixture.h"

namespace game::test {
namespace {

struct Arena {
    const char* name;
    void (*build)(engine::World&);
    void (*look)(engine::World&);
    glm::vec3 startLine;  // the start line's middle, between the lanes, on the road
    glm::vec3 playerLane; // where the player's lane crosses the start line, on the road
    glm::vec3 along;      // the way the riders race
    float afterRaceAlong; // metres from the start line where the race ends (finish, or the 201 m mark)
    const char* lookRoot; // the object the scenery hangs from
};
void PrintTo(const Arena& arena, std::ostream* out) { *out << arena.name; }

const Arena kArenas[] = {
    {"drag", buildDragArena, addDragArenaLook, {-62.0f, 0.0f, -10.86f}, {-62.0f, 0.0f, -8.53f}, {1.0f, 0.0f, 0.0f},
     350.7f, "dragArenaLook"},
    {"official", buildOfficialArena, addOfficialArenaLook, {-6.78f, 2.81f, 10.0f}, {-16.72f, 2.81f, 10.0f},
     {0.0f, 0.0f, 1.0f}, 201.0f, "officialArenaLook"},
    {"practice", buildPracticeStrip, addPracticeLook, {0.0f, 0.31f, 4.63f}, {0.0f, 0.31f, 4.63f}, {0.0f, 0.0f, 1.0f},
     201.0f, "practiceLook"},
};

constexpr glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};

class ArenaLook : public ProfileFixture, public ::testing::WithParamInterface<Arena> {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        world.addSystem(&physics);
        world.registerScene(kLookScene, "look test", [build = GetParam().build, look = GetParam().look](engine::World& w) {
            build(w);
            look(w);
        });
    }
    static constexpr int kLookScene = 90;
    void TearDown() override {
        RoomManager::Instance.reset();
        world.removeSystem(&physics);
        ProfileFixture::TearDown();
    }
    // The scene as its builder makes it, with the look added at its end, loaded as a race
    // scene is.
    void buildWithLook() { world.loadScene(kLookScene); }
    void runSeconds(float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 40.0f); ++frame) world.runFrame(0.025);
    }
    engine::Material& lampMaterial(const char* name) {
        auto* renderer = named(world, name).getComponent<engine::MeshRenderer>();
        if (renderer == nullptr || !renderer->material) throw std::logic_error(std::string("no lamp material on ") + name);
        return *renderer->material;
    }
    engine::Light& lampGlow(const char* name) {
        auto* light = named(world, name).getComponentInChildren<engine::Light>(true);
        if (light == nullptr) throw std::logic_error(std::string("no glow on lamp ") + name);
        return *light;
    }
    static const engine::AudioClip* clipOf(const engine::ObjectHandle& holder) {
        const engine::GameObject* object = holder.get();
        const auto* source = object != nullptr ? object->getComponent<engine::AudioSource>() : nullptr;
        return source != nullptr ? source->clip : nullptr;
    }
    // Whether a camera object, as it is now, has the point in its picture (16:9).
    static bool sees(const engine::GameObject& eye, const glm::vec3& point) {
        const auto* camera = eye.getComponent<engine::Camera>();
        if (camera == nullptr) return false;
        const glm::vec4 clip = camera->projectionMatrix(16.0f / 9.0f) * camera->viewMatrix() * glm::vec4(point, 1.0f);
        if (clip.w <= 0.0f) return false;
        const glm::vec3 ndc = glm::vec3(clip) / clip.w;
        return std::abs(ndc.x) < 1.0f && std::abs(ndc.y) < 1.0f && ndc.z < 1.0f;
    }
    // The figures' middles: every crowd animator's figures and the crew's.
    std::vector<glm::vec3> figures(const afterGameHandler& handler) {
        std::vector<glm::vec3> middles;
        std::vector<engine::GameObject*> groups;
        for (const auto& crowd : handler.Crowds) groups.push_back(&crowd->gameObject());
        groups.push_back(&handler.temanMusuh->gameObject());
        for (engine::GameObject* group : groups) {
            for (engine::Transform* child : group->transform().children()) {
                middles.push_back(child->transformPoint({0.0f, 1.0f, 0.0f}));
            }
        }
        return middles;
    }

    engine::PhysicsWorld physics{world};
};

TEST_P(ArenaLook, AddsNothingThePhysicsOrTheRandomDrawsWouldFeel) {
    engine::World::BuildScope building(world);
    GetParam().build(world);
    const std::size_t colliders = countInWorld<engine::Collider>(world), bodies = countInWorld<engine::RigidBody>(world);
    const std::size_t particles = countInWorld<engine::ParticleSystem>(world);
    GetParam().look(world);
    GetParam().look(world);  // a second call leaves the scene as it is
    EXPECT_GT(countInWorld<engine::MeshRenderer>(world), 60u) << "the look is there";
    EXPECT_EQ(countInWorld<engine::Collider>(world), colliders);
    EXPECT_EQ(countInWorld<engine::RigidBody>(world), bodies);
    // Particle systems draw from the game's generator: one more would change every later draw.
    EXPECT_EQ(countInWorld<engine::ParticleSystem>(world), particles);
    // Whether the builder adds the look itself or not: the scenery holds nothing of the kind,
    // and nothing that is seen is solid (the arenas' physics objects have no meshes).
    engine::GameObject& scenery = named(world, GetParam().lookRoot);
    EXPECT_GT(countBelow<engine::MeshRenderer>(scenery), 20u);
    EXPECT_EQ(countBelow<engine::Collider>(scenery) + countBelow<engine::RigidBody>(scenery) +
                  countBelow<engine::ParticleSystem>(scenery),
              0u);
    for (engine::GameObject* root : world.rootObjects()) {
        for (const auto* renderer : root->getComponentsInChildren<engine::MeshRenderer>(true)) {
            const engine::GameObject& seen = renderer->gameObject();
            EXPECT_TRUE(seen.getComponent<engine::Collider>() == nullptr && seen.getComponent<engine::RigidBody>() == nullptr)
                << seen.name();
        }
    }
}

TEST_P(ArenaLook, StartLampsStandBesideTheLaneDarkUntilLitGreenOneByOne) {
    buildWithLook();
    const Arena& arena = GetParam();
    const char* lamps[] = {"1", "2", "3"};
    std::set<const engine::Material*> materials;
    for (const char* lamp : lamps) {
        SCOPED_TRACE(lamp);
        const glm::vec3 at = named(world, lamp).transform().position();
        const float along = glm::dot(at - arena.startLine, arena.along);
        EXPECT_GT(along, 0.0f) << "past the start line, in the waiting riders' view";
        EXPECT_LT(along, 3.0f) << "and near it";
        glm::vec3 across = at - arena.playerLane;
        across.y = 0.0f;
        across -= arena.along * glm::dot(across, arena.along);
        EXPECT_GT(glm::length(across), 1.5f) << "beside the player's lane, clear of the rider";
        EXPECT_LT(glm::length(across), 4.0f) << "close enough to be seen over his shoulder";
        EXPECT_GT(at.y - arena.startLine.y, 1.0f);
        EXPECT_LT(at.y - arena.startLine.y, 3.0f) << "low enough for the chase camera's view, pitched down";
        const engine::Material& material = lampMaterial(lamp);
        materials.insert(&material);
        EXPECT_LT(std::max({material.colour.r, material.colour.g, material.colour.b}), 0.2f) << "dark until lit";
        EXPECT_TRUE(!material.lit || glm::length(material.emission) > 0.1f) << "a lamp shines by itself";
    }
    EXPECT_EQ(materials.size(), 3u) << "each lamp its own material, or lighting one lights all";
    EXPECT_GT(named(world, "1").transform().position().y, named(world, "3").transform().position().y)
        << "the first light on top";

    LampuController* controller = LampuController::instance.get();
    ASSERT_NE(controller, nullptr);
    for (int lit = 1; lit <= 3; ++lit) {
        controller->TurnOnLampu(lit);
        world.runFrame(0.025);
        for (int lamp = 1; lamp <= 3; ++lamp) {
            SCOPED_TRACE(testing::Message() << "after light " << lit << ", lamp " << lamp);
            const bool green = lamp <= lit;
            EXPECT_EQ(lampMaterial(lamps[lamp - 1]).colour == kGreen, green);
            const engine::Light& glow = lampGlow(lamps[lamp - 1]);
            EXPECT_EQ(glow.colour.g > 0.9f && glow.colour.r < 0.1f, green) << "the glow takes the lamp's colour";
            EXPECT_GT(glow.intensity, 0.0f);
        }
    }
    runSeconds(2.2f);  // the rig hides itself 2 s after the third light
    for (const char* lamp : lamps) {
        EXPECT_EQ(lampGlow(lamp).intensity, 0.0f) << "a hidden lamp leaves no halo";
        EXPECT_FALSE(lampGlow(lamp).enabled()) << "nor takes a place among the renderer's lights";
    }
}

TEST_P(ArenaLook, TheChimeAndTheCrowdsSoundsAreWired) {
    buildWithLook();
    ASSERT_NE(LampuController::instance.get(), nullptr);
    EXPECT_EQ(clipOf(LampuController::instance->TingSound), &sounds::startLightChime());
    afterGameHandler* handler = afterGameHandler::instance.get();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(clipOf(handler->hurraySound), &sounds::crowdCheer());
    EXPECT_EQ(clipOf(handler->booSound), &sounds::crowdBoo());
}

TEST_P(ArenaLook, TheAfterRaceCameraSeesTheCrowdAndTheCrewWhileItSweeps) {
    buildWithLook();
    afterGameHandler* handler = afterGameHandler::instance.get();
    ASSERT_NE(handler, nullptr);
    engine::GameObject* eye = handler->CameraAfterGame.get();
    ASSERT_NE(eye, nullptr);
    ASSERT_NE(eye->getComponent<engine::Camera>(), nullptr);
    EXPECT_FALSE(eye->activeSelf()) << "off until the race is over";
    ASSERT_GE(handler->Crowds.size(), 3u);
    ASSERT_FALSE(handler->temanMusuh.empty());
    for (const auto& crowd : handler->Crowds) {
        ASSERT_FALSE(crowd.empty());
        EXPECT_NE(crowd.get(), handler->temanMusuh.get()) << "the crew is not part of the crowd";
    }
    const Arena& arena = GetParam();
    eye->setActive(true);
    for (float seconds : {0.0f, 6.0f, 20.0f}) {  // start, middle and end of its drift
        runSeconds(seconds);
        SCOPED_TRACE(testing::Message() << seconds << " s after it came on");
        for (const glm::vec3& figure : figures(*handler)) EXPECT_TRUE(sees(*eye, figure)) << "a figure at " << figure.x << ", " << figure.z;
        EXPECT_TRUE(sees(*eye, arena.startLine + arena.along * arena.afterRaceAlong + glm::vec3(0.0f, 1.0f, 0.0f)))
            << "the line the race ended at";
    }
}

struct Outcome {
    bool playerWins;
    const char* crowd;
    const char* crew;
};

// How a figure stands, from its moving parts (crowd.h): an arm hangs along its -y, so a
// raised one has its up axis pointing down; a lowered head looks at the ground.
struct Stance {
    bool armsUp = false, headDown = false;
    float highestJump = 0.0f;
};

TEST_P(ArenaLook, TheCrowdActsOutTheResultAndTheCrewTheOpposite) {
    for (const Outcome outcome : {Outcome{true, "hurray", "sad"}, Outcome{false, "sad", "hurray"}}) {
        SCOPED_TRACE(outcome.playerWins ? "a win" : "a defeat");
        world.loadScene(kLookScene);  // a fresh scene for each outcome
        afterGameHandler* handler = afterGameHandler::instance.get();
        ASSERT_NE(handler, nullptr);
        ASSERT_FALSE(handler->Crowds.empty());
        ASSERT_FALSE(handler->temanMusuh.empty());
        std::vector<engine::Animator*> crowd;
        for (const auto& fan : handler->Crowds) crowd.push_back(fan.get());
        engine::Animator* crew = handler->temanMusuh.get();
        for (engine::Animator* group : crowd) EXPECT_EQ(group->currentState(), "idle") << "nobody cheers before the end";
        EXPECT_EQ(crew->currentState(), "idle");

        handler->PlayAfterGame(outcome.playerWins);
        ASSERT_NE(handler->CameraAfterGame.get(), nullptr);
        EXPECT_TRUE(handler->CameraAfterGame->activeSelf());
        for (engine::Animator* group : crowd) {
            EXPECT_EQ(group->currentState(), outcome.crowd);
            EXPECT_TRUE(group->gameObject().activeInHierarchy()) << "shown with the after-race camera";
        }
        EXPECT_EQ(crew->currentState(), outcome.crew);

        // A second of it: the figures move as their state says.
        std::vector<engine::Animator*> everyone = crowd;
        everyone.push_back(crew);
        std::vector<Stance> stances(everyone.size());
        for (int frame = 0; frame < 40; ++frame) {
            world.runFrame(0.025);
            for (std::size_t i = 0; i < everyone.size(); ++i) {
                engine::Transform* first = everyone[i]->transform().child(0);
                ASSERT_NE(first, nullptr);
                engine::GameObject& figure = first->gameObject();
                const engine::GameObject* body = findBelow(figure, "body");
                const engine::GameObject* head = findBelow(figure, "head");
                const engine::GameObject* arm = findBelow(figure, "rightArm");
                ASSERT_TRUE(body != nullptr && head != nullptr && arm != nullptr);
                stances[i].armsUp = arm->transform().up().y < -0.5f;
                stances[i].headDown = head->transform().forward().y < -0.4f;
                stances[i].highestJump = std::max(stances[i].highestJump, body->transform().localPosition().y);
            }
        }
        for (std::size_t i = 0; i < everyone.size(); ++i) {
            const bool cheering = std::string(everyone[i] == crew ? outcome.crew : outcome.crowd) == "hurray";
            SCOPED_TRACE(everyone[i] == crew ? "the crew" : "a fan");
            EXPECT_EQ(stances[i].armsUp, cheering);
            EXPECT_EQ(stances[i].highestJump > 0.1f, cheering) << "cheering jumps";
            EXPECT_EQ(stances[i].headDown, !cheering);
        }
    }
}

TEST_P(ArenaLook, ThePreviewCameraSweepsPastTheMotorcyclesOnTheLine) {
    buildWithLook();
    CameraPreview* preview = CameraPreview::instance.get();
    ASSERT_NE(preview, nullptr);
    engine::GameObject* eye = preview->camera.get();
    ASSERT_NE(eye, nullptr);
    ASSERT_NE(eye->getComponent<engine::Camera>(), nullptr);
    EXPECT_FALSE(eye->activeSelf()) << "the motorcycles' set-up switches it on";
    preview->EnableCameraPreview();
    const Arena& arena = GetParam();
    const glm::vec3 waiting = arena.startLine - arena.along * 4.0f + glm::vec3(0.0f, 0.8f, 0.0f);  // the spawns
    const glm::vec3 first = eye->transform().position();
    for (int step = 0; step < 6; ++step) {
        EXPECT_TRUE(sees(*eye, waiting)) << "step " << step;
        runSeconds(0.5f);
    }
    EXPECT_GT(glm::length(eye->transform().position() - first), 5.0f) << "it sweeps";
    preview->DisableCameraPreview();
    EXPECT_FALSE(eye->activeSelf());
}

TEST_P(ArenaLook, BalloonsWearTheirColours) {
    buildWithLook();
    for (const auto& [name, channel] : {std::pair{"BalonHijau", 1}, std::pair{"BalonMerah", 0}}) {
        SCOPED_TRACE(name);
        engine::GameObject& balloon = named(world, name);
        EXPECT_EQ(balloon.getComponent<engine::MeshRenderer>(), nullptr) << "the skin is its own object";
        auto* skin = balloon.getComponentInChildren<engine::MeshRenderer>();
        ASSERT_NE(skin, nullptr) << "a child, so it turns and bobs with the balloon";
        ASSERT_TRUE(skin->material);
        const glm::vec3 glow = skin->material->emission;
        EXPECT_EQ(std::max({glow.r, glow.g, glow.b}), glow[channel]) << "green for the booster, red for the bomb";
    }
}

TEST_P(ArenaLook, TheVisibleRoadLiesOnTheRidingSurface) {
    buildWithLook();
    const auto* surface = named(world, "strip").getComponent<engine::MeshCollider>();
    ASSERT_NE(surface, nullptr);
    const float riding = surface->vertices.front().y;
    int roads = 0;
    for (engine::MeshRenderer* renderer : world.findComponents<engine::MeshRenderer>()) {
        if (renderer->gameObject().name().rfind("road", 0) != 0) continue;
        ++roads;
        const engine::Transform& at = renderer->transform();
        for (const engine::Vertex& vertex : renderer->mesh->vertices) {
            const float height = at.transformPoint(vertex.position).y;
            ASSERT_GE(height, riding) << "a sunk road hides the wheels";
            ASSERT_LE(height, riding + 0.03f) << "a floating road leaves the wheels in the air";
        }
    }
    EXPECT_GT(roads, 0);
    // The lanes the riders take are on it.
    const Arena& arena = GetParam();
    bool startCovered = false;
    for (engine::MeshRenderer* renderer : world.findComponents<engine::MeshRenderer>()) {
        if (renderer->gameObject().name().rfind("road", 0) != 0) continue;
        const glm::vec3 local = renderer->transform().inverseTransformPoint(arena.startLine);
        glm::vec2 low(1e9f), high(-1e9f);
        for (const engine::Vertex& vertex : renderer->mesh->vertices) {
            low = glm::min(low, glm::vec2(vertex.position.x, vertex.position.z));
            high = glm::max(high, glm::vec2(vertex.position.x, vertex.position.z));
        }
        startCovered = startCovered || (local.x > low.x + 2.0f && local.x < high.x - 2.0f && local.z >= low.y && local.z <= high.y);
    }
    EXPECT_TRUE(startCovered);
}

TEST_P(ArenaLook, LampsStayWithinTheLightBudgetAlongTheLanes) {
    buildWithLook();
    std::vector<const engine::Light*> lamps;
    for (engine::Light* light : world.findComponents<engine::Light>()) {
        if (light->type == engine::Light::Type::Point && light->gameObject().name().rfind("lampLight", 0) == 0) {
            lamps.push_back(light);
        }
    }
    ASSERT_GE(lamps.size(), 6u) << "a lit strip";
    const Arena& arena = GetParam();
    // The renderer lights a mesh with the 8 point lights nearest the camera; the two
    // motorcycles' brake lights are always among them.
    const std::size_t budget = engine::Light::kMaxPointLights - 2;
    std::size_t darkest = lamps.size();
    for (float metres = -20.0f; metres < arena.afterRaceAlong + 40.0f; metres += 5.0f) {
        const glm::vec3 lane = arena.startLine + arena.along * metres;
        std::size_t reaching = 0;
        for (const engine::Light* lamp : lamps) {
            if (glm::length(lamp->transform().position() - lane) < lamp->range) ++reaching;
        }
        EXPECT_LE(reaching, budget) << metres << " m from the start line";
        darkest = std::min(darkest, reaching);
    }
    EXPECT_GE(darkest, 1u) << "no stretch of the race in the dark";
}

INSTANTIATE_TEST_SUITE_P(Arenas, ArenaLook, ::testing::ValuesIn(kArenas),
                         [](const ::testing::TestParamInfo<Arena>& arena) { return std::string(arena.param.name); });

}  // namespace
}  // namespace game::test
