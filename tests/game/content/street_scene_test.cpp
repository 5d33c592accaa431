// The street scene on the real builder, with physics: the objects the race's components look
// for, the ground under the riders and the points, the lines a rider's look-ahead ray meets,
// traffic that drives along the road, and obstacles that drive to their end marker.
#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/content/street_route.h"
#include "game/content/street_scene.h"
#include "game/profile/race_mode.h"
#include "game/race/time_counter.h"
#include "game/content/bike_templates.h"
#include "game/race/bike_control.h"
#include "game/street/car_driver_ai_road_race.h"
#include "game/street/car_move.h"
#include "game/street/car_waypoint_driver.h"
#include "game/street/gangguan_jalan.h"
#include "game/street/stop_watch.h"
#include "game/street/targets_road_race.h"
#include "tests/game/content/look_test_support.h"
#include "tests/game/content/race_scene_fixture.h"

namespace game {
namespace {

using street::StreetRoute;
using test::named;

constexpr float kFrame = 1.0f / 40.0f;

class StreetScene : public test::RaceSceneFixture {
protected:
    void SetUp() override {
        RaceSceneFixture::SetUp();
        buildStreetRoad(world);
        world.runFrame(kFrame);  // the bodies are built at the first step
    }
    void TearDown() override {
        StopWatch::instance.reset();
        targetsRoadRace::instance.reset();
        RaceSceneFixture::TearDown();
    }
    void run(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame) world.runFrame(kFrame);
    }
    // What a downward ray from above `at` meets first.
    std::optional<engine::RaycastHit> below(glm::vec3 at) const {
        return physics.raycast(at + glm::vec3(0.0f, 2.0f, 0.0f), {0.0f, -1.0f, 0.0f}, 10.0f);
    }
};

TEST_F(StreetScene, HoldsWhatTheRaceComponentsLookFor) {
    targetsRoadRace* chain = targetsRoadRace::instance.get();
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(chain->pointTargets.size(), 56u);
    for (int i = 0; i < 56; ++i) {
        engine::GameObject* point = chain->pointTargets[static_cast<std::size_t>(i)].get();
        ASSERT_NE(point, nullptr) << i;
        EXPECT_EQ(point->name(), "point" + std::to_string(i)) << "in driving order";
    }
    int checkpoints = 0, markers = 0;
    for (engine::GameObject* root : world.rootObjects()) {
        if (root->name() == "checkpoint") {
            ++checkpoints;
            const auto* line = root->getComponent<engine::BoxCollider>();
            ASSERT_NE(line, nullptr);
            EXPECT_TRUE(line->isTrigger);
        }
        if (root->name() == "endgangguan") ++markers;
    }
    EXPECT_EQ(checkpoints, 4);
    EXPECT_EQ(markers, static_cast<int>(street::kDisturbanceSites.size()));
    const auto* finish = named(world, "finish").getComponent<engine::BoxCollider>();
    ASSERT_NE(finish, nullptr);
    EXPECT_TRUE(finish->isTrigger);
    const StripLines& strip = raceModeRow("streetrace").strip;
    ASSERT_TRUE(strip.finishLine.has_value());
    EXPECT_NEAR(alongStrip(strip.axis, named(world, "finish").transform().position()), *strip.finishLine, 0.05f)
        << "the track row's finish is the road's";
    EXPECT_EQ(named(world, "road_0001").tag(), "street") << "the wheels' skid surface";
    EXPECT_TRUE(carMove::isRoadSurface("road_0001"));

    StopWatch* watch = StopWatch::instance.get();
    ASSERT_NE(watch, nullptr);
    ASSERT_NE(watch->infoTimeElapsed.get(), nullptr);
    EXPECT_EQ(watch->infoTimeElapsed->text, "120") << "a fresh profile's limit, shown before the start";
    EXPECT_EQ(TimeCounter::instance.get(), nullptr) << "the street shows the stopwatch, not the elapsed counter";

    for (int site = 0; site < static_cast<int>(street::kDisturbanceSites.size()); ++site) {
        auto* spawner = named(world, "gangguanjalan" + std::to_string(site)).getComponent<gangguanjalan>();
        ASSERT_NE(spawner, nullptr);
        EXPECT_EQ(spawner->spawnGangguan.size(), 2u);
        EXPECT_NE(spawner->polisiSpawn.get(), nullptr);
        for (const std::string& path : spawner->obstacleTemplates) EXPECT_TRUE(world.hasTemplate(path)) << path;
        EXPECT_TRUE(world.hasTemplate(spawner->polisiTemplate));
    }
}

// A rider is placed at a spawn lane or a target point with its root there: the road must be
// right under it, at the root's height below.
TEST_F(StreetScene, RoadLiesUnderEverySpawnLaneAndTargetPoint) {
    std::vector<std::pair<std::string, glm::vec3>> places;
    const Lineup& lineup = raceModeRow("streetrace").lineup;
    for (int lane = 0; lane < lineup.laneCount; ++lane) {
        places.emplace_back("lane " + std::to_string(lane), lineup.lanes[static_cast<std::size_t>(lane)]);
    }
    for (int i = 0; i < 56; ++i) {
        places.emplace_back("point" + std::to_string(i), named(world, "point" + std::to_string(i)).transform().position());
    }
    for (const auto& [what, at] : places) {
        const auto hit = below(at);
        ASSERT_TRUE(hit) << what;
        const engine::GameObject* ground = hit->object.get();
        ASSERT_NE(ground, nullptr) << what;
        EXPECT_EQ(ground->name(), "road_0001") << what;
        EXPECT_NEAR(at.y - hit->point.y, street::kRiderRootHeight, 0.01f) << what;
    }
}

// The riders' look-ahead ray is 1 m long at about a metre up: along the middle of the road it
// must meet the checkpoints and the finish and nothing else (anything else is a crash).
TEST_F(StreetScene, ALookAheadRayAlongTheMiddleMeetsOnlyTheLines) {
    const StreetRoute& road = StreetRoute::get();
    std::multiset<std::string> met;
    for (float along = 40.0f; along < street::finishAlong() + 20.0f; along += 0.5f) {
        for (const float across : {-2.0f, 0.0f, 2.0f}) {
            const auto hit = physics.raycast(road.toWorld({along, across}, 0.9f), road.frame(along).ahead, 1.0f,
                                             engine::kAllLayers, true);
            const engine::GameObject* object = hit ? hit->object.get() : nullptr;
            if (object == nullptr) continue;
            const std::string name = object->name();
            ASSERT_TRUE(name == "checkpoint" || name == "finish") << "a rider at " << along << " m would hit " << name;
            if (across == 0.0f) met.insert(name);
        }
    }
    EXPECT_GT(met.count("checkpoint"), 0u);
    EXPECT_GT(met.count("finish"), 0u);
}

// Traffic drives its routes: after a while every car has gone a good way, still upright and on
// the asphalt (not on the kerb, not fallen through).
TEST_F(StreetScene, TrafficDrivesAlongTheRoadAndStaysOnIt) {
    const StreetRoute& road = StreetRoute::get();
    std::vector<engine::GameObject*> cars;
    std::vector<float> startAlong;
    for (std::size_t i = 0; i < street::kTrafficRoutes.size(); ++i) {
        cars.push_back(&named(world, "trafficCar" + std::to_string(i)));
        startAlong.push_back(road.placeOf(cars.back()->transform().position()).along);
    }
    std::vector<float> widest(cars.size(), 0.0f);
    for (int second = 0; second < 30; ++second) {
        run(1.0f);
        for (std::size_t i = 0; i < cars.size(); ++i) {
            const street::RoadPlace place = road.placeOf(cars[i]->transform().position());
            widest[i] = std::max(widest[i], std::abs(place.across));
        }
    }
    for (std::size_t i = 0; i < cars.size(); ++i) {
        const glm::vec3 at = cars[i]->transform().position();
        const street::RoadPlace place = road.placeOf(at);
        EXPECT_GT(std::abs(place.along - startAlong[i]), 100.0f) << "car " << i << " drives";
        EXPECT_LT(widest[i], street::kRoadHalfWidth - 0.8f) << "car " << i << " keeps off the kerb";
        // On the road, not fallen through it (a seam of the road's mesh may lift it a little).
        EXPECT_NEAR(at.y, road.toWorld(place).y, 0.25f) << "car " << i << " stands on the road";
        EXPECT_GT(cars[i]->transform().up().y, 0.99f) << "car " << i << " upright";
    }
}

// An obstacle from each spawn point drives over the asphalt ("road_0001") toward the riders
// and is removed at its site's "endgangguan".
TEST_F(StreetScene, ObstaclesDriveToTheEndMarkerAndLeave) {
    for (int site = 0; site < static_cast<int>(street::kDisturbanceSites.size()); ++site) {
        auto* spawner = named(world, "gangguanjalan" + std::to_string(site)).getComponent<gangguanjalan>();
        ASSERT_NE(spawner, nullptr);
        for (std::size_t spawn = 0; spawn < 2; ++spawn) {
            const engine::Transform& point = spawner->spawnGangguan[spawn]->transform();
            const engine::ObjectHandle obstacle =
                world.instantiate(kStreetObstacleTemplates[spawn], point.position(), point.rotation());
            ASSERT_NE(obstacle.get(), nullptr);
            const float distance = street::kDisturbanceSites[static_cast<std::size_t>(site)].spawns[spawn].along -
                                   street::kDisturbanceSites[static_cast<std::size_t>(site)].endAlong;
            run(carMove::kStartDelay + distance / carMove::kSpeed + 2.0f);
            EXPECT_EQ(obstacle.get(), nullptr) << "site " << site << " spawn " << spawn << " reached its end marker";
        }
    }
}


// The spawner places the police car before the first frame: it stands where it is put, on the
// road beside the oncoming lane, and stays there while the traffic passes it.
TEST_F(StreetScene, PoliceCarStandsAtItsSpawnPointWhileTrafficPasses) {
    std::vector<std::pair<engine::ObjectHandle, glm::vec3>> cars;
    for (int site = 0; site < static_cast<int>(street::kDisturbanceSites.size()); ++site) {
        auto* spawner = named(world, "gangguanjalan" + std::to_string(site)).getComponent<gangguanjalan>();
        ASSERT_NE(spawner, nullptr);
        ASSERT_NE(spawner->polisiSpawn.get(), nullptr);
        const engine::Transform& at = spawner->polisiSpawn->transform();
        cars.emplace_back(world.instantiate(kStreetPoliceTemplate, at.position(), at.rotation()), at.position());
    }
    run(60.0f);
    for (const auto& [car, at] : cars) {
        ASSERT_NE(car.get(), nullptr);
        EXPECT_LT(glm::distance(car->transform().position(), at), 0.3f) << "nothing knocked it";
    }
}

// The whole loop on the real road: the street race's fastest bot (model 3's template) from the
// front spawn lane, full throttle from the bot rules and the road AI steering it through the
// points. It must reach the finish, whether on its own or after being put back.
TEST_F(StreetScene, ABotRidesTheRoadFromTheGridToTheFinish) {
    const Lineup& lineup = raceModeRow("streetrace").lineup;
    const engine::ObjectHandle made =
        world.instantiate(std::string("PhotonPrefabs/") + bikeModel(3).botName, lineup.lanes[0]);
    ASSERT_NE(made.get(), nullptr);
    auto* bot = made->getComponent<BikeControl>();
    ASSERT_NE(bot, nullptr);
    auto& ai = made->addComponent<CarDriverAIRoadRace>();
    world.runFrame(kFrame);
    bot->gameOn = true;
    const StreetRoute& road = StreetRoute::get();
    float worstAcross = 0.0f, seconds = 0.0f;
    for (; seconds < 150.0f && !bot->meFinish; seconds += kFrame) {
        world.runFrame(kFrame);
        const street::RoadPlace place = road.placeOf(bot->transform().position());
        worstAcross = std::max(worstAcross, std::abs(place.across));
    }
    EXPECT_TRUE(bot->meFinish) << "reached the finish within 150 s";
    EXPECT_EQ(ai.GetIndexPointTarget(), CarDriverAIRoadRace::kLastTarget) << "through every point";
    // The rider's ray meets a line on several steps: each checkpoint counts once, or a stuck
    // bot would be put back at a later recovery point than it reached.
    EXPECT_GE(bot->GetLastPositionPoint(), 1);
    EXPECT_LE(bot->GetLastPositionPoint(), static_cast<int>(street::kRecoveryPoints.size()));
    EXPECT_LT(worstAcross, street::kRoadHalfWidth + street::kKerbWidth + street::kPavementWidth)
        << "inside the railings";
}

}  // namespace
}  // namespace game
