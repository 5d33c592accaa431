// A headless street world for the road controller's tests: a profile, the launcher and
// wallet in the street race's mode, Bullet physics, the input, a flat road over the start and
// the finish, the room manager and the lights, and road motorcycles laid out as a template would.
#pragma once

#include "engine/input/input_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/match/room_manager.h"
#include "game/race/after_game_handler.h"
#include "game/race/lampu_controller.h"
#include "game/street/bike_control_road.h"
#include "tests/game/profile/profile_fixture.h"

namespace game::test {

inline constexpr int kPlayerId = 1234567890;
inline constexpr int kStartCoins = 1500;
// The street's spawn lanes lie at x of about -4 to 6, before z = 482.
inline constexpr glm::vec3 kPlayerLane{5.48f, 0.6f, 456.7f};
inline constexpr glm::vec3 kBotLane{-4.2f, 0.6f, 467.8f};

// The street row with its finish moved to z = 2500, away from the road's own.
constexpr RaceModeInfo streetWithFinish() {
    RaceModeInfo row = raceModeRow("streetrace");
    row.strip.finishLine = 2500.0f;
    return row;
}
inline constexpr RaceModeInfo kStreetWithFinish = streetWithFinish();

class RoadBikeWorld : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        world.addSystem(&physics);
        world.addSystem(&inputSystem);
        store->writeInt("score", kStartCoins);
        Launcher::SetPlayer(PlayerInfo(kPlayerId, " Budi", kStartCoins));
        Launcher::instance->RaceMode = "streetrace";
        addFlatFloor(-50.0f, 50.0f, 400.0f, 2600.0f);
        world.createObject("RoomManager").addComponent<RoomManager>();
        lights = &world.createObject("lights").addComponent<LampuController>();
        after = &world.createObject("after").addComponent<afterGameHandler>();
    }
    void TearDown() override {
        RoomManager::Instance.reset();
        world.removeSystem(&inputSystem);
        world.removeSystem(&physics);
        ProfileFixture::TearDown();
    }

    // A motorcycle as a street template lays it out: body, wheels, axles, then the controller.
    BikeControlRoad& roadBike(bool bot, glm::vec3 at, ControlMode mode = ControlMode::touch) {
        engine::World::BuildScope scope(world);
        engine::GameObject& root = world.createObject(bot ? "bot bike" : "player bike");
        root.transform().setPosition(at);
        engine::GameObject& chassis = world.createObject("chassis", &root);
        chassis.addComponent<engine::BoxCollider>().size = {0.3f, 0.4f, 1.2f};
        root.addComponent<engine::RigidBody>().setMass(150.0f);
        auto part = [&](const char* name, glm::vec3 local) {
            engine::GameObject& object = world.createObject(name, &root);
            object.transform().setLocalPosition(local);
            return engine::ObjectHandle(object);
        };
        auto& bike = root.addComponent<BikeControlRoad>();
        bike.thisIsBot = bot;
        bike.motor_type = "beat";
        bike.controlMode = mode;
        bike.activeControl = true;
        bike.bikeWheels.wheels.wheelFront = part("wheelFront", {0.1f, -0.3f, 0.65f});
        bike.bikeWheels.wheels.wheelBack = part("wheelBack", {0.1f, -0.3f, -0.65f});
        bike.bikeWheels.wheels.AxleFront = part("AxleFront", {0.0f, -0.25f, 0.6f});
        bike.bikeWheels.wheels.AxleBack = part("AxleBack", {0.0f, -0.25f, -0.6f});
        return bike;
    }
    void addFlatFloor(float minX, float maxX, float minZ, float maxZ) {
        engine::GameObject& floor = world.createObject("floor");
        floor.setTag("street");
        auto& mesh = floor.addComponent<engine::MeshCollider>();
        mesh.vertices = {{minX, 0.0f, minZ}, {maxX, 0.0f, minZ}, {minX, 0.0f, maxZ}, {maxX, 0.0f, maxZ}};
        mesh.indices = {0, 2, 1, 1, 2, 3};
    }
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 40.0 + 0.5); ++i) world.runFrame(0.025);
    }
    // One fixed step of 0.02 s in a frame of the same length.
    void step() { world.runFrame(0.02); }
    static void teleport(BikeControlRoad& bike, glm::vec3 at) { bike.transform().setPosition(at); }
    int coins() const { return store->readInt("score"); }
    engine::Input& input() { return inputSystem.input(); }

    engine::PhysicsWorld physics{world};
    engine::InputSystem inputSystem;
    LampuController* lights = nullptr;
    afterGameHandler* after = nullptr;
};

}  // namespace game::test
