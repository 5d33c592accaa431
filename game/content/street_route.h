// The street road's plan: one table of facts that the look, the colliders, the riders' target
// points, the checkpoints, the finish and the traffic all read. The road is a chain of pieces
// (straights and arcs) laid from the start of the road; places on it are given as metres
// along its centreline and metres across it (positive to the right of a rider going the
// race's way). The start of the road holds the street race's spawn lanes and false-start line
// (game/profile/race_mode.h, row "streetrace"), so the first piece runs along +z from there.
#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>

namespace game::street {

// One piece of the centreline: `turnDegrees` 0 is a straight of `length` metres, otherwise an
// arc of that length turning by `turnDegrees` (positive: to the right).
struct RoadPiece {
    float length = 0.0f;
    float turnDegrees = 0.0f;
};

// A place on the road: metres along the centreline from the road's start, metres across it.
struct RoadPlace {
    float along = 0.0f;
    float across = 0.0f;
};

// The road's cross-section (metres from the centreline) and heights.
inline constexpr float kRoadHalfWidth = 9.0f;      // asphalt on each side of the centreline
inline constexpr float kKerbWidth = 0.4f;          // the kerb stone past the asphalt's edge
inline constexpr float kKerbHeight = 0.15f;
inline constexpr float kPavementWidth = 3.5f;      // the raised walk past the kerb
inline constexpr float kBarrierHeight = 1.2f;      // the railing at the pavement's back edge
inline constexpr float kRiderRootHeight = 0.47f;   // a motorcycle root above the road it stands on

// Where the road's centreline starts (its surface) and that it first runs along +z.
inline constexpr glm::vec3 kRoadStart{1.0f, 13.53f, 420.0f};

// A frame on the centreline: the surface point, the road's heading and its right.
struct RoadFrame {
    glm::vec3 centre{0.0f};
    glm::vec3 ahead{0.0f, 0.0f, 1.0f};
    glm::vec3 right{-1.0f, 0.0f, 0.0f};
};

// The road's centreline sampled every metre or so (built once from the pieces).
class StreetRoute {
public:
    static const StreetRoute& get();  // the street road

    float length() const { return length_; }
    RoadFrame frame(float along) const;  // clamped to the road; interpolated between samples
    glm::vec3 toWorld(RoadPlace place, float up = 0.0f) const;
    // The place on the road nearest to a world position (its height ignored).
    RoadPlace placeOf(const glm::vec3& world) const;
    const std::vector<RoadFrame>& samples() const { return samples_; }
    float sampleStep() const { return step_; }

private:
    StreetRoute();
    std::vector<RoadFrame> samples_;
    float step_ = 1.0f;
    float length_ = 0.0f;
};

// The race's marks, all as places on the road.
inline constexpr int kTargetPointCount = 56;  // the road AI's chain
// The race's target points in driving order ("point" objects of the chain).
extern const std::array<RoadPlace, kTargetPointCount> kTargetPoints;
// The target points a stuck or crashed bot is put back at, by its passed-checkpoint count
// (count 1 -> point 1, 2 -> 9, 3 -> 24, 4 -> 41): each checkpoint lies just past its point, so
// a bot that has passed it is never put back ahead of where it was.
inline constexpr std::array<int, 4> kRecoveryPoints{1, 9, 24, 41};
inline constexpr float kCheckpointPastPoint = 6.0f;  // metres past its recovery point
float checkpointAlong(int index);                    // index 0..3
float finishAlong();                                 // the "finish" line

// One traffic car's route: it drives `lane` metres across (right of the race's way when
// positive) from `from` to `to` along the road and back on the mirrored lane, for ever.
struct TrafficRoute {
    float from = 0.0f;
    float to = 0.0f;
    float lane = 0.0f;
    float startAlong = 0.0f;  // where the car stands at the start
    bool startsReturning = false;  // on the way back at the start (on the mirrored lane)
    float cruiseSpeed = 12.0f;
};
extern const std::vector<TrafficRoute> kTrafficRoutes;
inline constexpr float kTrafficPointSpacing = 12.0f;  // metres between a route's points
// The route's points (world, on the road surface): out on `lane`, back on `-lane`.
std::vector<glm::vec3> trafficRoutePoints(const TrafficRoute& route);

// The road disturbances: where each spawner's two spawn points, its police point and its end
// marker lie. Obstacles drive toward the riders (against the race's way) from the spawn
// points and are removed at the "endgangguan" marker.
struct DisturbanceSite {
    RoadPlace spawns[2];
    RoadPlace police;
    float endAlong = 0.0f;  // the "endgangguan" marker, behind the spawn points
};
extern const std::vector<DisturbanceSite> kDisturbanceSites;

}  // namespace game::street
