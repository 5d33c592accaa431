// The street race's scene (scene 3): a winding night city road from the street race's spawn
// lanes to its "finish" line, with the road AI's 56 target points ("point0" .. "point55" under
// "targetsRoadRace"), four "checkpoint" lines, traffic cars that drive along the road, road
// disturbance spawners with their obstacle and police templates and "endgangguan" markers, the
// race screen with the stopwatch ("StopWatch" showing in "StopWatchText"), the light rig, the
// room manager and the race cameras, and the race's results for the outcome record.
#pragma once

namespace engine {
class World;
}

namespace game {

// Template paths of the road's disturbances.
inline constexpr const char* kStreetObstacleTemplates[] = {"street/obstacle_van", "street/obstacle_truck"};
inline constexpr const char* kStreetPoliceTemplate = "street/police_car";

// Registers the obstacle and police templates (the scene does it itself; idempotent).
void registerStreetTemplates(engine::World& world);
void buildStreetRoad(engine::World& world);

}  // namespace game
