// The end of each strip and what a finished motorcycle does there. The asphalt runs on at
// least 150 m past the finish, then a gravel trap and a catch barrier across the whole road
// close it (the colliders and the look stand on the same plan); a motorcycle that crosses the
// line flat out, the player's and the bot's, brakes to a standstill on the asphalt past the
// line and stays there without ever rolling back, and so does one held for a false start; and
// no race knocks the body on anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/arena_plan.h"
#include "game/content/race_arenas.h"
#include "game/profile/profile_keys.h"
#include "game/race/bike_control.h"
#include "game/race/race_autopilot.h"
#include "tests/game/content/race_scene_fixture.h"

namespace game::test {
namespace {

struct Strip {
    const char* name;
    const char* mode;
    int scene;
    const arena::StripPlan& (*plan)();
};
void PrintTo(const Strip& strip, std::ostream* out) { *out << strip.name; }

const Strip kStrips[] = {
    {"drag", "liar", kDragArenaScene, arena::dragArenaPlan},
    {"official", "resmi", kOfficialArenaScene, arena::officialArenaPlan},
    {"practice", "practice", kPracticeScene, arena::practicePlan},
};

class StripEnd : public RaceSceneFixture, public ::testing::WithParamInterface<Strip> {
protected:
    void SetUp() override {
        RaceSceneFixture::SetUp();
        Launcher::instance->RaceMode = GetParam().mode;
        world.loadScene(GetParam().scene);
        world.runFrame(0.025);
    }
    // The name of the solid collider a ray meets, or "" for none.
    std::string met(glm::vec3 from, glm::vec3 direction, float reach) const {
        const auto hit = physics.raycast(from, direction, reach);
        const engine::GameObject* object = hit ? hit->object.get() : nullptr;
        return object != nullptr ? object->name() : std::string();
    }
    std::string below(float along, float across) const {
        return met(GetParam().plan().toWorld(along, across, 2.0f), {0.0f, -1.0f, 0.0f}, 4.0f);
    }
};

TEST_P(StripEnd, TheRoadEndsInGravelAndACatchBarrierAcrossItsWholeWidth) {
    const arena::StripPlan& plan = GetParam().plan();
    if (plan.finishAlong) {
        EXPECT_GE(plan.runOffAlong - *plan.finishAlong, 150.0f) << "asphalt to brake on past the line";
    }
    const float gravel = (plan.runOffAlong + plan.catchAlong) * 0.5f;
    for (const float across : {plan.left + 0.5f, 0.0f, plan.right - 0.5f}) {
        SCOPED_TRACE(across);
        EXPECT_EQ(below(plan.runOffAlong - 1.0f, across), "strip");
        EXPECT_EQ(below(gravel, across), "runOff");
        // A bike's body height, along the strip from the gravel: the wall, where the plan puts it.
        const glm::vec3 from = plan.toWorld(gravel, across, 0.6f);
        const auto hit = physics.raycast(from, plan.ahead(), 100.0f);
        ASSERT_TRUE(hit.has_value()) << "nothing closes the road";
        EXPECT_EQ(hit->object->name(), "catchBarrier");
        EXPECT_NEAR(hit->distance, plan.catchAlong - gravel, 0.01f);
        EXPECT_EQ(below(plan.catchAlong + arena::kCatchDepth + 1.0f, across), "") << "the road's end is past the wall";
    }
    // A finish trigger is no obstacle: the wall is the first solid thing along the lanes.
    if (plan.finishAlong) {
        EXPECT_EQ(met(plan.toWorld(*plan.finishAlong - 5.0f, 0.0f, 0.6f), plan.ahead(), 1000.0f), "catchBarrier");
    }
}

TEST_P(StripEnd, TheVisibleAsphaltEndsWhereTheGravelBegins) {
    const arena::StripPlan& plan = GetParam().plan();
    float far = -1e9f;
    for (engine::MeshRenderer* renderer : world.findComponents<engine::MeshRenderer>()) {
        if (renderer->gameObject().name().rfind("road", 0) != 0) continue;
        for (const engine::Vertex& vertex : renderer->mesh->vertices) {
            const glm::vec3 at = renderer->transform().transformPoint(vertex.position);
            far = std::max(far, glm::dot(at - plan.origin, plan.ahead()));
        }
    }
    EXPECT_NEAR(far, plan.runOffAlong, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Strips, StripEnd, ::testing::ValuesIn(kStrips),
                         [](const ::testing::TestParamInfo<Strip>& strip) { return std::string(strip.param.name); });

struct HoldCase {
    const char* why;
    const char* mode;
    int motor;
    DriverStyle style;
};
void PrintTo(const HoldCase& run, std::ostream* out) { *out << run.mode << " motor " << run.motor; }

const HoldCase kRuns[] = {
    {"the slowest motor's top speed, boosted", "liar", 0, DriverStyle::good},
    {"the fastest motor at its fastest", "liar", 3, DriverStyle::good},
    {"the fastest motor on half grip after bad shifts: the longest way to stop", "liar", 3, DriverStyle::bad},
    {"the official strip, boosted", "resmi", 0, DriverStyle::good},
    {"the official strip's fastest", "resmi", 3, DriverStyle::good},
    {"held for a false start: brake and neutral, near the start", "liar", 3, DriverStyle::jump},
};

// Where one motorcycle was every frame from the moment it was held (finished or disqualified).
struct Held {
    const BikeControl* bike = nullptr;
    std::vector<float> along;  // metres from the start line
    float lastSpeed = 0.0f;
};

class HeldBike : public RaceSceneFixture, public ::testing::WithParamInterface<HoldCase> {
protected:
    void SetUp() override {
        RaceSceneFixture::SetUp();
        world.addSystem(&audio);
    }
    void TearDown() override {
        world.removeSystem(&audio);
        RaceSceneFixture::TearDown();
    }
    static bool knocking(const BikeControl& bike) {
        const engine::GameObject* holder = bike.bikeSounds.lowCrash.get();
        const auto* knock = holder != nullptr ? holder->getComponent<engine::AudioSource>() : nullptr;
        return knock != nullptr && knock->playing();
    }
    engine::AudioSystem audio;  // headless: the null device
};

TEST_P(HeldBike, StopsPastWhereItWasHeldOnTheAsphaltAndStays) {
    const HoldCase& run = GetParam();
    SCOPED_TRACE(run.why);
    const bool liar = std::string(run.mode) == "liar";
    const arena::StripPlan& plan = liar ? arena::dragArenaPlan() : arena::officialArenaPlan();
    store->writeInt(keys::kSelectedMotor, run.motor);
    Launcher::instance->RaceMode = run.mode;
    world.loadScene(liar ? kDragArenaScene : kOfficialArenaScene);
    auto& driver = world.createObject("autopilot").addComponent<RaceAutopilot>();
    driver.style = run.style;
    driver.takeBalloon = true;
    world.runFrame(0.025);
    std::vector<Held> bikes;
    for (const BikeControl* bike : world.findComponents<BikeControl>()) bikes.push_back({bike, {}, 0.0f});
    ASSERT_EQ(bikes.size(), 2u);
    constexpr std::size_t kSamples = 40 * 10;  // 10 s of frames from the hold on
    const auto sampled = [&] {
        return std::all_of(bikes.begin(), bikes.end(), [](const Held& held) { return held.along.size() >= kSamples; });
    };
    for (int frame = 0; frame < 40 * 90 && !sampled(); ++frame) {
        world.runFrame(0.025);
        for (Held& held : bikes) {
            const BikeControl& bike = *held.bike;
            // Riding on its wheels, over the lines and past the balloons, the body meets nothing.
            ASSERT_FALSE(knocking(bike)) << (bike.thisIsBot ? "the bot" : "the player") << " knocked, frame " << frame;
            if (!(bike.meFinish || bike.pelanggaran) || held.along.size() >= kSamples) continue;
            held.along.push_back(glm::dot(bike.racePosition() - plan.origin, plan.ahead()));
            held.lastSpeed = bike.speed;
        }
    }
    for (const Held& held : bikes) {
        SCOPED_TRACE(held.bike->thisIsBot ? "the bot" : "the player");
        ASSERT_EQ(held.along.size(), kSamples) << "held within the race's time";
        for (std::size_t i = 1; i < held.along.size(); ++i) {
            ASSERT_GE(held.along[i], held.along[i - 1] - 1e-3f) << "rolled back " << i << " frames into the hold";
        }
        // At rest for the second half of the 10 s, and for good.
        EXPECT_LT(held.lastSpeed, 0.05f);
        EXPECT_NEAR(held.along.back(), held.along[kSamples / 2], 0.01f) << "still creeping";
        EXPECT_LT(held.along.back(), plan.runOffAlong - 50.0f) << "stopped on the asphalt, well short of the gravel";
        if (held.bike->meFinish) {
            EXPECT_GT(held.along.back(), *plan.finishAlong + 5.0f) << "it rolls on past the line to stop";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, HeldBike, ::testing::ValuesIn(kRuns), [](const ::testing::TestParamInfo<HoldCase>& run) {
    return std::string(run.param.mode) + "_motor" + std::to_string(run.param.motor) +
           (run.param.style == DriverStyle::jump ? "_jump" : run.param.style == DriverStyle::bad ? "_bad" : "");
});

}  // namespace
}  // namespace game::test
