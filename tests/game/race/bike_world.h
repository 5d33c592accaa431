// A headless race world for the motorcycle tests: a profile, the launcher and wallet, Bullet
// physics, and a motorcycle laid out as its template would be.
#pragma once

#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/race/bike_control.h"
#include "tests/game/profile/profile_fixture.h"

namespace game::test {

class BikeWorld : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        world.addSystem(&physics);
        store->writeInt("score", 1500);
        Launcher::SetPlayer(PlayerInfo(kPlayerId, " Budi", 1500));
    }
    void TearDown() override {
        world.removeSystem(&physics);
        ProfileFixture::TearDown();
    }

    // A motorcycle as a template lays it out: body, wheels, axles, then the controller.
    BikeControl& buildBike(bool bot = false, const std::string& type = "beat", bool automatic = true) {
        engine::World::BuildScope scope(world);
        engine::GameObject& root = world.createObject(bot ? "bot bike" : "player bike");
        root.transform().setPosition({0.0f, 0.6f, 0.0f});
        engine::GameObject& chassis = world.createObject("chassis", &root);
        chassis.addComponent<engine::BoxCollider>().size = {0.3f, 0.4f, 1.2f};
        auto& body = root.addComponent<engine::RigidBody>();
        body.setMass(150.0f);
        auto part = [&](const char* name, glm::vec3 at) {
            engine::GameObject& object = world.createObject(name, &root);
            object.transform().setLocalPosition(at);
            return engine::ObjectHandle(object);
        };
        auto& bike = root.addComponent<BikeControl>();
        bike.thisIsBot = bot;
        bike.bikeSetting.automaticGear = automatic;
        bike.motor_type = type;
        bike.bikeWheels.wheels.wheelFront = part("wheelFront", {0.1f, -0.3f, 0.65f});
        bike.bikeWheels.wheels.wheelBack = part("wheelBack", {0.1f, -0.3f, -0.65f});
        bike.bikeWheels.wheels.AxleFront = part("AxleFront", {0.0f, -0.25f, 0.6f});
        bike.bikeWheels.wheels.AxleBack = part("AxleBack", {0.0f, -0.25f, -0.6f});
        return bike;
    }
    void startRace() { world.runFrame(0.025); }
    // A flat floor at y = 0 over the rectangle [minX, maxX] × [minZ, maxZ]: two triangles.
    void addFlatFloor(float minX, float maxX, float minZ, float maxZ) {
        engine::GameObject& floor = world.createObject("floor");
        auto& mesh = floor.addComponent<engine::MeshCollider>();
        mesh.vertices = {{minX, 0.0f, minZ}, {maxX, 0.0f, minZ}, {minX, 0.0f, maxZ}, {maxX, 0.0f, maxZ}};
        mesh.indices = {0, 2, 1, 1, 2, 3};
    }
    // Frames of 1/40 s for `seconds` of game time.
    void runFor(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 40.0 + 0.5); ++i) world.runFrame(0.025);
    }

    static constexpr int kPlayerId = 1234567890;
    engine::PhysicsWorld physics{world};
};

}  // namespace game::test
