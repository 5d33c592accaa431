// The race scenes. See race_arenas.h.
#include "game/content/race_arenas.h"

#include <string>

#include "engine/core/world.h"
#include "game/content/arena_look.h"
#include "game/content/arena_plan.h"
#include "game/content/roadside_fighters.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "game/match/room_manager.h"
#include "game/minigames/bomb.h"
#include "game/minigames/gun_arming.h"
#include "game/race/balloons.h"
#include "game/race/driver_controls.h"
#include "game/street/road_rider_controls.h"
#include "game/race/race_cameras.h"
#include "game/race/race_display.h"
#include "game/race/race_watch.h"
#include "game/race/time_slip.h"
#include "game/settings/pause_panel.h"
#include "game/ui/race_hud.h"

namespace game {

namespace {

// A flat stretch of the plan's road from `from` to `to` along it, across its whole width.
void addGround(engine::World& world, const arena::StripPlan& plan, const char* name, const char* tag, float from,
               float to) {
    engine::GameObject& ground = world.createObject(name);
    ground.setTag(tag);
    auto& surface = ground.addComponent<engine::MeshCollider>();
    surface.vertices = {plan.toWorld(from, plan.left), plan.toWorld(from, plan.right), plan.toWorld(to, plan.left),
                        plan.toWorld(to, plan.right)};
    surface.indices = {0, 2, 1, 1, 2, 3};
}

// A box across the road from `left` to `right`, `depth` along it from `along` on, standing on it.
engine::BoxCollider& addAcross(engine::World& world, const arena::StripPlan& plan, const char* name, float along,
                               float left, float right, float depth, float height) {
    engine::GameObject& object = world.createObject(name);
    object.transform().setPosition(plan.toWorld(along + depth * 0.5f, (left + right) * 0.5f, height * 0.5f));
    object.transform().setEulerAngles({0.0f, plan.yaw, 0.0f});
    auto& box = object.addComponent<engine::BoxCollider>();
    box.size = {right - left, height, depth};
    return box;
}

// The asphalt tagged as street (the skid effects' surface), the gravel trap past it and the
// catch barrier that closes the road: a wall no motorcycle passes.
void addRoad(engine::World& world, const arena::StripPlan& plan) {
    addGround(world, plan, "strip", "street", plan.fromAlong, plan.runOffAlong);
    addGround(world, plan, "runOff", "gravel", plan.runOffAlong, plan.catchAlong);
    addAcross(world, plan, "catchBarrier", plan.catchAlong, plan.left, plan.right, arena::kCatchDepth, arena::kCatchHeight);
}

// A trigger across the strip that the riders' look-ahead ray meets.
void addFinishLine(engine::World& world, const arena::StripPlan& plan) {
    constexpr float kDepth = 0.2f, kHeight = 2.0f;
    addAcross(world, plan, "finish", *plan.finishAlong - kDepth * 0.5f, plan.finishLeft, plan.finishRight, kDepth, kHeight)
        .isTrigger = true;
}

engine::GameObject& addBalloon(engine::World& world, const char* name, glm::vec3 at) {
    engine::GameObject& balloon = world.createObject(name);
    balloon.setTag("balon");
    balloon.transform().setPosition(at);
    auto& volume = balloon.addComponent<engine::SphereCollider>();
    volume.radius = 0.8f;
    volume.isTrigger = true;
    balloon.addComponent<bomb>();  // the template's red balloon explodes
    balloon.addComponent<BallonNaekTurun>();
    return balloon;
}

// Both balloons float at rider height; the green one sits 2.3 m beside the player's lane, so
// a rider must steer to take it, the red one out beyond the lanes.
void addBalloons(engine::World& world, glm::vec3 green, glm::vec3 red) {
    engine::GameObject& set = world.createObject("balloons");
    auto& balloons = set.addComponent<BalonSet>();
    balloons.BalonHijau = engine::ObjectHandle(addBalloon(world, "BalonHijau", green));
    balloons.BalonMerah = engine::ObjectHandle(addBalloon(world, "BalonMerah", red));
}

}  // namespace

// What every race scene holds besides its road: the race screen, the light rig and its alerts,
// the room manager, the cameras and the race's display holders. The screen comes first: the
// race camera finds its dashboard by name when it is made.
void addRaceFurniture(engine::World& world, RaceKind kind) {
    const RaceHud hud = buildRaceHud(world, kind == RaceKind::drag);
    // The buttons' work: each driving button dispatches by its name, the back button leaves.
    if (engine::GameObject* panel = hud.controlPlayer.get()) {
        for (engine::Button* button : panel->getComponentsInChildren<engine::Button>(true)) {
            if (kind == RaceKind::road) {
                button->gameObject().addComponent<RoadDriveButton>();
            } else {
                button->gameObject().addComponent<ClickExample>();
            }
        }
        // The fire button shows where the player's motorcycle carries a gun.
        if (engine::Transform* fire = panel->transform().find("fire")) {
            fire->gameObject().setActive(kind == RaceKind::drag && raceArmsGun());
        }
        // The road motorcycle has no hand brake.
        if (kind == RaceKind::road) {
            if (engine::GameObject* hand = world.find("HandBrake").get()) hand->setActive(false);
        }
        if (kind == RaceKind::drag) {
            auto& gears = panel->addComponent<ManualGearHandler>();
            gears.gearUp = world.find("GearUp");
            gears.gearDown = world.find("GearDown");
        }
    }
    if (engine::GameObject* back = hud.backToLobby.get()) {
        auto& leave = back->addComponent<ButtonInGameHandler>();
        if (auto* button = back->getComponent<engine::Button>()) button->onClick.add([&leave] { leave.BackToLobby(); });
    }
    if (engine::GameObject* canvas = hud.canvas.get()) addPauseControls(world, *canvas, hud.backToLobby);  // "Pause", Esc
    engine::GameObject& rig = world.createObject("lights");
    auto& lights = rig.addComponent<LampuController>();
    lights.controlPlayer = hud.controlPlayer;
    lights.alertCuriStart = hud.alertCuriStart;
    lights.alertMenang = hud.alertMenang;
    lights.alertKalah = hud.alertKalah;
    lights.AlertEngineBlow = hud.AlertEngineBlow;
    lights.startLightsDisplay = hud.startLights;
    for (const char* name : {"1", "2", "3"}) world.createObject(name, &rig);
    world.createObject("RoomManager").addComponent<RoomManager>();
    if (kind == RaceKind::drag) world.createObject("TimeCounter").addComponent<TimeCounter>();
    world.createObject("afterGame").addComponent<afterGameHandler>();
    world.createObject("preview").addComponent<CameraPreview>();
    engine::GameObject& chase = world.createObject("camera");
    auto& view = chase.addComponent<engine::Camera>();
    view.farClip = 450.0f;  // the night fog is total by 400 m
    chase.addComponent<BikeCamera>();
    world.createObject("result").addComponent<AlertResultRace>().coinTaruhan = hud.coinTaruhan;
    world.createObject("watch").addComponent<UnfinishWatcher>();
    // The time slips of both riders; they keep the race's outcome record up to date.
    if (kind == RaceKind::drag) {
        world.createObject("timeslip").addComponent<TimeSlip>();
        world.createObject("bot timeslip").addComponent<TimeSlip>().followBot = true;
    }
}

namespace {

constexpr float kBalloonHeight = 1.2f;  // above the road
constexpr float kLanePointPastFinish = 40.0f;  // the official lane points, beyond the line

}  // namespace

void buildDragArena(engine::World& world) {
    addRoad(world, arena::dragArenaPlan());
    addFinishLine(world, arena::dragArenaPlan());
    // Riders face +x, so their left is +z: the player's lane is z = -8.53, the bot's -13.19.
    addBalloons(world, {40.0f, kBalloonHeight, -6.23f}, {90.0f, kBalloonHeight, -17.5f});
    addRaceFurniture(world);
    addDragArenaLook(world);
}

void buildOfficialArena(engine::World& world) {
    const float kDeck = arena::officialArenaPlan().origin.y;  // the road's surface
    addRoad(world, arena::officialArenaPlan());
    addFinishLine(world, arena::officialArenaPlan());
    // The official bot's lane points, "point<lane>" for each lane of the row (the spawner tells
    // the bot its lane number): on the lane's line, past the finish, so the lane keeper holds
    // the bot on its line all the way down the strip.
    const RaceModeInfo& resmi = raceModeRow("resmi");
    for (int lane = 0; lane < resmi.lineup.laneCount; ++lane) {
        glm::vec3 point = resmi.lineup.lanes[static_cast<std::size_t>(lane)];
        point.z = timedFinish(resmi.strip) + kLanePointPastFinish;
        world.createObject("point" + std::to_string(lane)).transform().setPosition(point);
    }
    // Riders face +z, so their right is +x: the player's lane is x = -16.72, the bot's -9.95.
    addBalloons(world, {-14.42f, kDeck + kBalloonHeight, 70.0f}, {-21.0f, kDeck + kBalloonHeight, 110.0f});
    addRaceFurniture(world);
    addOfficialArenaLook(world);
}

void buildPracticeStrip(engine::World& world) {
    const float kRoad = arena::practicePlan().origin.y;  // the road's surface
    // Long past the 201 m mark: a practice run rolls on for its 30 s.
    addRoad(world, arena::practicePlan());
    // No finish line: practice has no finish (a rider's ray on one would brake the bike); the
    // time slip still marks 201 m.
    addBalloons(world, {2.3f, kRoad + kBalloonHeight, 70.0f}, {-4.3f, kRoad + kBalloonHeight, 110.0f});
    addRaceFurniture(world);
    addPracticeLook(world);
    addRoadsideFighters(world, arena::practicePlan());  // street fighters past the start
}

}  // namespace game
