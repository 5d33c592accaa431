// The street race's scene. See street_scene.h. Every place on the road comes from the road's
// plan (street_route.h); this file turns the plan into the scene's objects.
#include "game/content/street_scene.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/content/camera_sweep.h"
#include "game/content/race_arenas.h"
#include "game/content/race_props.h"
#include "game/content/street_look.h"
#include "game/content/street_route.h"
#include "game/content/street_vehicles.h"
#include "game/profile/race_mode.h"
#include "game/race/after_game_handler.h"
#include "game/race/race_cameras.h"
#include "game/street/car_driver.h"
#include "game/street/car_move.h"
#include "game/street/car_waypoint_driver.h"
#include "game/street/gangguan_jalan.h"
#include "game/street/stop_watch.h"
#include "game/street/street_race_results.h"
#include "game/street/targets_road_race.h"
#include "game/street/traffic_reach.h"
#include "game/ui/scene_lookup.h"
#include "game/ui/widget_kit.h"

namespace game {

namespace {

using street::RoadPlace;
using street::StreetRoute;

constexpr float kColliderStep = 5.0f;      // metres of road per collider quad
constexpr float kLineDepth = 0.2f;         // checkpoint and finish lines, along the road
constexpr float kLineHeight = 3.0f;        // tall enough for a rider's look-ahead ray
constexpr float kEndWallHeight = 3.0f;     // the walls that close both ends of the road
// The "endgangguan" marker where the obstacles end, drawn as a speed bump across the road: a
// trigger volume the obstacles' skids pass through (they glide above the asphalt, as the
// traffic does), under a rider's look-ahead ray (about 0.6 to 0.9 m up), which would take any
// solid it met for a crash.
constexpr float kMarkerDepth = 1.0f;   // along the road: more than an obstacle moves in a tick
constexpr float kMarkerHeight = 0.4f;  // from the asphalt up

// Degrees about y that turn +z onto a heading.
float yawOf(const glm::vec3& ahead) { return glm::degrees(std::atan2(ahead.x, ahead.z)); }

// The road's static meshes come in pieces of this many metres of road, each its own
// collider: a body or a ray then meets only the pieces near it, not one mesh as long as the
// road (whose bounds overlap everything on it and whose tree every contact test and ray walks).
constexpr float kColliderPiece = 40.0f;
// The roadsides (kerb, pavement and railing) come in shorter pieces: a piece's bounds are
// square to the world's axes, so where the road runs across them a long thin piece's bounds
// reach far in over the asphalt and every vehicle there meets the piece (its compound tested
// against the piece's triangles each tick). Shorter pieces keep their bounds near the edge;
// at 10 m and less the extra pieces cost more than they save.
constexpr float kRoadsidePiece = 15.0f;

// Whether a strip's pieces hold both sides of the road or one each. The kerbs and railings
// are cut by side: a piece holding both would have bounds reaching across the road, so every
// car in its lane, every rider and every lane ray would walk its tree. The asphalt stays whole
// across: its bounds are flat, under everything, and a seam along the middle is where riders
// ride.
enum class Sides { together, apart };

// One mesh collider per piece of the road (and side, when apart), named `name` and tagged
// `tag`; `quad` adds the quads of the road from `along` to `next` on `side` (-1 left, +1
// right) to the piece's mesh.
template <typename AddQuads>
void addPieces(engine::World& world, const char* name, const char* tag, Sides sides, AddQuads quad) {
    const StreetRoute& road = StreetRoute::get();
    const float pieceLength = sides == Sides::together ? kColliderPiece : kRoadsidePiece;
    const auto addPiece = [&](float start, std::initializer_list<float> onSides) {
        engine::GameObject& object = world.createObject(name);
        object.setTag(tag);
        auto& mesh = object.addComponent<engine::MeshCollider>();
        const auto add = [&mesh](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
            const auto first = static_cast<unsigned>(mesh.vertices.size());
            mesh.vertices.insert(mesh.vertices.end(), {a, b, c, d});
            mesh.indices.insert(mesh.indices.end(), {first, first + 2, first + 1, first + 1, first + 2, first + 3});
        };
        const float end = std::min(start + pieceLength, road.length());
        for (float along = start; along < end; along += kColliderStep) {
            for (const float side : onSides) quad(add, along, std::min(along + kColliderStep, end), side);
        }
    };
    for (float start = 0.0f; start < road.length(); start += pieceLength) {
        if (sides == Sides::together) {
            addPiece(start, {-1.0f, 1.0f});
        } else {
            addPiece(start, {-1.0f});
            addPiece(start, {1.0f});
        }
    }
}

// The asphalt from the centreline to its edges on both sides, flat at the road's surface, as
// static meshes. Vertices are world positions.
void addAsphalt(engine::World& world) {
    const StreetRoute& road = StreetRoute::get();
    const float edge = street::kRoadHalfWidth;
    addPieces(world, "road_0001", "street", Sides::together, [&](const auto& add, float along, float next, float side) {
        add(road.toWorld({along, 0.0f}), road.toWorld({along, edge * side}), road.toWorld({next, 0.0f}),
            road.toWorld({next, edge * side}));
    });
}

// What stands past the asphalt's edge on each side, one mesh per piece and side: the kerb's
// face toward the road, the pavement's top behind it and the railing at its back edge, a wall
// no rider passes. They share a piece because they share its bounds: apart, each body near the
// road's edge (or, where the road runs across the axes, anywhere on it) met two pieces.
void addRoadsides(engine::World& world) {
    const StreetRoute& road = StreetRoute::get();
    const float kerb = street::kRoadHalfWidth;
    const float back = street::kRoadHalfWidth + street::kKerbWidth + street::kPavementWidth;
    const float step = street::kKerbHeight, top = street::kKerbHeight + street::kBarrierHeight;
    addPieces(world, "kerb", "Untagged", Sides::apart, [&](const auto& add, float along, float next, float side) {
        const float in = kerb * side, out = back * side;
        add(road.toWorld({along, in}, 0.0f), road.toWorld({along, in}, step), road.toWorld({next, in}, 0.0f),
            road.toWorld({next, in}, step));
        add(road.toWorld({along, in}, step), road.toWorld({along, out}, step), road.toWorld({next, in}, step),
            road.toWorld({next, out}, step));
        add(road.toWorld({along, out}, step), road.toWorld({along, out}, top), road.toWorld({next, out}, step),
            road.toWorld({next, out}, top));
    });
}

// A box across the road at `along`, standing on it, turned with the road.
engine::BoxCollider& addAcross(engine::World& world, const std::string& name, float along, float depth, float height,
                               float halfWidth) {
    const StreetRoute& road = StreetRoute::get();
    engine::GameObject& object = world.createObject(name);
    object.transform().setPosition(road.toWorld({along, 0.0f}, height * 0.5f));
    object.transform().setEulerAngles({0.0f, yawOf(road.frame(along).ahead), 0.0f});
    auto& box = object.addComponent<engine::BoxCollider>();
    box.size = {halfWidth * 2.0f, height, depth};
    return box;
}

// The asphalt (the wheels' "street"; obstacles drive over "road_0001"), the kerbs with the
// pavements behind them, the railings and a wall across each end.
void addRoadBody(engine::World& world) {
    const StreetRoute& road = StreetRoute::get();
    addAsphalt(world);
    addRoadsides(world);
    const float wide = street::kRoadHalfWidth + street::kKerbWidth + street::kPavementWidth;
    addAcross(world, "roadEndBack", -0.5f, 1.0f, kEndWallHeight, wide);
    addAcross(world, "roadEndFront", road.length() + 0.5f, 1.0f, kEndWallHeight, wide);
}

// The road AI's chain: "point0" .. "point55" at a motorcycle root's height, each turned with
// the road (a bot put back at a point takes its heading).
void addTargetPoints(engine::World& world) {
    const StreetRoute& road = StreetRoute::get();
    engine::GameObject& holder = world.createObject("targetsRoadRace");
    auto& chain = holder.addComponent<targetsRoadRace>();
    for (int i = 0; i < street::kTargetPointCount; ++i) {
        const RoadPlace place = street::kTargetPoints[static_cast<std::size_t>(i)];
        engine::GameObject& point = world.createObject("point" + std::to_string(i), &holder);
        point.transform().setPosition(road.toWorld(place, street::kRiderRootHeight));
        point.transform().setEulerAngles({0.0f, yawOf(road.frame(place.along).ahead), 0.0f});
        chain.pointTargets[static_cast<std::size_t>(i)] = engine::ObjectHandle(point);
    }
}

// The lines a rider's look-ahead ray meets: the bots count the checkpoints, the finish ends
// the race.
void addLines(engine::World& world) {
    for (int i = 0; i < static_cast<int>(street::kRecoveryPoints.size()); ++i) {
        addAcross(world, "checkpoint", street::checkpointAlong(i), kLineDepth, kLineHeight, street::kRoadHalfWidth)
            .isTrigger = true;
    }
    engine::BoxCollider& finish =
        addAcross(world, "finish", street::finishAlong(), kLineDepth, kLineHeight, street::kRoadHalfWidth);
    finish.isTrigger = true;
    finish.gameObject().setTag("Finish");
}

// Traffic: each car drives its route's loop, starting where the plan puts it; far from every
// rider it glides out of collision detection (`TrafficReach`).
void addTraffic(engine::World& world) {
    const StreetRoute& road = StreetRoute::get();
    int index = 0;
    for (const street::TrafficRoute& route : street::kTrafficRoutes) {
        engine::GameObject& car =
            buildVehicle(world, "trafficCar" + std::to_string(index), street::VehicleKind::car, index);
        const float lane = route.startsReturning ? -route.lane : route.lane;
        const glm::vec3 ahead = road.frame(route.startAlong).ahead * (route.startsReturning ? -1.0f : 1.0f);
        car.transform().setPosition(road.toWorld({route.startAlong, lane}));
        car.transform().setEulerAngles({0.0f, yawOf(ahead), 0.0f});
        car.addComponent<CarDriver>();
        auto& driver = car.addComponent<CarWaypointDriver>();
        driver.route = street::trafficRoutePoints(route);
        driver.loop = true;
        driver.cruiseSpeed = route.cruiseSpeed;
        ++index;
    }
    world.createObject("trafficReach").addComponent<TrafficReach>();
}

engine::GameObject& addMarker(engine::World& world, const std::string& name, engine::GameObject* parent, RoadPlace place,
                              bool facingRiders) {
    const StreetRoute& road = StreetRoute::get();
    engine::GameObject& marker = world.createObject(name, parent);
    marker.transform().setPosition(road.toWorld(place));
    const glm::vec3 ahead = road.frame(place.along).ahead * (facingRiders ? -1.0f : 1.0f);
    marker.transform().setEulerAngles({0.0f, yawOf(ahead), 0.0f});
    return marker;
}

// The "endgangguan" marker across the asphalt at `along`, turned with the road.
void addEndMarker(engine::World& world, float along) {
    const StreetRoute& road = StreetRoute::get();
    engine::GameObject& object = world.createObject("endgangguan");
    object.transform().setPosition(road.toWorld({along, 0.0f}, kMarkerHeight * 0.5f));
    object.transform().setEulerAngles({0.0f, yawOf(road.frame(along).ahead), 0.0f});
    auto& volume = object.addComponent<engine::BoxCollider>();
    volume.size = {street::kRoadHalfWidth * 2.0f, kMarkerHeight, kMarkerDepth};
    volume.isTrigger = true;
}

// The disturbance sites: a spawner with its two spawn points and police point (obstacles and
// the police car face the riders), and the "endgangguan" bump where the obstacles leave the
// road.
void addDisturbances(engine::World& world) {
    int index = 0;
    for (const street::DisturbanceSite& site : street::kDisturbanceSites) {
        engine::GameObject& holder = world.createObject("gangguanjalan" + std::to_string(index));
        auto& spawner = holder.addComponent<gangguanjalan>();
        for (const char* path : kStreetObstacleTemplates) spawner.obstacleTemplates.emplace_back(path);
        for (int i = 0; i < 2; ++i) {
            spawner.spawnGangguan.push_back(engine::ObjectHandle(
                addMarker(world, "spawnGangguan" + std::to_string(i), &holder, site.spawns[i], true)));
        }
        spawner.polisiTemplate = kStreetPoliceTemplate;
        spawner.polisiSpawn = engine::ObjectHandle(addMarker(world, "polisiSpawn", &holder, site.police, true));
        addEndMarker(world, site.endAlong);
        ++index;
    }
}

// The stopwatch and its display, top right of the race screen (the start lights take the
// middle, the way back to the lobby the left).
void addStopWatch(engine::World& world) {
    auto& watch = world.createObject("StopWatch").addComponent<StopWatch>();
    engine::GameObject* canvas = world.find("RaceCanvas").get();
    if (canvas == nullptr) return;
    engine::GameObject& panel = ui::placed(world, "StopWatchPanel", *canvas, {1.0f, 0.0f}, {-24.0f, 24.0f}, {256.0f, 70.0f});
    panel.getComponent<engine::RectTransform>()->pivot = {1.0f, 0.0f};
    auto& back = panel.addComponent<engine::Image>();
    back.sprite = &ui::roundedSprite();
    back.colour = {0.05f, 0.05f, 0.09f, 0.75f};
    watch.infoTimeElapsed =
        engine::Handle<engine::Text>(ui::caption(world, panel, "StopWatchText", "", 54.0f, {1.0f, 0.85f, 0.2f, 1.0f}));
}

// The start preview sweeping in front of the grid and the after-race view drifting round the
// finish gantry, as the drag scenes have them (without them the screen stays black).
void addStreetCameras(engine::World& world) {
    const StreetRoute& road = StreetRoute::get();
    const Lineup& lineup = raceModeRow("streetrace").lineup;
    if (auto* preview = componentOn<CameraPreview>(world, "preview")) {
        const street::RoadPlace grid = road.placeOf(lineup.lanes[1]);
        engine::GameObject& eye = look::sweepingCamera(world, "previewCamera", 1.0f);
        if (auto* sweep = eye.getComponent<look::CameraSweep>()) {
            const float yaw = yawOf(road.frame(grid.along).ahead);
            sweep->centre = road.toWorld({grid.along, 0.0f}, 0.9f);
            sweep->radius = 14.0f;
            sweep->height = 2.0f;
            sweep->fromHeading = yaw - 60.0f;
            sweep->toHeading = yaw + 60.0f;
            sweep->seconds = 3.5f;
        }
        preview->camera = engine::ObjectHandle(eye);
    }
    if (auto* after = componentOn<afterGameHandler>(world, "afterGame")) {
        engine::GameObject& eye = look::sweepingCamera(world, "afterGameCamera", 2.0f);
        if (auto* sweep = eye.getComponent<look::CameraSweep>()) {
            const float yaw = yawOf(road.frame(street::finishAlong()).ahead);
            sweep->centre = road.toWorld({street::finishAlong(), 0.0f}, 1.4f);
            sweep->radius = 24.0f;
            sweep->height = 3.2f;
            sweep->fromHeading = yaw + 10.0f;
            sweep->toHeading = yaw - 10.0f;
            sweep->seconds = 12.0f;
        }
        after->CameraAfterGame = engine::ObjectHandle(eye);
    }
}

engine::GameObject& buildObstacle(engine::World& world, const char* name, street::VehicleKind kind) {
    engine::GameObject& obstacle = street::buildVehicle(world, name, kind);
    obstacle.addComponent<carMove>();
    return obstacle;
}

}  // namespace

void registerStreetTemplates(engine::World& world) {
    const std::pair<const char*, street::VehicleKind> obstacles[] = {
        {kStreetObstacleTemplates[0], street::VehicleKind::van}, {kStreetObstacleTemplates[1], street::VehicleKind::lorry}};
    for (const auto& [path, kind] : obstacles) {
        if (world.hasTemplate(path)) continue;
        world.registerTemplate(path, [kind](engine::World& w) -> engine::GameObject& {
            return buildObstacle(w, kind == street::VehicleKind::van ? "obstacleVan" : "obstacleLorry", kind);
        });
    }
    if (!world.hasTemplate(kStreetPoliceTemplate)) {
        world.registerTemplate(kStreetPoliceTemplate, [](engine::World& w) -> engine::GameObject& {
            return street::buildVehicle(w, "polisi", street::VehicleKind::police);
        });
    }
}

void buildStreetRoad(engine::World& world) {
    registerStreetTemplates(world);
    addRoadBody(world);
    addTargetPoints(world);
    addLines(world);
    addTraffic(world);
    addDisturbances(world);
    addRaceFurniture(world, RaceKind::road);
    addStopWatch(world);
    addStreetCameras(world);
    world.createObject("results").addComponent<StreetRaceResults>();
    addStreetLook(world);
}

}  // namespace game
