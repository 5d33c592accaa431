// The look must not change a race: the same race (the same seed, the autopilot on the
// player's bike) run with the arena's look and both motorcycles dressed, and run with every
// piece of the look taken away before the start, follows the very same path, frame by frame,
// to the last bit.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/mesh_renderer.h"
#include "game/content/arena_look.h"
#include "game/content/bike_look.h"
#include "game/content/wheel_on_axle.h"
#include "game/content/race_arenas.h"
#include "game/content/scenes.h"
#include "game/race/bike_control.h"
#include "game/race/race_autopilot.h"
#include "tests/game/content/race_world.h"

namespace game::test {
namespace {

struct Race {
    const char* mode;
    int scene;
    void (*build)(engine::World&);
    void (*look)(engine::World&);
};
void PrintTo(const Race& race, std::ostream* out) { *out << race.mode; }

// Where the two motorcycles' bodies were, every frame.
struct Trace {
    std::vector<glm::vec3> player, bot;
    std::vector<glm::quat> playerTurn;
};

// The objects the look adds under the race's own objects and the motorcycles.
bool lookPiece(const std::string& name) {
    for (const char* piece : {"bodyLook", "headLamp", "brakeLens", "tyre", "lampGlow", "skin", "TingSound", "hurraySound", "booSound"}) {
        if (name == piece) return true;
    }
    return false;
}

// Takes the look away: its scenery and cameras, the pieces it hung on the race's objects and
// the motorcycles, and what it put on their own objects (meshes, the wheels kept on their
// axles).
void removeLook(engine::World& world, engine::GameObject& object) {
    if (lookPiece(object.name())) {
        world.destroy(engine::ObjectHandle(object));
        return;
    }
    for (auto* mesh : object.getComponents<engine::MeshRenderer>()) world.destroy(*mesh);
    for (auto* wheel : object.getComponents<look::WheelOnAxle>()) world.destroy(*wheel);
    const std::vector<engine::Transform*> children = object.transform().children();
    for (engine::Transform* child : children) removeLook(world, child->gameObject());
}

void removeLook(engine::World& world) {
    for (engine::GameObject* root : world.rootObjects()) {
        const std::string& name = root->name();
        const bool lookRoot = name == "dragArenaLook" || name == "officialArenaLook" || name == "practiceLook" ||
                              name == "previewCamera" || name == "afterGameCamera";
        if (lookRoot) {
            world.destroy(engine::ObjectHandle(*root));
        } else {
            removeLook(world, *root);
        }
    }
}

Trace run(const Race& race, bool withLook) {
    RaceWorld stage(race.mode);
    engine::World& world = stage.world();
    Trace trace;
    // The scene and the motorcycles with their looks (the calls leave a scene or a bike that
    // has its look already as it is).
    world.registerScene(race.scene, "with its look", [build = race.build, look = race.look](engine::World& w) {
        build(w);
        look(w);
    });
    world.loadScene(race.scene);
    world.createObject("autopilot").addComponent<RaceAutopilot>().takeBalloon = true;
    world.runFrame(0.025);  // the motorcycles are spawned before the first frame
    std::vector<BikeControl*> bikes = world.findComponents<BikeControl>();
    for (BikeControl* bike : bikes) {
        addBikeLook(world, bike->gameObject(), *bike->bikeSetting.MainBody.get(), bike->motor_type, bike->thisIsBot);
    }
    if (!withLook) removeLook(world);
    EXPECT_EQ(world.findComponents<engine::MeshRenderer>().empty(), !withLook);
    for (int frame = 0; frame < 40 * 28; ++frame) {
        world.runFrame(0.025);
        for (BikeControl* bike : bikes) {
            (bike->thisIsBot ? trace.bot : trace.player).push_back(bike->racePosition());
            if (!bike->thisIsBot) trace.playerTurn.push_back(bike->transform().rotation());
        }
    }
    return trace;
}

class RaceLookReplay : public ::testing::TestWithParam<Race> {};

TEST_P(RaceLookReplay, TheLookLeavesTheRaceUntouched) {
    const Trace plain = run(GetParam(), false);
    const Trace dressed = run(GetParam(), true);
    ASSERT_FALSE(plain.player.empty());
    EXPECT_GT(glm::length(plain.player.back() - plain.player.front()), 150.0f) << "the race did run";
    ASSERT_EQ(dressed.player.size(), plain.player.size());
    ASSERT_EQ(dressed.bot.size(), plain.bot.size());
    for (std::size_t frame = 0; frame < plain.player.size(); ++frame) {
        ASSERT_EQ(dressed.player[frame], plain.player[frame]) << "the player's bike parted at frame " << frame;
        ASSERT_EQ(dressed.playerTurn[frame], plain.playerTurn[frame]) << "frame " << frame;
    }
    for (std::size_t frame = 0; frame < plain.bot.size(); ++frame) {
        ASSERT_EQ(dressed.bot[frame], plain.bot[frame]) << "the bot parted at frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, RaceLookReplay,
                         ::testing::Values(Race{"liar", kDragArenaScene, buildDragArena, addDragArenaLook},
                                           Race{"resmi", kOfficialArenaScene, buildOfficialArena, addOfficialArenaLook},
                                           Race{"practice", kPracticeScene, buildPracticeStrip, addPracticeLook}),
                         [](const ::testing::TestParamInfo<Race>& race) { return std::string(race.param.mode); });

}  // namespace
}  // namespace game::test
