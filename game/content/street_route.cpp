// The street road's plan. See street_route.h.
//
// The road runs 2350 m: a start straight past the spawn lanes (z 456.7 to 481.7), six bends
// of 164 m radius or wider (a bot holds its line through them at full throttle) and the
// finish straight, heading +z again at the end. Its heading never turns more than 55 degrees
// off +z, so the road never crosses itself and z grows all along it.
#include "game/content/street_route.h"

#include <algorithm>
#include <cmath>

namespace game::street {

namespace {

constexpr RoadPiece kPieces[] = {
    {130.0f, 0.0f},    // the start straight: the spawn lanes and the false-start line
    {160.0f, 35.0f},   //
    {180.0f, 0.0f},    //
    {200.0f, -70.0f},  // the tightest bend, 164 m radius
    {150.0f, 0.0f},    //
    {180.0f, 50.0f},   //
    {220.0f, 0.0f},    // the first disturbance site
    {160.0f, 40.0f},   //
    {140.0f, 0.0f},    //
    {220.0f, -75.0f},  //
    {200.0f, 0.0f},    // the second disturbance site
    {150.0f, 20.0f},   //
    {260.0f, 0.0f},    // the finish straight, 120 m of it past the line to stop in
};

constexpr float kSampleStep = 1.0f;  // metres between centreline samples
constexpr float kFinishAlong = 2230.0f;

glm::vec3 aheadOf(float yawDegrees) {
    const float turn = glm::radians(yawDegrees);
    return {std::sin(turn), 0.0f, std::cos(turn)};
}
glm::vec3 rightOf(float yawDegrees) {
    const float turn = glm::radians(yawDegrees);
    return {std::cos(turn), 0.0f, -std::sin(turn)};  // a positive yaw turns toward +x, the right
}

}  // namespace

// Every 39.5 m from just past the front spawn lane, on the middle of the road: between the
// two traffic lanes, so a bot aiming at its points rides past the cars.
const std::array<RoadPlace, kTargetPointCount> kTargetPoints{{
    {90.0f, 0.0f},   {129.5f, 0.0f},  {169.0f, 0.0f},  {208.5f, 0.0f},   // 0-3
    {248.0f, 0.0f},  {287.5f, 0.0f},  {327.0f, 0.0f},  {366.5f, 0.0f},   // 4-7
    {406.0f, 0.0f},  {445.5f, 0.0f},  {485.0f, 0.0f},  {524.5f, 0.0f},   // 8-11
    {564.0f, 0.0f},  {603.5f, 0.0f},  {643.0f, 0.0f},  {682.5f, 0.0f},   // 12-15
    {722.0f, 0.0f},  {761.5f, 0.0f},  {801.0f, 0.0f},  {840.5f, 0.0f},   // 16-19
    {880.0f, 0.0f},  {919.5f, 0.0f},  {959.0f, 0.0f},  {998.5f, 0.0f},   // 20-23
    {1038.0f, 0.0f}, {1077.5f, 0.0f}, {1117.0f, 0.0f}, {1156.5f, 0.0f},  // 24-27
    {1196.0f, 0.0f}, {1235.5f, 0.0f}, {1275.0f, 0.0f}, {1314.5f, 0.0f},  // 28-31
    {1354.0f, 0.0f}, {1393.5f, 0.0f}, {1433.0f, 0.0f}, {1472.5f, 0.0f},  // 32-35
    {1512.0f, 0.0f}, {1551.5f, 0.0f}, {1591.0f, 0.0f}, {1630.5f, 0.0f},  // 36-39
    {1670.0f, 0.0f}, {1709.5f, 0.0f}, {1749.0f, 0.0f}, {1788.5f, 0.0f},  // 40-43
    {1828.0f, 0.0f}, {1867.5f, 0.0f}, {1907.0f, 0.0f}, {1946.5f, 0.0f},  // 44-47
    {1986.0f, 0.0f}, {2025.5f, 0.0f}, {2065.0f, 0.0f}, {2104.5f, 0.0f},  // 48-51
    {2144.0f, 0.0f}, {2183.5f, 0.0f}, {2223.0f, 0.0f}, {2262.5f, 0.0f},  // 52-55 (55 past the finish)
}};

float checkpointAlong(int index) {
    return kTargetPoints[static_cast<std::size_t>(kRecoveryPoints[static_cast<std::size_t>(index)])].along +
           kCheckpointPastPoint;
}

float finishAlong() { return kFinishAlong; }

// Cars in both directions on the outer lanes (5 m either side of the middle), all on the
// same loop over the whole road, at the same speed so none runs into the one ahead. They turn
// round only at the road's ends, behind the spawn lanes and past where the finished riders
// stop, so no car crosses the riders' middle during a race; they start far enough from the
// back end that none reaches the grid before the riders have left.
// A car starts on one of its route's points (every kTrafficPointSpacing from `from` on the way
// out, from `to` on the way back): its driver begins at the nearest point, which must not be
// one behind it.
const std::vector<TrafficRoute> kTrafficRoutes{
    {20.0f, 2330.0f, 5.0f, 320.0f, false, 12.0f},  {20.0f, 2330.0f, 5.0f, 920.0f, false, 12.0f},
    {20.0f, 2330.0f, 5.0f, 1520.0f, false, 12.0f}, {20.0f, 2330.0f, 5.0f, 1850.0f, true, 12.0f},
    {20.0f, 2330.0f, 5.0f, 1250.0f, true, 12.0f},  {20.0f, 2330.0f, 5.0f, 650.0f, true, 12.0f},
};

// On the two long straights (obstacles drive straight and stop at the first kerb they touch),
// the spawn points 2.5 m either side of the middle, inside the traffic lanes; the police stands
// at the left edge, a metre clear of the oncoming lane's cars.
const std::vector<DisturbanceSite> kDisturbanceSites{
    {{{1210.0f, -2.5f}, {1210.0f, 2.5f}}, {1200.0f, -8.0f}, 1010.0f},
    {{{1930.0f, -2.5f}, {1930.0f, 2.5f}}, {1920.0f, -8.0f}, 1750.0f},
};

StreetRoute::StreetRoute() : step_(kSampleStep) {
    glm::vec3 at = kRoadStart;
    float yaw = 0.0f;
    samples_.push_back({at, aheadOf(yaw), rightOf(yaw)});
    for (const RoadPiece& piece : kPieces) {
        const int steps = static_cast<int>(std::lround(piece.length / kSampleStep));
        const float turnPerStep = piece.turnDegrees / static_cast<float>(steps);
        for (int i = 0; i < steps; ++i) {
            // The chord of each step taken at its middle heading: an arc's points stay on the arc.
            const float middle = yaw + turnPerStep * 0.5f;
            at += aheadOf(middle) * kSampleStep;
            yaw += turnPerStep;
            samples_.push_back({at, aheadOf(yaw), rightOf(yaw)});
        }
        length_ += static_cast<float>(steps) * kSampleStep;
    }
}

const StreetRoute& StreetRoute::get() {
    static const StreetRoute route;
    return route;
}

RoadFrame StreetRoute::frame(float along) const {
    const float clamped = std::clamp(along, 0.0f, length_);
    const float index = clamped / step_;
    const std::size_t low = std::min(static_cast<std::size_t>(index), samples_.size() - 2);
    const float t = index - static_cast<float>(low);
    const RoadFrame& a = samples_[low];
    const RoadFrame& b = samples_[low + 1];
    return {glm::mix(a.centre, b.centre, t), glm::normalize(glm::mix(a.ahead, b.ahead, t)),
            glm::normalize(glm::mix(a.right, b.right, t))};
}

glm::vec3 StreetRoute::toWorld(RoadPlace place, float up) const {
    const RoadFrame at = frame(place.along);
    return at.centre + at.right * place.across + glm::vec3(0.0f, up, 0.0f);
}

RoadPlace StreetRoute::placeOf(const glm::vec3& world) const {
    const glm::vec2 flat(world.x, world.z);
    std::size_t best = 0;
    float bestDistance = INFINITY;
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        const glm::vec2 centre(samples_[i].centre.x, samples_[i].centre.z);
        const float distance = glm::dot(flat - centre, flat - centre);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    const RoadFrame& at = samples_[best];
    const glm::vec3 offset = world - at.centre;
    return {static_cast<float>(best) * step_ + glm::dot(offset, at.ahead), glm::dot(offset, at.right)};
}

std::vector<glm::vec3> trafficRoutePoints(const TrafficRoute& route) {
    const float spacing = kTrafficPointSpacing;
    const StreetRoute& road = StreetRoute::get();
    std::vector<glm::vec3> points;
    for (float along = route.from; along <= route.to + 0.01f; along += spacing) {
        points.push_back(road.toWorld({along, route.lane}));
    }
    for (float along = route.to; along >= route.from - 0.01f; along -= spacing) {
        points.push_back(road.toWorld({along, -route.lane}));
    }
    return points;
}

}  // namespace game::street
