// The street road's plan: the road under the spawn lanes, the road AI's points and
// checkpoints in an order the recovery rules can use, traffic clear of the riders' middle and
// disturbance sites where obstacles can drive straight.
#include <cmath>

#include <gtest/gtest.h>

#include "game/content/street_route.h"
#include "game/profile/race_mode.h"
#include "game/street/car_driver_ai_road_race.h"

namespace game {
namespace {

using street::kTargetPoints;
using street::StreetRoute;

const StreetRoute& road() { return StreetRoute::get(); }

TEST(StreetRoute, IsAFewKilometresLongAndNeverTurnsBackOnItself) {
    EXPECT_GT(road().length(), 2000.0f);
    EXPECT_LT(road().length(), 4000.0f);
    // The street false-start rule reads z: z must grow all along the road.
    const auto& samples = road().samples();
    for (std::size_t i = 1; i < samples.size(); ++i) {
        ASSERT_GT(samples[i].centre.z, samples[i - 1].centre.z) << "at " << i << " m";
    }
    EXPECT_NEAR(samples.front().ahead.z, 1.0f, 1e-5f) << "it starts along +z, the way the riders face";
    EXPECT_NEAR(samples.back().ahead.z, 1.0f, 1e-4f);
    // It winds: somewhere it heads well off +z.
    float widest = 0.0f;
    for (const auto& sample : samples) widest = std::max(widest, std::abs(sample.ahead.x));
    EXPECT_GT(widest, 0.5f);
}

TEST(StreetRoute, PlaceOfInvertsToWorld) {
    for (const street::RoadPlace place : {street::RoadPlace{10.0f, 3.0f}, {600.0f, -6.0f}, {1633.4f, 8.0f}}) {
        const street::RoadPlace back = road().placeOf(road().toWorld(place));
        EXPECT_NEAR(back.along, place.along, 0.05f);
        EXPECT_NEAR(back.across, place.across, 0.05f);
    }
}

TEST(StreetRoute, SpawnLanesAndFalseStartLineLieOnTheStartStraight) {
    const RaceModeInfo& row = raceModeRow("streetrace");
    for (int lane = 0; lane < row.lineup.laneCount; ++lane) {
        const glm::vec3 at = row.lineup.lanes[static_cast<std::size_t>(lane)];
        const street::RoadPlace place = road().placeOf(at);
        EXPECT_LT(std::abs(place.across), street::kRoadHalfWidth - 1.0f) << "lane " << lane;
        EXPECT_GT(place.along, 10.0f) << "lane " << lane << ": room behind the back lane";
        EXPECT_NEAR(at.y - road().toWorld(place).y, street::kRiderRootHeight, 1e-3f) << "lane " << lane;
        EXPECT_NEAR(road().frame(place.along).ahead.z, 1.0f, 1e-5f) << "lane " << lane << " is on the straight";
    }
    EXPECT_NEAR(road().frame(road().placeOf({0.0f, 0.0f, *row.falseStartLine}).along).ahead.z, 1.0f, 1e-5f);
}

TEST(StreetRoute, TargetPointsRunInDrivingOrderAlongTheMiddle) {
    const float frontLane = road().placeOf({-4.2f, 14.0f, 481.7f}).along;
    EXPECT_GT(kTargetPoints.front().along, frontLane + CarDriverAIRoadRace::kAimDistance)
        << "point 0 ahead of every rider on the line, beyond the aim distance";
    for (std::size_t i = 1; i < kTargetPoints.size(); ++i) {
        const float gap = kTargetPoints[i].along - kTargetPoints[i - 1].along;
        // Farther apart than the aim distance: a bot that advances is not already near the next.
        EXPECT_GT(gap, CarDriverAIRoadRace::kAimDistance * 2.0f) << "point " << i;
        EXPECT_LT(gap, 60.0f) << "point " << i << ": close enough to follow the bends";
    }
    for (const auto& point : kTargetPoints) EXPECT_LT(std::abs(point.across), 3.0f);
    EXPECT_GT(kTargetPoints.back().along, street::finishAlong()) << "the last target lies past the finish";
    EXPECT_LT(kTargetPoints.back().along, road().length());
}

// A bot with checkpoint count c is put back at recovery point c: that point must lie behind
// checkpoint c (so the bot is never sent ahead of where it was) and ahead of checkpoint c - 1.
TEST(StreetRoute, EachRecoveryPointLiesBetweenItsCheckpointAndThePreviousOne) {
    ASSERT_EQ(street::kRecoveryPoints.size(), CarDriverAIRoadRace::kRecoveryPoints.size());
    for (std::size_t c = 0; c < street::kRecoveryPoints.size(); ++c) {
        EXPECT_EQ(street::kRecoveryPoints[c], CarDriverAIRoadRace::kRecoveryPoints[c].point)
            << "the scene's table and the road AI's agree, count " << c + 1;
        const int point = street::kRecoveryPoints[c];
        const float at = kTargetPoints[static_cast<std::size_t>(point)].along;
        const float checkpoint = street::checkpointAlong(static_cast<int>(c));
        EXPECT_LT(at, checkpoint) << "count " << c + 1;
        EXPECT_LT(checkpoint, kTargetPoints[static_cast<std::size_t>(point) + 1].along)
            << "count " << c + 1 << ": passed before the point after it becomes the target";
        if (c > 0) {
            EXPECT_GT(at, street::checkpointAlong(static_cast<int>(c) - 1)) << "count " << c + 1;
        }
    }
    EXPECT_LT(street::checkpointAlong(3), street::finishAlong());
}

TEST(StreetRoute, TrafficKeepsToItsLanesClearOfTheRidersMiddle) {
    ASSERT_FALSE(street::kTrafficRoutes.empty());
    for (const street::TrafficRoute& route : street::kTrafficRoutes) {
        EXPECT_GE(route.startAlong, route.from);
        EXPECT_LE(route.startAlong, route.to);
        // A car turns round across the whole road: only behind the back spawn lane and past
        // where the finished riders have stopped (80 m past the line at most).
        const float backLane = road().placeOf(raceModeRow("streetrace").lineup.lanes[3]).along;
        EXPECT_LT(route.from, backLane - 10.0f);
        EXPECT_GT(route.to, street::finishAlong() + 80.0f);
        EXPECT_LT(route.to, road().length() - 10.0f);
        // None reaches the grid before the riders are away (the countdown takes 7 s).
        const float toGrid = route.startsReturning ? route.startAlong - backLane
                                                   : (route.to - route.startAlong) + (route.to - backLane);
        EXPECT_GT(toGrid / route.cruiseSpeed, 15.0f) << "car at " << route.startAlong;
        const auto points = street::trafficRoutePoints(route);
        ASSERT_GE(points.size(), 4u);
        // The car's driver begins at the point nearest the car: standing between two points it
        // could pick the one behind and turn round on the spot.
        const glm::vec3 start =
            road().toWorld({route.startAlong, route.startsReturning ? -route.lane : route.lane});
        float nearest = INFINITY;
        for (const glm::vec3& point : points) nearest = std::min(nearest, glm::distance(point, start));
        EXPECT_LT(nearest, 0.01f) << "the car at " << route.startAlong << " stands on a route point";
        for (const glm::vec3& point : points) {
            const street::RoadPlace place = road().placeOf(point);
            EXPECT_LT(std::abs(place.across), street::kRoadHalfWidth - 1.5f) << "a car's half width off the kerb";
            EXPECT_GT(std::abs(place.across), 4.0f) << "the middle stays free for the riders";
        }
    }
}

// An obstacle drives straight ahead until it touches something other than the road: the line
// from each spawn point toward the riders must stay on the asphalt until the end marker.
TEST(StreetRoute, ObstaclesDriveStraightFromTheirSpawnPointsToTheEndMarker) {
    ASSERT_FALSE(street::kDisturbanceSites.empty());
    for (const street::DisturbanceSite& site : street::kDisturbanceSites) {
        for (const street::RoadPlace& spawn : site.spawns) {
            ASSERT_GT(spawn.along, site.endAlong);
            const glm::vec3 from = road().toWorld(spawn);
            const glm::vec3 heading = -road().frame(spawn.along).ahead;
            for (float travelled = 0.0f;; travelled += 1.0f) {
                const street::RoadPlace place = road().placeOf(from + heading * travelled);
                if (place.along < site.endAlong) break;
                ASSERT_LT(std::abs(place.across), street::kRoadHalfWidth - 1.3f)
                    << "spawn " << spawn.along << " leaves the road after " << travelled << " m";
            }
        }
        EXPECT_GT(site.endAlong, street::checkpointAlong(0)) << "obstacles never reach the start";
    }
}

}  // namespace
}  // namespace game
